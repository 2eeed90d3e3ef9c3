// The chat input bar: the 80-byte watch, sending with Enter and the send
// button, recalling sent lines, the font, the phrase menu and its
// commands, and the two web pages.
#include "DialogTestSupport.h"

#include <commctrl.h>

#include <filesystem>
#include <memory>

#include "Application.h"
#include "ListsTestSupport.h"
#include "net/wire/CurrentUser.h"
#include "room/dialogs/ChatBarActions.h"
#include "room/dialogs/DialogsResource.h"
#include "room/dialogs/DlgChatInputBar.h"
#include "room/dialogs/DlgPhraseSetting.h"
#include "room/dialogs/core/ChatLineRules.h"
#include "store/Setting.h"
#include "ui/controls/SkinMenu.h"
#include "ui/dialogs/SmallDialogResource.h"
#include "ui/skin/UiResource.h"

namespace {

// Drives a real chat input bar inside a host window and checks what it asks of its room. The
// fixture gives the bar a fake room, and clicks, keys and window text go in at the bar while the
// room records the lines that come out. Two replaceable hooks, one for opening web pages and one
// for showing the phrase menu, are free functions that write to globals, so SetUp installs them
// and TearDown takes them out. Modal windows block the click that opens them, so their answers are
// scheduled beforehand with RunLater. Tests call Open themselves, after any skin data they need is
// loaded.
constexpr int kUserId = 5150;

// The room as far as the bar sees it, doing what the room window does
// with the bar's requests.
class FakeChatRoom : public IChatInputOwner
{
public:
    void SendChatLine(const std::string& text) override
    {
        sent.push_back(text);
        // Resetting on each send makes the next Up start at the newest line again, even when the
        // user had recalled an older line and sent that.
        history.ResetRecall();
        history.Add(text);
    }
    void RecallSentLine(int direction) override
    {
        // A null result leaves the edit as it is, so Down before any Up does not wipe what is
        // being typed.
        if (const std::string* line = history.Recall(direction))
            bar->ShowRecalledLine(*line);
    }
    void OpenFontChooser(const RECT& button) override { ChooseChatFont(*bar, button, *skin, *setting); }
    void OpenFacePicker(const RECT& button) override { PickChatFace(bar->Edit(), button, *skin); }
    void OpenPhraseMenu() override { ShowPhraseMenu(roomWindow, roomWindow, skin); }
    CSkinConfig* GetChatSkin() override { return skin; }

    // Borrowed from the fixture, which owns the bar. Open sets it, so no recall, font or face
    // request may come before that.
    CDlgChatInputBar* bar = nullptr;
    CSkinConfig* skin = nullptr;
    CSetting* setting = nullptr;
    HWND roomWindow = nullptr;
    CSentLineHistory history;
    std::vector<std::string> sent;
};

std::vector<std::string> g_opened;
void RecordPage(const std::string& url)
{
    g_opened.push_back(url);
}

// The command AnswerMenu reports as chosen. Set it before the click that opens the menu.
UINT g_menuAnswer = 0;
std::vector<std::string> g_menuItems;
UINT AnswerMenu(HMENU menu, POINT, HWND)
{
    g_menuItems.clear();
    // The ids are copied as text during the call, so the test can compare them later without
    // needing the menu handle.
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        g_menuItems.push_back(std::to_string(::GetMenuItemID(menu, i)));
    return g_menuAnswer;
}

class ChatInputBar : public RoomDialogTest
{
protected:
    // Loading riched20.dll registers the rich edit window classes, so it has to happen before Open
    // creates a bar with its edit.
    static void SetUpTestSuite()
    {
        ::LoadLibraryA("riched20.dll");
        CSkinScrollBar::LoadSharedBitmaps(GetAppFolder() + "skin\\scrollbar\\");
    }
    void SetUp() override
    {
        // The base loads dlgbk.xml into sceneSkin, so it must run first; chatbar.xml is then
        // loaded into the same object for the bar.
        RoomDialogTest::SetUp();
        g_CurrentUser.nUserId = kUserId;
        // Removes the folder an earlier run may have left for this user, so the font test cannot
        // pass on old data.
        std::filesystem::remove_all(GetAppFolder() + std::to_string(kUserId));
        ASSERT_TRUE(sceneSkin.LoadSkinXml(GetAppFolder() + "skin\\chatbar.xml"));
        g_pSkinConfig = &sceneSkin;
        room.skin = &sceneSkin;
        room.setting = &setting;
        CDlgChatInputBar::SetPageOpener(&RecordPage);
        SetPhraseMenuTracker(&AnswerMenu);
        g_opened.clear();
    }
    void TearDown() override
    {
        // The bar goes first, while the room, the skin and the hooks it may use still stand.
        bar.reset();
        CDlgChatInputBar::SetPageOpener(nullptr);
        SetPhraseMenuTracker(nullptr);
        g_pSkinConfig = nullptr;
        RoomDialogTest::TearDown();
    }

    void Open()
    {
        ASSERT_TRUE(host.Create(520, 30, "聊天"));
        room.roomWindow = host;
        bar = std::make_unique<CDlgChatInputBar>(host);
        // Bar and room are linked in both directions before Create, so a request made during
        // window creation would already find its partner.
        room.bar = bar.get();
        bar->SetRoom(&room);
        ASSERT_TRUE(bar->Create(host));
        const RECT client = host.GetClientRect();
        bar->MoveWindow(0, 0, client.right, client.bottom);
        bar->ShowWindow(SW_SHOW);
    }
    std::string Typed() const { return bar->Edit().GetText(); }
    // Enter as the message loop hands it to the bar, with the modifiers
    // held or not.
    BOOL PressEnter(bool shift, bool ctrl)
    {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        // The high bit of a key's byte means it is down. Setting both modifiers explicitly also
        // overrides whatever the real keyboard holds at that moment.
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        ::SetKeyboardState(keys);
        ::SetFocus(bar->Edit());
        MSG msg = {bar->Edit(), WM_KEYDOWN, VK_RETURN, 1, 0, {}};
        // Called directly because the test runs no message loop that would offer the key to the
        // bar. TRUE means the bar dealt with it and it goes no further.
        const BOOL swallowed = bar->PreTranslateMessage(&msg);
        // Lets go of both modifiers, or later input on this thread would still see Shift or Ctrl
        // held.
        keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
        ::SetKeyboardState(keys);
        return swallowed;
    }
    void TypeAndSend(const std::string& line)
    {
        bar->Edit().SetWindowText(line);
        PressEnter(false, false);
    }
    void WritePhraseFile(const std::vector<std::string>& phrases)
    {
        std::filesystem::create_directories(GetAppFolder() + "config");
        std::string items;
        // Phrases go into the XML unescaped, so they must not contain & or <. The tag's spelling
        // is part of the file format.
        for (const std::string& phrase : phrases)
            items += "\t<PharseItem>" + phrase + "</PharseItem>\r\n";
        WriteBytes(CDlgPhraseSetting::PhraseFilePath(),
                   "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<PharseConfig>\r\n" + items + "</PharseConfig>\r\n");
    }

    HostWindow& host = SharedHost();
    CSetting setting;
    FakeChatRoom room;
    std::unique_ptr<CDlgChatInputBar> bar;
};

}  // namespace

TEST_F(ChatInputBar, PastedTextKeepsEightyBytesAndWarnsOnce)
{
    Open();
    // In the second case 79 letters and the first Chinese character make 81 bytes, so that
    // character is dropped whole and 79 bytes stay. The third case fits exactly and must raise no
    // message.
    const struct {
        std::string pasted;
        std::string kept;
    } cases[] = {
        {std::string(200, 'a'), std::string(80, 'a')},
        {std::string(79, 'b') + "你好", std::string(79, 'b')},  // no half character
        {std::string(80, 'c'), std::string(80, 'c')},
    };
    for (const auto& c : cases) {
        bar->Edit().SetWindowText("");
        // Cleared after the edit is emptied, so the count below covers the paste alone.
        messages.shown.clear();
        bar->Edit().ReplaceSel(c.pasted, TRUE);
        EXPECT_EQ(c.kept, Typed());
        const bool cut = c.kept != c.pasted;
        ASSERT_EQ(cut ? 1u : 0u, messages.shown.size()) << c.pasted;
        if (cut) {
            EXPECT_EQ("键入的消息字数限制是80字符！", messages.shown[0].strText);
            // The recorder stores caption 0 for messages given a caption text, so a match here
            // also shows that the caption was passed as a resource id.
            EXPECT_EQ(static_cast<UINT>(IDS_PRODUCT_TITLE), messages.shown[0].nCaptionId);
            EXPECT_EQ(bar->m_hWnd, messages.shown[0].hOwner);
            EXPECT_EQ(bar->Edit().GetTextLength(), bar->Edit().GetSel().cpMin) << "the caret at the end";
        }
    }
}

TEST_F(ChatInputBar, EnterSendsTrimmedLinesButNotWithShiftOrCtrl)
{
    Open();
    // Ordinary blanks in front and a double-byte blank behind: both kinds must be gone from the
    // sent line, yet stay in the edit while Shift or Ctrl holds it back.
    bar->Edit().SetWindowText("  大家好\xA1\xA1");
    PressEnter(true, false);
    PressEnter(false, true);
    EXPECT_TRUE(room.sent.empty());
    EXPECT_EQ("  大家好\xA1\xA1", Typed());
    EXPECT_TRUE(PressEnter(false, false));
    EXPECT_EQ((std::vector<std::string>{"大家好"}), room.sent);
    EXPECT_EQ("", Typed());

    // TakeChatLine turns this mix into an empty line. The bar then sends nothing and leaves the
    // text, though it still swallows Enter.
    const std::string blanks = " \xA1\xA1 \xA3\xA0 ";
    bar->Edit().SetWindowText(blanks);
    EXPECT_TRUE(PressEnter(false, false));
    Click(*bar, IDC_CHAT_SEND);
    EXPECT_EQ(1u, room.sent.size()) << "blanks only send nothing";
    EXPECT_EQ(blanks, Typed()) << "and empty nothing";

    bar->Edit().SetWindowText("再见");
    Click(*bar, IDC_CHAT_SEND);
    EXPECT_EQ((std::vector<std::string>{"大家好", "再见"}), room.sent);

    MSG escape = {bar->Edit(), WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
    EXPECT_TRUE(bar->PreTranslateMessage(&escape));
}

TEST_F(ChatInputBar, UpAndDownRecallTheSentLines)
{
    Open();
    for (const char* line : {"第一句", "第二句", "第三句"})
        TypeAndSend(line);
    std::vector<std::string> shown;
    // Sends the arrow to the edit itself and notes the text after each press, so a press that
    // changes nothing shows up as a repeat.
    const auto key = [&](UINT which) {
        bar->Edit().SendMessage(WM_KEYDOWN, which, 1);
        shown.push_back(Typed());
    };
    key(VK_DOWN);
    // With three lines the place goes 3, 2, 1, then stays at 1 for the fourth Up, and Down moves
    // it to 2.
    for (UINT which : {VK_UP, VK_UP, VK_UP, VK_UP, VK_DOWN})
        key(which);
    EXPECT_EQ((std::vector<std::string>{"", "第三句", "第二句", "第一句", "第一句", "第二句"}), shown);
    EXPECT_EQ(bar->Edit().GetTextLength(), bar->Edit().GetSel().cpMin);
    Capture(host, "chat-input-bar.bmp");
}

TEST_F(ChatInputBar, LargeFontReachesTheChatTextAndSurvivesARestart)
{
    Open();
    // Scheduled before the click, because the click does not return until the font window closes.
    RunLater(80, [] {
        HWND font = nullptr;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND window, LPARAM found) -> BOOL {
                // The font window is recognised by its size list. The callback captures nothing,
                // since EnumThreadWindows takes a plain function pointer, and hands its find back
                // through the LPARAM.
                if (!::GetDlgItem(window, IDC_FONT_SIZE))
                    return TRUE;
                *reinterpret_cast<HWND*>(found) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&font));
        ::SendDlgItemMessageA(font, IDC_FONT_SIZE, CB_SETCURSEL, 1, 0);  // "大"
        Click(font, IDOK);
    });
    Click(*bar, IDC_CHAT_FONT);
    EXPECT_EQ(240, sceneSkin.m_fmtChat.nHeight);
    EXPECT_EQ("宋体", sceneSkin.m_fmtChat.strFaceName);
    EXPECT_EQ(bar->Edit().m_hWnd, ::GetFocus());

    // A fresh object reads the choice back from storage, which the fixture's own setting in memory
    // could not prove.
    CSetting restarted;
    ASSERT_TRUE(restarted.LoadPersonalSetting(std::to_string(kUserId)));
    EXPECT_EQ(240, restarted.fontsize);
}

// Presses the key in the face picker once it is open (looked for every
// 50 ms, for 5 s at most); Enter picks the second face.
void PressInFacePicker(UINT key, int attempts = 100)
{
    // Key and count are captured by value because this function has returned by the time the
    // action runs.
    RunLater(50, [key, attempts] {
        HWND picker = nullptr;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND window, LPARAM found) -> BOOL {
                // The picker: a visible tool window that is no tool tip.
                char className[64] = {};
                ::GetClassNameA(window, className, sizeof className);
                const LONG_PTR exStyle = ::GetWindowLongPtrA(window, GWL_EXSTYLE);
                if (!::IsWindowVisible(window) || !(exStyle & WS_EX_TOOLWINDOW) ||
                    lstrcmpiA(className, TOOLTIPS_CLASSA) == 0)
                    return TRUE;
                *reinterpret_cast<HWND*>(found) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&picker));
        if (!picker) {
            // Not open yet: schedules one more look with one attempt fewer, and gives up silently
            // after the last.
            if (attempts > 1)
                PressInFacePicker(key, attempts - 1);
            return;
        }
        // The first face is current when the picker opens, so one step right reaches the second
        // before Enter takes it.
        if (key == VK_RETURN)
            ::SendMessageA(picker, WM_KEYDOWN, VK_RIGHT, 0);
        ::SendMessageA(picker, WM_KEYDOWN, key, 0);
    });
}

TEST_F(ChatInputBar, PickedFaceReplacesTheSelection)
{
    ASSERT_TRUE(sceneSkin.m_faces.LoadFaces(GetAppFolder()));
    Open();
    bar->Edit().SetWindowText("你好朋友");
    // Positions count characters, not bytes: 2 to 4 covers 朋友. Counted in bytes it would be 好
    // alone.
    bar->Edit().SetSel(2, 4);
    PressInFacePicker(VK_RETURN);
    Click(*bar, IDC_CHAT_FACES);
    EXPECT_EQ("你好/kk", Typed());
    EXPECT_EQ(bar->Edit().m_hWnd, ::GetFocus());

    // Puts the caret at the start, so finding it at the end after Escape shows that the bar moved
    // it.
    bar->Edit().SetSel(0, 0);
    PressInFacePicker(VK_ESCAPE);
    Click(*bar, IDC_CHAT_FACES);
    EXPECT_EQ("你好/kk", Typed());
    EXPECT_EQ(bar->Edit().GetTextLength(), bar->Edit().GetSel().cpMin) << "the caret at the end";
}

TEST_F(ChatInputBar, PhraseMenuListsTheFileAndItsCommandsSendOrOpenTheDialog)
{
    Open();
    WritePhraseFile({"短语设置......", "第二条", "第三条"});
    g_menuAnswer = kPhraseCommandBase + 3;
    // Drops messages from creating the window, so that the single one expected below is the menu's
    // command.
    host.messages.clear();
    Click(*bar, IDC_CHAT_PHRASES);
    EXPECT_EQ((std::vector<std::string>{"9801", "9802", "9803"}), g_menuItems);
    // The command is posted, not sent, so it reaches the host only once messages are pumped.
    PumpMessages(30);
    ASSERT_EQ(1u, host.messages.size());
    EXPECT_EQ(static_cast<UINT>(WM_COMMAND), host.messages[0].msg);
    EXPECT_EQ(kPhraseCommandBase + 3, host.messages[0].wParam);

    // The room window runs the posted command.
    const auto send = [this](const std::string& line) { room.SendChatLine(line); };
    RunPhraseCommand(kPhraseCommandBase + 3, &sceneSkin, host, send);
    RunPhraseCommand(kPhraseCommandBase + 7, &sceneSkin, host, send);  // no such phrase
    EXPECT_EQ((std::vector<std::string>{"第三条"}), room.sent);

    std::string title;
    // The settings command opens a modal dialog, so its closing is arranged first. Cancelling it
    // must not add a sent line.
    RunLater(80, [&title] {
        HWND dialog = ::FindWindowA(nullptr, "短语设置");
        title = RoomDialogTest::TextOf(dialog);
        Click(dialog, IDCANCEL);
    });
    RunPhraseCommand(kPhraseSettingsCommand, &sceneSkin, host, send);
    EXPECT_EQ("短语设置", title);
    EXPECT_EQ(1u, room.sent.size());
}

TEST_F(ChatInputBar, ServiceAndSearchOpenOnlyWebAddresses)
{
    Open();
    // Each address is tried on both buttons. The upper-case HTTPS case shows that the scheme is
    // compared without regard to case.
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"http://127.0.0.1/kefu.htm", true},
        {"HTTPS://127.0.0.1/search?q=1", true},
        {"C:\\Windows\\notepad.exe", false},
        {"file:///C:/boot.ini", false},
        {"", false},
    };
    for (const auto& c : cases) {
        g_opened.clear();
        bar->m_strServiceUrl = c.url;
        bar->m_strSearchUrl = c.url;
        Click(*bar, IDC_CHAT_SERVICE);
        Click(*bar, IDC_CHAT_SEARCH);
        // An accepted address is opened twice, once per button, and a refused one not at all.
        EXPECT_EQ(c.opened ? std::vector<std::string>(2, c.url) : std::vector<std::string>{}, g_opened) << c.url;
    }
}

