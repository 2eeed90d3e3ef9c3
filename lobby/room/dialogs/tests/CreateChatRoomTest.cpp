// The create-chat-room dialog: the name it refuses, the lengths its edits
// take, Escape, and the request it hands over.
#include "DialogTestSupport.h"

#include "room/dialogs/DialogsResource.h"
#include "room/dialogs/DlgCreateChatRoom.h"
#include "ui/skin/UiResource.h"

namespace {

// Runs the create-chat-room dialog in its real modal loop and checks the input it refuses, the
// input it keeps and the request it returns. DoModal and AskNewChatRoom block, so each test
// schedules its user actions first and reads the results after the call returns. The message
// recorder in the base fixture supplies the refusals, and a panel pointer outside the fixture says
// whether a voice chat room is open.
class CreateChatRoom : public RoomDialogTest
{
protected:
    void TearDown() override
    {
        // The panel outlives the fixture, so without this an open voice chat room would carry over
        // into the next test.
        SetChatGroupPanel(nullptr);
        RoomDialogTest::TearDown();
    }

    static void Type(HWND dialog, int id, const std::string& text)
    {
        HWND edit = ::GetDlgItem(dialog, id);
        // Characters are sent one at a time because an edit's length limit holds for typing but
        // not for text set by program. The cast keeps bytes from 0x80 up from being sign-extended.
        for (char c : text)
            ::SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    // Runs the action on the dialog inside its next modal loop.
    static void Then(CDlgCreateChatRoom& dialog, const std::function<void(HWND)>& action)
    {
        // The action is copied but the dialog is only referenced, so the dialog must live until
        // the action has run.
        RunLater(60, [&dialog, action] { action(dialog); });
    }
};

}  // namespace

TEST_F(CreateChatRoom, NameMustNotBeEmptyAndVoiceOnlyWithoutAnOpenVoiceChatRoom)
{
    const struct {
        const char* name;
        int voice;
        bool voiceOpen;
        const char* refusal;  // null: accepted
    } cases[] = {
        {"", 0, false, "聊天房间名称不能为空"},
        {" ", 0, false, nullptr},  // not trimmed
        {"语音群", 1, true, "已经存在一个语音聊天房间,无法创建新的语音聊天房间"},
        {"语音群", 0, true, nullptr},
        {"语音群", 1, false, nullptr},
    };
    for (const auto& c : cases) {
        messages.shown.clear();
        // The window object wraps no real window; a pointer that is not null is enough to count as
        // an open voice chat room.
        SetChatGroupPanel(c.voiceOpen ? new CWindow : nullptr);
        CDlgCreateChatRoom dialog(nullptr);
        Skin(dialog);
        RunLater(60, [&] {
            ::SetDlgItemTextA(dialog, IDC_CHAT_ROOM_NAME, c.name);
            ::CheckDlgButton(dialog, IDC_CHAT_ROOM_VOICE, c.voice ? BST_CHECKED : BST_UNCHECKED);
            Click(dialog, IDOK);
            // A refused OK leaves the dialog open and DoModal would never return. Cancelling later
            // ends it, and the result tells the two outcomes apart.
            CancelLater(dialog);
        });
        EXPECT_EQ(c.refusal ? IDCANCEL : IDOK, dialog.DoModal()) << c.name;
        if (c.refusal) {
            ASSERT_EQ(1u, messages.shown.size()) << c.name;
            EXPECT_EQ(c.refusal, messages.shown[0].strText);
            EXPECT_EQ(static_cast<UINT>(IDS_PRODUCT_TITLE), messages.shown[0].nCaptionId);
        } else {
            EXPECT_TRUE(messages.shown.empty()) << c.name;
            EXPECT_EQ(c.name, dialog.m_strName);
            EXPECT_EQ(c.voice, dialog.m_bVoice);
        }
    }
}

TEST_F(CreateChatRoom, EditsTakeSixteenAndSixBytesAndEscapeDoesNotClose)
{
    CDlgCreateChatRoom dialog(nullptr);
    bool openAfterEscape = false;
    std::string title;
    RunLater(60, [&] {
        title = TextOf(dialog);
        // Seventeen letters and seven digits, one more than each edit takes, so q and 7 are lost.
        Type(dialog, IDC_CHAT_ROOM_NAME, "abcdefghijklmnopq");
        Type(dialog, IDC_CHAT_ROOM_PASSWORD, "1234567");
        ::PostMessageA(::GetDlgItem(dialog, IDC_CHAT_ROOM_NAME), WM_KEYDOWN, VK_ESCAPE, 1);
        // Escape was posted, so the modal loop needs a turn to handle it before the test looks
        // whether the window is still there.
        RunLater(60, [&] {
            openAfterEscape = ::IsWindow(dialog) != FALSE;
            Click(dialog, IDOK);
        });
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ("创建聊天房间", title);
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ("abcdefghijklmnop", dialog.m_strName);
    EXPECT_EQ("123456", dialog.m_strPassword);
    EXPECT_EQ(0, dialog.m_bVoice);

    // Shown again, the dialog holds the last input; Cancel keeps it.
    std::string shown;
    RunLater(60, [&] {
        shown = ItemText(dialog, IDC_CHAT_ROOM_NAME);
        ::SetDlgItemTextA(dialog, IDC_CHAT_ROOM_NAME, "另一个");
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ("abcdefghijklmnop", shown);
    EXPECT_EQ("abcdefghijklmnop", dialog.m_strName);
}

TEST_F(CreateChatRoom, TakenNameIsRefusedUntilTheUserGivesAnother)
{
    CDlgCreateChatRoom dialog(nullptr);
    Skin(dialog);
    std::string shownAgain;
    bool passwordKept = false;
    Then(dialog, [&](HWND window) {
        ::SetDlgItemTextA(window, IDC_CHAT_ROOM_NAME, "大厅闲聊");
        ::SetDlgItemTextA(window, IDC_CHAT_ROOM_PASSWORD, "8888");
        Click(window, IDC_CHAT_ROOM_VOICE);
        // The second round is scheduled before OK ends the first, because AskNewChatRoom then
        // opens the dialog again by itself and this action must find it.
        Then(dialog, [&](HWND again) {
            shownAgain = ItemText(again, IDC_CHAT_ROOM_NAME);
            passwordKept = ItemText(again, IDC_CHAT_ROOM_PASSWORD) == "8888" && Checked(again, IDC_CHAT_ROOM_VOICE);
            ::SetDlgItemTextA(again, IDC_CHAT_ROOM_NAME, "新朋友");
            Capture(again, "dialog-create-chat-room.bmp");
            Click(again, IDOK);
        });
        Click(window, IDOK);
    });
    std::vector<std::string> asked;
    // Stands in for the room's list of names: only 大厅闲聊 is taken. Recording each question shows
    // that the new name is checked as well.
    const auto request = AskNewChatRoom(dialog, [&](const std::string& name) {
        asked.push_back(name);
        return name == "大厅闲聊";
    });
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ("新朋友", request->strName);
    EXPECT_EQ(1, request->bVoice);
    EXPECT_EQ("8888", request->strPassword);
    EXPECT_EQ((std::vector<std::string>{"大厅闲聊", "新朋友"}), asked);
    EXPECT_EQ((std::vector<std::string>{"该聊天房间名字已存在,请修改"}), messages.Texts());
    EXPECT_EQ("大厅闲聊", shownAgain);
    EXPECT_TRUE(passwordKept);

    // The check here would accept any name, so the empty result can come only from Cancel.
    Then(dialog, [&](HWND window) { Click(window, IDCANCEL); });
    EXPECT_FALSE(AskNewChatRoom(dialog, [](const std::string&) { return false; }).has_value());
}
