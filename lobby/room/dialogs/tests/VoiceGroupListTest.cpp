// The voice group list: its rows from the room server's list, their
// updates, and what a double click asks of the room.
#include "DialogTestSupport.h"

#include <commctrl.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "Application.h"
#include "ListsTestSupport.h"
#include "net/wire/Package.h"
#include "room/dialogs/DialogsResource.h"
#include "room/dialogs/DlgVoiceGroupList.h"
#include "room/dialogs/core/ChatRoomRows.h"

namespace {

// Checks the list window against a fake room that answers from plain fields and logs what the list
// asks of it as strings, so a test can compare both the requests and their order. Rows travel as
// they would from the server: ListPackage writes the bytes, Receive reads them back and passes
// each row to SetRow. Clicks are sent to the list control as mouse messages. Open has to come
// before Receive or DoubleClick, since it creates the list. The main window pointer and the chat
// group panel are set outside the list, so TearDown clears them.
class FakeVoiceRoom : public IVoiceGroupListOwner
{
public:
    enRoomKind GetRoomKind() const override { return kind; }
    const stRoomUser* FindUser(uint32_t userId) const override
    {
        const auto found = users.find(userId);
        return found == users.end() ? nullptr : &found->second;
    }
    bool IsInChatRoom(int chatRoomId) const override { return entered.count(chatRoomId) != 0; }
    void SelectChatRoom(int chatRoomId) override { calls.push_back("select " + std::to_string(chatRoomId)); }
    bool CheckChatRoomLimit() override
    {
        calls.push_back("limit");
        return full;
    }
    void SendJoinGroup(int chatRoomId, const std::string& password) override
    {
        calls.push_back("join " + std::to_string(chatRoomId) + " '" + password + "'");
    }

    void AddUser(uint32_t id, const std::string& nickname)
    {
        users[id].dwUserId = id;
        users[id].SetNickName(nickname);
    }

    enRoomKind kind = ROOM_CHAT;
    std::map<uint32_t, stRoomUser> users;
    std::set<int> entered;
    bool full = false;
    std::vector<std::string> calls;
};

class VoiceGroupList : public RoomDialogTest
{
protected:
    // Runs once before the first test: the list view class must be registered before a list is
    // created, and the scroll bar pictures are shared by all the lists.
    static void SetUpTestSuite()
    {
        INITCOMMONCONTROLSEX init = {sizeof init, ICC_LISTVIEW_CLASSES};
        ::InitCommonControlsEx(&init);
        CSkinScrollBar::LoadSharedBitmaps(GetAppFolder() + "skin\\scrollbar\\");
    }
    void SetUp() override
    {
        RoomDialogTest::SetUp();
        // These two ids are the administrators the list can name. The 999 in kRows is left out on
        // purpose, so that its cell stays empty.
        room.AddUser(7, "小明");
        room.AddUser(1234, "斗地主王");
    }
    void TearDown() override
    {
        // The pointer refers to the list, so it is cleared before the list is destroyed.
        app.m_pMainWnd = nullptr;
        list.reset();
        SetChatGroupPanel(nullptr);
        RoomDialogTest::TearDown();
    }

    void Open()
    {
        ASSERT_TRUE(host.Create(380, 160, "语音群"));
        list = std::make_unique<CDlgVoiceGroupList>(host, &room);
        ASSERT_TRUE(list->Create(host));
        const RECT client = host.GetClientRect();
        list->MoveWindow(0, 0, client.right, client.bottom);
        list->ShowWindow(SW_SHOW);
        // The header takes the main window's font, 宋体 as the list's.
        app.m_pMainWnd = list.get();
    }
    // The room server's list of chat rooms, handed over row by row as the
    // room window does.
    bool Receive(std::vector<uint8_t> bytes)
    {
        // The package is read from the bytes parameter, which lives until the read is over.
        CPackage package(bytes.data());
        // Rows are handed over one at a time as they are read, so the rows ahead of a cut are
        // already in the list when the result is false.
        return ReadChatRoomRows(package, [this](const stChatRoomRow& row) {
            list->SetRow(row.nId, row.strName, row.nAdminId, row.nMemberCount, row.bVoice, row.bPassword);
        });
    }
    std::vector<std::string> Row(int chatRoomId) const
    {
        const int row = list->FindRow(chatRoomId);
        std::vector<std::string> cells;
        for (int column = 0; column < 4; ++column)
            cells.push_back(list->List().GetItemText(row, column));
        return cells;
    }
    // A result of -1 means that the row carries no voice mark.
    int Image(int chatRoomId) const { return list->List().GetItemImage(list->FindRow(chatRoomId), 0); }
    void DoubleClick(int row)
    {
        CUserListCtrl& rows = list->List();
        RECT cell = {};
        // Row 0 is the measure for the other rows, so the list must hold at least one. With a top
        // of 20 and a height of 18, row 1 is clicked at 20 + 18 + 9 = 47. A row number past the
        // end lands in the empty space below.
        ListView_GetItemRect(rows, 0, &cell, LVIR_BOUNDS);
        const int height = cell.bottom - cell.top;
        const LPARAM at = MAKELPARAM(40, cell.top + height * row + height / 2);
        // Windows reports a double click as down, up, double click, up; the list gets the same
        // sequence.
        rows.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        rows.SendMessage(WM_LBUTTONUP, 0, at);
        rows.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        rows.SendMessage(WM_LBUTTONUP, 0, at);
    }

    // Builds the server's list: the row count, then for each row the id, name, administrator,
    // member count and two flag bytes. A cut drops that many bytes from the end but leaves the
    // count as it was, so the package promises more rows than it holds.
    static std::vector<uint8_t> ListPackage(const std::vector<stChatRoomRow>& rows, size_t cut = 0)
    {
        CPackage package(8, 1024);
        package.WriteInt(static_cast<int32_t>(rows.size()));
        for (const stChatRoomRow& row : rows) {
            package.WriteInt(row.nId).WriteString(row.strName).WriteInt(row.nAdminId).WriteInt(row.nMemberCount);
            package.WriteByte(row.bVoice).WriteByte(row.bPassword);
        }
        std::vector<uint8_t> bytes(package.GetBuffer(), package.GetBuffer() + package.GetLength() - cut);
        const uint32_t total = static_cast<uint32_t>(bytes.size());
        // The header starts with the total length. It is rewritten after the cut so that the
        // reader stops at the real end of the bytes and not at the old one.
        std::memcpy(bytes.data(), &total, sizeof total);
        return bytes;
    }

    CApplication app;
    HostWindow& host = SharedHost();
    // Declared ahead of the list, which keeps a pointer to it, so the room is destroyed after the
    // list.
    FakeVoiceRoom room;
    std::unique_ptr<CDlgVoiceGroupList> list;
};

const std::vector<stChatRoomRow> kRows = {
    {11, "大厅闲聊", 7, 3, 1, 0},
    {12, "斗地主高手", 1234, 12, 0, 1},
    {13, "夜猫子", 999, 1, 1, 1},  // its administrator has left the room
};

}  // namespace

TEST_F(VoiceGroupList, RowsShowNameAdministratorMembersAndPassword)
{
    Open();
    // Counted before any row arrives: the columns come with the window, not with the data.
    const int columns = Header_GetItemCount(ListView_GetHeader(list->List()));
    EXPECT_TRUE(Receive(ListPackage(kRows)));
    EXPECT_EQ(4, columns);
    ASSERT_EQ(3, list->List().GetItemCount());
    EXPECT_EQ((std::vector<std::string>{"大厅闲聊", "小明", "3", "否"}), Row(11));
    EXPECT_EQ((std::vector<std::string>{"斗地主高手", "斗地主王", "12", "是"}), Row(12));
    EXPECT_EQ((std::vector<std::string>{"夜猫子", "", "1", "是"}), Row(13));
    EXPECT_EQ(CDlgVoiceGroupList::kVoiceImage, Image(11));
    EXPECT_EQ(-1, Image(12));
    EXPECT_EQ(CDlgVoiceGroupList::kVoiceImage, Image(13));
    // Lets waiting paint messages run before the picture is taken.
    PumpMessages(50);
    WindowPicture(host).Save("voice-group-list.bmp");

    // An id already in the list updates its row in place, so the count stays at 3. The cells and
    // the voice mark both follow: voice goes from 0 to 1 and the mark appears.
    list->SetRow(12, "斗地主大师", 7, 5, 1, 0);  // the same chat room again
    EXPECT_EQ(3, list->List().GetItemCount());
    EXPECT_EQ((std::vector<std::string>{"斗地主大师", "小明", "5", "否"}), Row(12));
    EXPECT_EQ(CDlgVoiceGroupList::kVoiceImage, Image(12));

    // UpdateRow changes the administrator and the member count and leaves the name and password
    // cells alone. A count of -1 is shown as 0.
    EXPECT_TRUE(list->UpdateRow(11, 1234, -1));
    EXPECT_EQ((std::vector<std::string>{"大厅闲聊", "斗地主王", "0", "否"}), Row(11));
    EXPECT_FALSE(list->UpdateRow(99, 7, 2));
    list->RemoveRow(13);
    // An unknown id removes nothing, which the count of 2 below confirms.
    list->RemoveRow(99);
    EXPECT_EQ(-1, list->FindRow(13));
    EXPECT_EQ(2, list->List().GetItemCount());
}

// The mark's picture carries an id of its own so that the program's other
// icons cannot take its place; its directory must still find it.
TEST(VoiceMark, LoadsFromItsResources)
{
    HICON mark = static_cast<HICON>(::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_VOICE_MARK),
                                                 IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    // LoadImageA returns null if the icon's directory names a picture id that the module does not
    // hold.
    ASSERT_NE(nullptr, mark);
    ICONINFO info = {};
    // GetIconInfo creates two new bitmaps that belong to the caller, so they are deleted
    // separately from the icon.
    ASSERT_TRUE(::GetIconInfo(mark, &info));
    BITMAP colour = {};
    ::GetObjectA(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(16, colour.bmWidth);
    EXPECT_EQ(16, colour.bmHeight);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ::DestroyIcon(mark);
}

TEST_F(VoiceGroupList, ListCutInsideItsThirdRowKeepsTwo)
{
    Open();
    // The last row ends in a four-byte member count and two flag bytes. Cutting 5 of those 6
    // leaves one byte of the count, so the third row cannot be read and does not reach the list.
    EXPECT_FALSE(Receive(ListPackage(kRows, 5)));
    EXPECT_EQ(2, list->List().GetItemCount());
    EXPECT_EQ(-1, list->FindRow(13));
}

TEST_F(VoiceGroupList, DoubleClickJoinsOrShowsTheChatRoom)
{
    // The logs show the order of the checks. A chat room already entered is just selected, with no
    // limit check. Otherwise the limit is asked first, and a full room ends it there. Next, an
    // open voice group stops another voice room with a message, but not a text one. Only then is
    // the join sent, with an empty password even for room 12, which is marked as having one.
    const struct {
        const char* name;
        int row;
        bool entered;
        bool full;
        bool voiceOpen;
        std::vector<std::string> calls;
        bool message;
    } cases[] = {
        {"text chat room", 1, false, false, false, {"limit", "join 12 ''"}, false},
        {"voice chat room", 0, false, false, false, {"limit", "join 11 ''"}, false},
        {"already in it", 0, true, false, false, {"select 11"}, false},
        {"room full", 1, false, true, false, {"limit"}, false},
        {"voice while another voice is open", 0, false, false, true, {"limit"}, true},
        {"text while a voice is open", 1, false, false, true, {"limit", "join 12 ''"}, false},
        {"below the last row", 5, false, false, false, {}, false},
    };
    Open();
    // With two rows in the list, the case that clicks row 5 hits no item and must ask nothing of
    // the room.
    Receive(ListPackage({kRows[0], kRows[1]}));
    for (const auto& c : cases) {
        room.calls.clear();
        room.entered = c.entered ? std::set<int>{11} : std::set<int>{};
        room.full = c.full;
        // Any panel that is not null counts as an open voice group; the window behind it is not
        // created.
        SetChatGroupPanel(c.voiceOpen ? new CWindow : nullptr);
        messages.shown.clear();
        DoubleClick(c.row);
        EXPECT_EQ(c.calls, room.calls) << c.name;
        ASSERT_EQ(c.message ? 1u : 0u, messages.shown.size()) << c.name;
        if (c.message) {
            EXPECT_EQ("您已经在一个语音群中，需要关闭现有的语音群，才可以加入其他的语音群。\n同一时间，只能存在一个语音群",
                      messages.shown[0].strText);
            EXPECT_EQ(30, messages.shown[0].nSeconds);
        }
    }
}

TEST_F(VoiceGroupList, SelectRowSelectsTheChatRoomsRow)
{
    Open();
    Receive(ListPackage(kRows));
    list->SelectRow(12);
    // An id without a row leaves the earlier selection of 12 in place.
    list->SelectRow(99);
    EXPECT_EQ(LVIS_SELECTED, list->List().GetItemState(list->FindRow(12), LVIS_SELECTED));
    EXPECT_EQ(0u, list->List().GetItemState(list->FindRow(11), LVIS_SELECTED));
}

TEST_F(VoiceGroupList, OtherRoomsShowNoColumns)
{
    // Set before Open, because the list decides on its columns when it is created.
    room.kind = ROOM_TABLES;
    Open();
    EXPECT_EQ(0, Header_GetItemCount(ListView_GetHeader(list->List())));
}
