// Chat rooms in a room window against the test portal's room server: the
// voice group list's rows and joins with their password prompts, the tabs
// of entered chat rooms with their members and microphones, creating,
// leaving, kicks, the limits per room and in the lobby, and the quits of a
// connected room that closes them all.
#include "ChatRoomTestSupport.h"

#include "hall/games/settings/GameSettingHosts.h"
#include "room/dialogs/ChatBarActions.h"
#include "room/dialogs/DialogsResource.h"
#include "room/dialogs/DlgChatInputBar.h"
#include "room/panels/HotKeyState.h"
#include "room/session/RoomSession.h"
#include "store/GameRegistry.h"
#include "store/Setting.h"
#include "ui/dialogs/SmallDialogResource.h"
#include "ui/tabs/TabCore.h"

using namespace chat_room_test;

namespace {

// The name under which the panel's hot key atom is registered. The tests look the atom up to forge
// a WM_HOTKEY, so the string must match the panel's exactly, or the lookup gives 0.
const char kHotKeyAtomName[] = "LumoGameAudioHotKey050920";

bool g_bTalkKeyDown = false;
// The high bit means the key is down, as in the system's key state functions. The key code is
// ignored, so the flag answers for whichever key the panel asks about.
SHORT WINAPI TalkKeyState(int) { return g_bTalkKeyDown ? static_cast<SHORT>(0x8000) : 0; }

DWORD g_voiceTicks = 0;
// A clock in milliseconds that moves when a test moves it, so the silence limit can be crossed
// without waiting.
DWORD WINAPI VoiceTicks() { return g_voiceTicks; }

// Tests here follow one pattern: a RoomScript lists what the server sends and which requests it
// waits for, Enter opens the room on it, and a notice such as "第一步" marks a point in the script.
// Once the chat shows the notice, the packages before it have been handled and the state can be
// checked.
class RoomChatRooms : public RoomWindow
{
protected:
    void SetUp() override
    {
        RoomWindow::SetUp();
        SetUserMessages(&recorder);
    }
    // The key reader and the clock are set through functions outside any room object, so they
    // would outlast the test that set them.
    void TearDown() override
    {
        RoomWindow::TearDown();
        SetKeyStateReader(nullptr);
        CDlgChatGroup::SetClock(nullptr);
    }

    CDlgVoiceGroupList& List(CDlgRoom* room) { return *room->GetVoiceGroupList(); }
    // The four cells of a chat room's row: name, owner, member count and whether it has a
    // password. Empty when the list has no such row, because FindRow then gives -1 and the loop
    // does not start.
    std::vector<std::string> Row(CDlgRoom* room, int chatId)
    {
        CDlgVoiceGroupList& list = List(room);
        const int row = list.FindRow(chatId);
        std::vector<std::string> cells;
        for (int column = 0; row >= 0 && column < 4; ++column)
            cells.push_back(list.List().GetItemText(row, column));
        return cells;
    }
    std::vector<std::string> TabNames(CDlgRoom* room)
    {
        std::vector<std::string> names;
        for (int index = 0; index < room->ChatTabs().GetItemCount(); ++index)
            names.push_back(room->ChatTabs().GetItem(index)->m_strCaption);
        return names;
    }
    // Every cell of the member's row in the chat room's panel, joined.
    std::string MemberRow(CDlgRoom* room, uint32_t chatId, uint32_t userId)
    {
        // The panel must be open; FindChatPanel gives null for a chat room that was not entered.
        CUserListCtrl& list = room->FindChatPanel(chatId)->MemberList();
        // The list stores the address of the room's user record as item data, so a row is found by
        // that pointer and not by the name shown.
        const auto record = reinterpret_cast<LPARAM>(room->FindUser(userId));
        for (int row = 0; row < list.GetItemCount(); ++row) {
            if (list.GetItemData(row) != record)
                continue;
            std::string cells;
            // The column count is read from the header, so the search covers whatever columns the
            // panel has.
            const int columns = Header_GetItemCount(ListView_GetHeader(list));
            for (int column = 0; column < columns; ++column)
                cells += list.GetItemText(row, column) + "|";
            return cells;
        }
        // A member without a row gives an empty string, in which no text is found either; a check
        // that a mark is absent passes in that case too.
        return "";
    }
    // Handed to SetUserMessages in SetUp. The texts are then read from messages and the countdown
    // of each box from seconds, in the order shown.
    CountdownRecorder recorder{messages};

    int Members(CDlgRoom* room, uint32_t chatId) { return room->FindChatPanel(chatId)->MemberList().GetItemCount(); }
    // The tab control's message, handled before any package that follows.
    void TabMessage(CDlgRoom* room, UINT msg, uint32_t chatId) { room->SendMessage(msg, chatId, 0); }
};

}  // namespace

TEST_F(RoomChatRooms, RowsFillTheVoiceListAndJoiningAsksThePasswordThenOpensTheTab)
{
    const int me = 7301;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 3, {{me, "我", 1000}, {7302, "管理员甲", 500}, {7303, "乙", 500}}));
    // After the owner come the member count, the voice flag and the password flag. Chat room 17
    // has both flags set, 18 has neither.
    script.Send(*RowList({{17, "语音群", 7302, 2, 1, 1}, {18, "闲聊", 7303, 1, 0, 0}}));
    // Cut inside its third row: the first two stay.
    script.Send(*RowList({{19, "甲群", 7302, 1, 0, 0}, {20, "乙群", 7302, 1, 0, 0}, {21, "丙群", 7302, 1, 0, 0}}), 6);
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第一步"));
    script.Wait(RPK_GROUP_JOIN);
    // The refusal codes decide what the player sees: 3 asks for a password, 4 asks again after a
    // wrong one, and 7 shows a failure message.
    script.Send(*JoinRefused(3, 17));
    script.Wait(RPK_GROUP_JOIN);
    script.Send(*JoinRefused(4, 17));
    script.Wait(RPK_GROUP_JOIN);
    script.Send(*Joined(17, me, 7302, 2));
    // The last two lists are the members and those among them who hold the microphone, here 7302
    // alone.
    script.Send(*Entered(17, "语音群", 1, 7302, {7302, me}, {7302}));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第二步"));
    script.Wait(RPK_GROUP_JOIN);
    script.Send(*JoinRefused(7, 18));
    script.Wait(RPK_GROUP_JOIN);
    script.Send(*JoinRefused(3, 18));
    script.Send(*Removed(17));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第三步"));
    CDlgRoom* room = Enter(me, script, ROOM_CHAT);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第一步"); }));

    ASSERT_TRUE(room->GetVoiceGroupList());
    // Rows 17 and 18 from the first package, 19 and 20 from the cut one.
    EXPECT_EQ(4, List(room).List().GetItemCount());
    EXPECT_EQ((std::vector<std::string>{"语音群", "管理员甲", "2", "是"}), Row(room, 17));
    EXPECT_EQ((std::vector<std::string>{"闲聊", "乙", "1", "否"}), Row(room, 18));
    EXPECT_EQ(CDlgVoiceGroupList::kVoiceImage, List(room).List().GetItemImage(List(room).FindRow(17), 0));
    EXPECT_EQ(-1, List(room).FindRow(21)) << "the cut row";

    std::vector<std::string> prompts;
    // Answers three prompts: "abc" for the first, "abd" for the second, Cancel for the third. It
    // is a named std::function because it has to arm itself again from inside, and it is captured
    // by reference, so it must outlive the last prompt.
    std::function<void(HWND)> answer = [&](HWND dialog) {
        char prompt[128] = {};
        ::GetDlgItemTextA(dialog, IDC_PASSWORD_PROMPT, prompt, sizeof prompt);
        prompts.push_back(prompt);
        if (prompts.size() == 3) {
            Click(dialog, IDCANCEL);
            return;
        }
        ::SetDlgItemTextA(dialog, IDC_PASSWORD_EDIT, prompts.size() == 1 ? "abc" : "abd");
        Click(dialog, IDOK);
        // One WhenShown covers one dialog, so the next prompt needs a new one. The Cancel branch
        // returns before this and leaves nothing armed.
        WhenShown("输入密码", answer);
    };
    WhenShown("输入密码", answer);
    // This double click sets off the whole chain: a request without a password, refused with 3,
    // then "abc", refused with 4, then "abd", which is accepted and opens the tab.
    DoubleClickRow(List(room), List(room).FindRow(17));
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第二步"); }));
    ASSERT_TRUE(room->FindChatPanel(17));
    EXPECT_EQ((std::vector<std::string>{" 大厅聊天室", "语音群"}), TabNames(room));
    EXPECT_EQ(17u, room->GetCurrentChatId());
    EXPECT_EQ(2, Members(room, 17));
    EXPECT_NE(std::string::npos, MemberRow(room, 17, 7302).find("拿麦中...")) << "the holder of the microphone";
    EXPECT_EQ(std::string::npos, MemberRow(room, 17, me).find("拿麦中..."));
    EXPECT_EQ(1, CDlgRoom::GetOpenChatRoomCount());
    // Already in it: its tab shows, nothing is asked.
    room->SelectChatRoom(0);
    DoubleClickRow(List(room), List(room).FindRow(17));
    PumpFor(200);
    EXPECT_EQ(17u, room->GetCurrentChatId());
    // The same three requests as before the second double click.
    EXPECT_EQ(3u, JoinRequests(me).size());

    DoubleClickRow(List(room), List(room).FindRow(18));
    // This is the answer to code 7: a message box and no prompt.
    ASSERT_TRUE(PumpUntil([&] { return !messages.boxes.empty(); }));
    EXPECT_EQ("加入聊天房间失败", messages.boxes.back().strText);
    EXPECT_EQ(10, recorder.seconds.back());
    // The second try on 18 is refused with 3, which brings the third prompt, the one that is
    // cancelled.
    DoubleClickRow(List(room), List(room).FindRow(18));
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第三步") && prompts.size() == 3; }));
    // Leaves time for a request to reach the server, so that its absence below means something.
    PumpFor(200);

    EXPECT_EQ((std::vector<std::string>{"请输入聊天房间密码:", "密码错误,请重新输入聊天房间密码:", "请输入聊天房间密码:"}),
              prompts);
    EXPECT_EQ((std::vector<std::string>{"17 ''", "17 'abc'", "17 'abd'", "18 ''", "18 ''"}), JoinRequests(me))
        << "Cancel sends nothing";
    // Removal takes the row out of the list but does not touch the panel of a chat room the player
    // is already in.
    EXPECT_EQ(-1, List(room).FindRow(17)) << "removed from the list";
    EXPECT_TRUE(room->FindChatPanel(17)) << "the entered chat room stays open";
}

TEST_F(RoomChatRooms, ThreeChatRoomsFillARoomAndEightTheLobby)
{
    ASSERT_EQ(0, CDlgRoom::GetOpenChatRoomCount());
    const int me = 7311;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {7319, "管理员", 500}}));
    script.Send(*RowList({{31, "一群", 7319, 2, 0, 0}, {32, "二群", 7319, 2, 0, 0}, {33, "三群", 7319, 2, 0, 0},
                          {34, "四群", 7319, 2, 0, 0}}));
    // The server can put the player into a chat room without a request; three such packages fill
    // this room's limit.
    for (int id : {31, 32, 33})
        script.Send(*Entered(id, "群" + std::to_string(id), 0, 7319, {7319, me}, {}));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第一步"));
    CDlgRoom* room = Enter(me, script, ROOM_CHAT);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第一步"); }));
    EXPECT_EQ(3, CDlgRoom::GetOpenChatRoomCount());

    DoubleClickRow(List(room), List(room).FindRow(34));
    PumpFor(200);
    // The limit is checked before anything is sent, so the box is there at once and the server
    // sees no join request.
    ASSERT_EQ(1u, messages.boxes.size());
    EXPECT_EQ("您在本房间已经加入太多的聊天群，请先退出不使用的群", messages.boxes[0].strText);
    EXPECT_TRUE(JoinRequests(me).empty()) << "the fourth is not asked for";

    // Two more rooms bring the lobby to eight.
    std::vector<CDlgRoom*> others;
    for (int user : {7312, 7313}) {
        RoomScript more;
        more.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{user, "我", 1000}, {7319, "管理员", 500}}));
        // 3 chat rooms in the first room, then 3 and 2 in these two, make 8. The last room stays
        // at 2, below its own limit of three.
        const int count = user == 7312 ? 3 : 2;
        for (int i = 0; i < count; ++i)
            more.Send(*Entered(100 * (user - 7300) + i, "其他" + std::to_string(i), 0, 7319, {user}, {}));
        more.Send(*TextPackage(RPK_NOTICE_CHAT, "第二步"));
        others.push_back(Enter(user, more));
        ASSERT_TRUE(others.back());
        ASSERT_TRUE(PumpUntil([&] { return ChatShows(others.back(), "第二步"); }));
    }
    EXPECT_EQ(8, CDlgRoom::GetOpenChatRoomCount());
    // This room has just two chat rooms of its own, so the refusal comes from the lobby's limit,
    // and the text speaks of other rooms.
    others[1]->CreateChatRoom();
    ASSERT_EQ(2u, messages.boxes.size()) << "no dialog opens";
    EXPECT_EQ("您在其他房间已经加入太多的聊天群，请先退出不使用的群", messages.boxes[1].strText);
    EXPECT_EQ((std::vector<int>{30, 30}), recorder.seconds);

    // Leaving one through its tab makes room for the dialog.
    messages.answer = [](const stShownBox& box) { return (box.nType & 0xF) == MB_YESNO ? IDYES : IDOK; };
    TabMessage(room, WM_TAB_DBLCLK, 31);
    // The chat room was left in the first room, yet it makes space for others[1]: the count spans
    // the rooms. It falls as soon as the tab closes, with no wait for the server.
    EXPECT_EQ(7, CDlgRoom::GetOpenChatRoomCount());
    bool opened = false;
    WhenShown("创建聊天房间", [&](HWND dialog) {
        opened = true;
        Click(dialog, IDCANCEL);
    });
    others[1]->CreateChatRoom();
    // CreateChatRoom returns after its dialog has closed, so the flag can be read without pumping.
    EXPECT_TRUE(opened);
    PumpFor(100);
    EXPECT_TRUE(ReceivedPackages(7313, RPK_GROUP_CREATE).empty()) << "cancelled";
}

TEST_F(RoomChatRooms, CreatingChecksTheNameAndTheServerAnswersEveryLobby)
{
    const int me = 7321;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {7322, "丙", 500}}));
    script.Wait(RPK_GROUP_CREATE);
    // The last two numbers are the voice flag and the password flag; 41 is created by this player,
    // 42 by another one.
    script.Send(*Created(41, me, "我的群", 0, 1));
    script.Send(*Created(42, 7322, "他的群", 0, 0));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第一步"));
    script.Wait(RPK_GROUP_CREATE);
    // Code 1 is reported as too many chat rooms, code 2 as a plain failure without a reason.
    script.Send(*CreateFailed(1, "新群"));
    script.Send(*CreateFailed(2, "另一个"));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第二步"));
    CDlgRoom* room = Enter(me, script, ROOM_CHAT);
    ASSERT_TRUE(room);
    // No notice can be waited for yet, since the first one follows the create request; the user
    // count shows that the list has arrived.
    ASSERT_TRUE(PumpUntil([&] { return room->GetUserCount() == 2; }));

    // The first OK has no name, which brings a message and leaves the dialog open. The same dialog
    // is then filled in and confirmed.
    WhenShown("创建聊天房间", [&](HWND dialog) {
        Click(dialog, IDOK);  // no name yet
        ::SetDlgItemTextA(dialog, IDC_CHAT_ROOM_NAME, "我的群");
        ::SetDlgItemTextA(dialog, IDC_CHAT_ROOM_PASSWORD, "12");
        Click(dialog, IDOK);
    });
    room->CreateChatRoom();
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第一步"); }));
    ASSERT_TRUE(room->FindChatPanel(41));
    EXPECT_FALSE(room->FindChatPanel(42)) << "another user's chat room opens no tab";
    // The chat room just created becomes the current one without a click on its tab.
    EXPECT_EQ(41u, room->GetCurrentChatId());
    EXPECT_EQ(1, Members(room, 41)) << "the creator";
    EXPECT_EQ((std::vector<std::string>{"我的群", "我", "1", "是"}), Row(room, 41));
    EXPECT_EQ((std::vector<std::string>{"他的群", "丙", "1", "否"}), Row(room, 42));

    // A name a tab carries is asked again.
    int shown = 0;
    std::function<void(HWND)> fill = [&](HWND dialog) {
        ++shown;
        ::SetDlgItemTextA(dialog, IDC_CHAT_ROOM_NAME, shown == 1 ? "我的群" : "新群");
        ::SetDlgItemTextA(dialog, IDC_CHAT_ROOM_PASSWORD, "");
        ::CheckDlgButton(dialog, IDC_CHAT_ROOM_VOICE, shown == 1 ? BST_UNCHECKED : BST_CHECKED);
        // The second dialog opens inside the same CreateChatRoom call once the taken name is
        // rejected, so it has to be armed before OK is clicked.
        if (shown == 1)
            WhenShown("创建聊天房间", fill);
        Click(dialog, IDOK);
    };
    WhenShown("创建聊天房间", fill);
    room->CreateChatRoom();
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第二步"); }));
    // The taken name brought a second dialog, and the new name needed no third.
    EXPECT_EQ(2, shown);
    EXPECT_EQ((std::vector<std::string>{"聊天房间名称不能为空", "该聊天房间名字已存在,请修改",
                                        "创建聊天房间'新群'失败。该房间已经有太多的群。", "创建聊天房间'另一个'失败。"}),
              messages.Texts());
    // The two checks of the name show boxes without a countdown; the server's two refusals close
    // after 30 seconds.
    EXPECT_EQ((std::vector<int>{0, 0, 30, 30}), recorder.seconds);

    std::vector<std::string> requests;
    for (auto& bytes : ReceivedPackages(me, RPK_GROUP_CREATE)) {
        CGot got(bytes);
        // The fields must be read in the order they were written: name, voice, password. Name and
        // voice are read in statements of their own, because the order of several reads within one
        // expression is not fixed.
        const std::string name = got.String();
        const int voice = got.Byte();
        requests.push_back(name + " " + std::to_string(voice) + " '" + got.String() + "'");
    }
    // The empty name and the taken one were stopped in the client, so two requests went out, not
    // four.
    EXPECT_EQ((std::vector<std::string>{"我的群 0 '12'", "新群 1 ''"}), requests);
}

TEST_F(RoomChatRooms, ATabLeavesAfterYesAndAKickClosesItWithANotice)
{
    const int me = 7331;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 3, {{me, "我", 1000}, {7332, "管理员", 500}, {7333, "丁", 500}}));
    script.Send(*Entered(51, "甲群", 0, 7332, {7332, me, 7333}, {}));
    script.Send(*Entered(52, "乙群", 0, 7332, {7332, me, 7333}, {}));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第一步"));
    script.Wait(RPK_GROUP_LEAVE);
    // The third argument tells a kick from a leave: 7333 went by himself, while this player is
    // thrown out by the next package.
    script.Send(*Left(52, 7333, 0, 7332, 2));
    script.Send(*Left(52, me, 1, 7332, 1));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第二步"));
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第一步"); }));
    EXPECT_EQ((std::vector<std::string>{" 大厅聊天室", "甲群", "乙群"}), TabNames(room));
    EXPECT_EQ(2, CDlgRoom::GetOpenChatRoomCount());

    // The room's own tab never closes.
    TabMessage(room, WM_TAB_DBLCLK, 0);
    TabMessage(room, WM_TAB_RBUTTONUP, 0);
    EXPECT_TRUE(messages.boxes.empty());
    // The tab's menu offers its one item, close (32771); leaving it closes
    // nothing.
    std::vector<UINT> menuItems;
    // TabMessage does not return while the menu is open, so this has to run from inside the menu's
    // own message loop. It finds the menu window by its system class, reads the item ids and then
    // ends the menu, without which the test would hang.
    RunLater(100, [&] {
        if (HWND menu = ::FindWindowA("#32768", nullptr)) {
            HMENU items = reinterpret_cast<HMENU>(::SendMessageA(menu, MN_GETHMENU, 0, 0));
            for (int item = 0; item < ::GetMenuItemCount(items); ++item)
                menuItems.push_back(::GetMenuItemID(items, item));
        }
        ::EndMenu();
    });
    TabMessage(room, WM_TAB_RBUTTONUP, 51);
    EXPECT_EQ(std::vector<UINT>{32771}, menuItems);
    EXPECT_TRUE(messages.boxes.empty());
    // No keeps everything.
    TabMessage(room, WM_TAB_DBLCLK, 51);
    // No answer is set yet, and the default one does not count as Yes, so the question leaves the
    // tab and the count as they were.
    ASSERT_EQ(1u, messages.boxes.size());
    EXPECT_EQ("您是否退出聊天房间'甲群'?", messages.boxes[0].strText);
    EXPECT_EQ("退出聊天房间", messages.boxes[0].strCaption);
    EXPECT_EQ(3, room->ChatTabs().GetItemCount());
    EXPECT_EQ(2, CDlgRoom::GetOpenChatRoomCount());

    messages.answer = [](const stShownBox& box) { return (box.nType & 0xF) == MB_YESNO ? IDYES : IDOK; };
    TabMessage(room, WM_TAB_DBLCLK, 51);
    // The tab is gone right after Yes, before the server has answered.
    EXPECT_EQ((std::vector<std::string>{" 大厅聊天室", "乙群"}), TabNames(room));
    EXPECT_FALSE(room->FindChatPanel(51));
    // The room's own tab becomes current, not the other chat room that is still open.
    EXPECT_EQ(0u, room->GetCurrentChatId());
    EXPECT_EQ(1, CDlgRoom::GetOpenChatRoomCount());

    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第二步"); }));
    // The script's second part starts with the leave for 51. The kick from 52 closes its tab by
    // the server's word, so no leave for 52 may follow.
    EXPECT_EQ(std::vector<int32_t>{51}, FirstInts(me, RPK_GROUP_LEAVE)) << "the kick sends no leave";
    EXPECT_EQ("您已经被管理员踢出聊天房间'乙群'", messages.boxes.back().strText);
    EXPECT_EQ("踢出聊天房间", messages.boxes.back().strCaption);
    EXPECT_EQ(30, recorder.seconds.back());
    EXPECT_EQ(std::vector<std::string>{" 大厅聊天室"}, TabNames(room));
    EXPECT_EQ(0, CDlgRoom::GetOpenChatRoomCount());
}

TEST_F(RoomChatRooms, AMemberLeavingLeavesThePanelsList)
{
    const int me = 7336;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 3, {{me, "我", 1000}, {7337, "管理员", 500}, {7338, "丁", 500}}));
    script.Send(*Entered(53, "甲群", 0, 7337, {7337, me, 7338}, {}));
    // Both members leave of their own accord, so the list shrinks from three to one without a
    // message to this player.
    script.Send(*Left(53, 7338, 0, 7337, 2));
    script.Send(*Left(53, 7337, 0, me, 1));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第一步"));
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第一步"); }));
    ASSERT_TRUE(room->FindChatPanel(53));
    EXPECT_EQ(1, Members(room, 53));
    EXPECT_TRUE(room->FindChatPanel(53)->IsMember(me));
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(RoomChatRooms, PushToTalkAndVoiceActivitySendTheMicrophone)
{
    const int me = 7341;
    CSetting setting;
    setting.MicActiveType = 1;  // push-to-talk
    // The hub holds a plain pointer to this local object, so it is cleared again at the end of the
    // test.
    hub->pSetting = &setting;
    // The key reader and the clock are replaced before the room opens, so the panel works with
    // them from the start.
    SetKeyStateReader(TalkKeyState);
    CDlgChatGroup::SetClock(VoiceTicks);
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {7342, "甲", 500}}));
    script.Send(*Entered(61, "语音", 1, 7342, {7342, me}, {}));
    script.Send(*Mic(61, 7342, 1));
    script.Send(*Mic(61, me, 1));  // the own state is the panel's
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第一步"));
    script.Wait(RPK_GROUP_KICK);
    script.Send(*Mic(61, 7342, 0));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第二步"));
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第一步"); }));
    CDlgChatGroup* panel = room->FindChatPanel(61);
    ASSERT_TRUE(panel);
    EXPECT_NE(std::string::npos, MemberRow(room, 61, 7342).find("拿麦中..."));
    // The server's word about this player's own microphone is ignored: neither the key nor the
    // voice has taken it yet.
    EXPECT_EQ(std::string::npos, MemberRow(room, 61, me).find("拿麦中..."));
    // One speaker at a time: the administrator removes the other one.
    room->GetSession()->SendKickFromGroup(61, 7342);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第二步"); }));
    // The kick carries the chat room's id first, then the member's.
    CGot kick(ReceivedPackages(me, RPK_GROUP_KICK).at(0));
    EXPECT_EQ(61, kick.Int());
    EXPECT_EQ(7342, kick.Int());
    EXPECT_EQ(std::string::npos, MemberRow(room, 61, 7342).find("拿麦中..."));

    // The key goes down (a posted hot key: Wine fires real ones only with
    // the X focus), then up.
    g_bTalkKeyDown = true;
    panel->PostMessage(WM_HOTKEY, ::GlobalFindAtomA(kHotKeyAtomName), 0);
    ASSERT_TRUE(PumpUntil([&] { return ReceivedPackages(me, RPK_MIC_STATE).size() == 1; }));
    EXPECT_NE(std::string::npos, MemberRow(room, 61, me).find("拿麦中..."));
    g_bTalkKeyDown = false;
    // No message tells the panel of the release. It finds the key up by itself while the messages
    // are pumped, and lets the microphone go.
    ASSERT_TRUE(PumpUntil([&] { return ReceivedPackages(me, RPK_MIC_STATE).size() == 2; }));

    // Voice activation: talking takes it, two seconds of silence let go.
    setting.MicActiveType = 0;
    // The panel was opened in push-to-talk mode; the changed setting takes effect when the room
    // applies it again.
    room->ReapplyVoiceKeys();
    // The silence runs from the last talking, at 10000. At 11000 just 1000 ms have passed; at
    // 12100 it is 2100, over the two seconds, and the microphone is let go. Counted from the first
    // silent report it would be 1100, and the fourth package would not come.
    g_voiceTicks = 10000;
    // Sent and not posted, so the panel handles each report while the clock still shows the value
    // set just before.
    panel->SendMessage(WM_VOICE_ACTIVITY, 1, 0);
    g_voiceTicks = 11000;
    panel->SendMessage(WM_VOICE_ACTIVITY, 0, 0);
    g_voiceTicks = 12100;
    panel->SendMessage(WM_VOICE_ACTIVITY, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return ReceivedPackages(me, RPK_MIC_STATE).size() == 4; }));
    // Gives a surplus fifth package time to arrive, which would then show in the list below.
    PumpFor(100);

    std::vector<std::string> states;
    for (auto& bytes : ReceivedPackages(me, RPK_MIC_STATE)) {
        CGot got(bytes);
        const int32_t chatId = got.Int();
        states.push_back(std::to_string(chatId) + " " + std::to_string(got.Byte()));
    }
    // The first pair comes from the key, the second from the voice.
    EXPECT_EQ((std::vector<std::string>{"61 1", "61 0", "61 1", "61 0"}), states);
    hub->pSetting = nullptr;
}

TEST_F(RoomChatRooms, GameSettingsConfirmedInAChatRoomApplyTheNewMicrophoneMode)
{
    const int me = 7361;
    CSetting setting;
    setting.MicActiveType = 0;  // voice activation while the chat rooms open
    hub->pSetting = &setting;
    SetKeyStateReader(TalkKeyState);
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {7362, "甲", 500}}));
    // A text chat room and a voice one, so the new mode is applied with both kinds open.
    script.Send(*Entered(81, "文字", 0, 7362, {7362, me}, {}));
    script.Send(*Entered(82, "语音", 1, 7362, {7362, me}, {}));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "就绪"));
    CDlgRoom* room = Enter(me, script, ROOM_CHAT);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "就绪"); }));
    CDlgChatGroup* voice = room->FindChatPanel(82);
    ASSERT_TRUE(voice);

    // The player switches to push-to-talk in the game settings and presses OK.
    setting.MicActiveType = 1;
    // TRUE stands for OK in the settings dialog. The setting has already been changed above, as
    // the dialog would have done.
    hub->answerGameSettings = [](IGameSettingRoom*) { return TRUE; };
    room->OpenSettings();
    ASSERT_TRUE(Saw("OpenGameSettings 测试房间"));

    // The voice chat room's key now takes the microphone.
    g_bTalkKeyDown = true;
    voice->PostMessage(WM_HOTKEY, ::GlobalFindAtomA(kHotKeyAtomName), 0);
    // The panel opened in voice activation, so the key works just because OensSettings applied the
    // new mode to it.
    ASSERT_TRUE(PumpUntil([&] { return ReceivedPackages(me, RPK_MIC_STATE).size() == 1; }));
    CGot taken(ReceivedPackages(me, RPK_MIC_STATE).at(0));
    EXPECT_EQ(82, taken.Int());
    EXPECT_EQ(1, taken.Byte());
    g_bTalkKeyDown = false;
    ASSERT_TRUE(PumpUntil([&] { return ReceivedPackages(me, RPK_MIC_STATE).size() == 2; }));
    hub->answerGameSettings = nullptr;
    hub->pSetting = nullptr;
}

TEST_F(RoomChatRooms, ARoomClosedWhileTheListsLimitMessageShowsGoesOnlyAfterTheDoubleClick)
{
    const int me = 7371;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {7379, "管理员", 500}}));
    script.Send(*RowList({{91, "一群", 7379, 2, 0, 0}, {92, "二群", 7379, 2, 0, 0}, {93, "三群", 7379, 2, 0, 0},
                          {94, "四群", 7379, 2, 0, 0}}));
    for (int id : {91, 92, 93})
        script.Send(*Entered(id, "群" + std::to_string(id), 0, 7379, {7379, me}, {}));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "就绪"));
    CDlgRoom* room = Enter(me, script, ROOM_CHAT);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "就绪"); }));

    // The server closes the room while the limit message shows.
    stCloseInside close{room->m_hWnd, room->GetRoomId()};
    // Closes the room from inside the message box, while the double click that opened the box is
    // still on the stack.
    messages.answer = [&](const stShownBox&) -> INT_PTR {
        CloseInside(close);
        return IDOK;
    };
    DoubleClickRow(List(room), List(room).FindRow(94));
    // The lambda refers to this test's local variables and must not stay behind in the fixture.
    messages.answer = nullptr;
    ASSERT_EQ(1u, messages.boxes.size());
    // The window still existed inside the box, since the room's code had yet to return through it.
    // It is destroyed once the messages are pumped.
    EXPECT_TRUE(close.keptInside);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(close.window); }));
}

namespace {

// What the phrase menu's tracker does while the menu is open.
std::function<void()> g_whilePhraseMenuOpen;

}  // namespace

TEST_F(RoomChatRooms, ARoomClosedUnderAModalStepOfItsOwnWindowsGoesOnlyAfterTheStep)
{
    // A game whose program does not exist, so starting it in the last case leads to the game
    // settings instead.
    CGameRegistry game("nosuchgame", 0);
    hub->pGame = &game;
    hub->pSceneSkin = &scene;
    // The tracker captures nothing, so it reaches the current case through the global function. It
    // returns 0, which chooses no phrase.
    SetPhraseMenuTracker([](HMENU, POINT, HWND) -> UINT {
        g_whilePhraseMenuOpen();
        return 0;
    });
    // Each step stops inside a menu, a message box or a dialog opened by one of the room's own
    // windows, and the room is closed at that moment. Every case has its own player id, as each
    // enters a room of its own.
    const struct {
        int me;
        const char* step;
        std::function<void(CDlgRoom*)> run;
    } cases[] = {
        {7381, "the phrase menu",
         [](CDlgRoom* room) {
             room->GetChatInputBar()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHAT_PHRASES, BN_CLICKED), 0);
         }},
        {7382, "the input bar's length message",
         [](CDlgRoom* room) { room->GetChatInputBar()->Edit().ReplaceSel(std::string(200, 'a'), TRUE); }},
        {7383, "the voice group list's second voice chat room message",
         [this](CDlgRoom* room) { DoubleClickRow(List(room), List(room).FindRow(95)); }},
        {7384, "the game settings of a chat room whose program is missing",
         [](CDlgRoom* room) { room->StartOrActivateGame(); }},
    };
    for (const auto& c : cases) {
        RoomScript script;
        script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{c.me, "我", 1000}, {7389, "管理员", 500}}));
        script.Send(*RowList({{95, "语音二群", 7389, 2, 1, 0}}));
        // With voice chat room 96 already open, the double click on 95, also a voice one, brings
        // the message the third case needs.
        script.Send(*Entered(96, "语音一群", 1, 7389, {7389, c.me}, {}));
        script.Send(*TextPackage(RPK_NOTICE_CHAT, "就绪"));
        CDlgRoom* room = Enter(c.me, script, ROOM_CHAT);
        ASSERT_TRUE(room);
        ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "就绪"); }));

        // The server closes the room while the step waits for the player.
        stCloseInside close{room->m_hWnd, room->GetRoomId()};
        // The menu, the message box and the settings are all armed for every case; the step
        // decides which one fires.
        g_whilePhraseMenuOpen = [&] { CloseInside(close); };
        messages.answer = [&](const stShownBox&) -> INT_PTR {
            CloseInside(close);
            return IDOK;
        };
        hub->answerGameSettings = [&](IGameSettingRoom*) {
            CloseInside(close);
            return FALSE;
        };
        // The room may be on its way out after this call, so the checks below use the copied
        // handle and not the room pointer.
        c.run(room);
        messages.answer = nullptr;
        hub->answerGameSettings = nullptr;
        // Shows that the step really reached its menu, box or dialog; without it a step that did
        // nothing would leave the room open.
        ASSERT_TRUE(close.closed) << c.step;
        EXPECT_TRUE(close.keptInside) << c.step;
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(close.window); })) << c.step;
    }
    SetPhraseMenuTracker(nullptr);
    // The global still refers to the last case's local variables.
    g_whilePhraseMenuOpen = nullptr;
    hub->pGame = nullptr;
}

// A chat room's game settings: the room hands the dialog its receiver of
// the voice values, and after OK every voice panel takes the new
// microphone mode at once.
TEST_F(RoomChatRooms, GameSettingsReachTheVoicePanels)
{
    const int me = 7391;
    CSetting setting;
    setting.MicActiveType = 1;  // push-to-talk
    hub->pSetting = &setting;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {7392, "甲", 500}}));
    script.Send(*Entered(63, "语音", 1, 7392, {7392, me}, {}));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第一步"));
    CDlgRoom* room = Enter(me, script, ROOM_CHAT);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第一步") && room->FindChatPanel(63); }));
    CDlgChatGroup* panel = room->FindChatPanel(63);
    // Without a voice link the panel would not show the hints on how to take the microphone, which
    // the checks below read.
    ASSERT_TRUE(panel->HasVoiceLink());
    const auto panelText = [panel] {
        CRichEditCtrlEx& text = panel->ChatText();
        return text.GetTextRange(0, text.GetTextLength());
    };
    // The hint for push-to-talk, written when the chat room opened in that mode.
    ASSERT_NE(std::string::npos, panelText().find("现在按住"));

    const struct
    {
        BOOL answer;
        bool voiceActivation;
    } cases[] = {{FALSE, false}, {TRUE, true}};
    // The cancelled dialog comes first: the chat text keeps what was written, so after an OK the
    // new hint would be found in both cases.
    for (const auto& c : cases) {
        IGameSettingRoom* receiver = nullptr;
        hub->answerGameSettings = [&](IGameSettingRoom* voice) {
            receiver = voice;
            // The setting changes in both cases. After FALSE the panel must still not show the new
            // hint, so it is the answer, not the changed value, that makes the room apply the
            // mode.
            setting.MicActiveType = 0;  // voice activation chosen in the dialog
            return c.answer;
        };
        room->OpenSettings();
        EXPECT_TRUE(receiver) << c.answer;
        EXPECT_EQ(c.voiceActivation, panelText().find("现在说话即可拿麦") != std::string::npos) << c.answer;
    }
    hub->answerGameSettings = nullptr;
    hub->pSetting = nullptr;
}

TEST_F(RoomChatRooms, ClosingAllChatRoomsOfAConnectedRoomQuitsEachPanel)
{
    const int me = 7351;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {7352, "甲", 500}}));
    script.Send(*Entered(71, "甲群", 0, 7352, {7352, me}, {}));
    script.Send(*Entered(72, "乙群", 0, 7352, {7352, me}, {}));
    script.Send(*Entered(71, "甲群", 0, 7352, {7352, me}, {}));  // again: still one tab
    script.Send(*Entered(0, "大厅", 0, 7352, {7352, me}, {}));    // the room's own stays
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第一步"));
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第一步"); }));
    EXPECT_EQ((std::vector<std::string>{" 大厅聊天室", "甲群", "乙群"}), TabNames(room));
    EXPECT_EQ(2, CDlgRoom::GetOpenChatRoomCount());
    // The id -1 stands for all chat rooms, the room's own panel included, so no tab is left
    // afterwards.
    EXPECT_TRUE(room->CloseChatRoom(static_cast<uint32_t>(-1), FALSE));
    EXPECT_EQ(0, room->ChatTabs().GetItemCount());
    EXPECT_EQ(0, CDlgRoom::GetOpenChatRoomCount());
    // Three quits: the two chat rooms and the room's own panel, whose id is 0. Chat room 71 was
    // entered twice but has one panel and quits once.
    ASSERT_TRUE(PumpUntil([&] { return ReceivedPackages(me, RPK_GROUP_QUIT).size() == 3; }));
    std::vector<int32_t> quits = FirstInts(me, RPK_GROUP_QUIT);
    // The order in which the panels quit is not part of the check.
    std::sort(quits.begin(), quits.end());
    EXPECT_EQ((std::vector<int32_t>{0, 71, 72}), quits) << "the room's own panel too";
}

TEST_F(RoomChatRooms, PictureOfAChatRoomsRoomWithItsListAndTabs)
{
    const int me = 7361;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 4,
                                 {{me, "我", 1000, 1}, {7362, "小明", 800, 2, 1, 300}, {7363, "斗地主高手", 500, 3},
                                  {7364, "夜猫子", 200, 0}}));
    script.Send(*RowList({{81, "大厅闲聊", 7362, 3, 1, 0}, {82, "斗地主交流", 7363, 12, 0, 1}, {83, "夜聊", 7364, 1, 1, 1}}));
    script.Send(*Entered(81, "大厅闲聊", 1, 7362, {7362, me, 7364}, {7362}));
    script.Send(*Entered(82, "斗地主交流", 0, 7363, {7363, me}, {}));
    // The last argument addresses the line to chat room 82, not to the room's own chat.
    script.Send(*ChatPackage(RPK_GROUP_CHAT, 7363, "今晚八点比赛，欢迎参加！", 180, 0, 0, 160, 82));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第一步"));
    CDlgRoom* room = Enter(me, script, ROOM_CHAT);
    ASSERT_TRUE(room);
    // The picture is taken after both the notice and the panel of 82 are there, so the list and
    // the tabs are complete.
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第一步") && room->FindChatPanel(82); }));
    hub->ShowWindow(SW_SHOW);
    PumpMessages(300);
    WindowPicture(*hub).Save("room_chat_rooms.bmp");
    EXPECT_EQ((std::vector<std::string>{" 大厅聊天室", "大厅闲聊", "斗地主交流"}), TabNames(room));
}

TEST_F(RoomChatRooms, ThePasswordPromptOpensCentredOnTheRoom)
{
    const int me = 7372;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {7302, "管理员甲", 500}}));
    script.Send(*RowList({{17, "语音群", 7302, 2, 1, 1}}));
    script.Wait(RPK_GROUP_JOIN);
    script.Send(*JoinRefused(3, 17));
    RECT prompt = {}, over = {};
    // Declared before the handler, which captures it by reference. It is null until Enter returns,
    // and the prompt appears later, after the double click, when it is set.
    CDlgRoom* room = nullptr;
    WhenShown("输入密码", [&](HWND dialog) {
        ::GetWindowRect(dialog, &prompt);
        over = room->GetWindowRect();
        Click(dialog, IDCANCEL);
    });
    room = Enter(me, script, ROOM_CHAT);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return List(room).List().GetItemCount() > 0; }));
    DoubleClickRow(List(room), List(room).FindRow(17));
    // The rectangle starts empty and is filled by the handler, so a positive width shows that the
    // prompt has been measured.
    ASSERT_TRUE(PumpUntil([&] { return prompt.right > prompt.left; }));
    // The middles are halved integers, so an odd width or height may put them one pixel apart.
    EXPECT_NEAR((over.left + over.right) / 2, (prompt.left + prompt.right) / 2, 1);
    EXPECT_NEAR((over.top + over.bottom) / 2, (prompt.top + prompt.bottom) / 2, 1);
}

TEST_F(RoomChatRooms, APasswordTypedAfterTheRoomClosedIsNotSent)
{
    const int me = 7371;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 1, {{me, "我", 1000}}));
    // The refusal follows the user list without any request, so the prompt opens without a click
    // in the list.
    script.Send(*JoinRefused(3, 17));
    HWND roomWindow = nullptr;
    int roomId = 0;
    bool asked = false;
    WhenShown("输入密码", [&](HWND dialog) {
        asked = true;
        // The room is closed while its password prompt is open. Its window has to survive until
        // the prompt returns, since the code that opened the prompt still runs in the room.
        hub->CloseRoom(roomId, TRUE);
        EXPECT_TRUE(::IsWindow(roomWindow)) << "not deleted under its own prompt";
        ::SetDlgItemTextA(dialog, IDC_PASSWORD_EDIT, "abc");
        Click(dialog, IDOK);
    });
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    // The handler reads both values by reference, so they must be set before the prompt is
    // answered.
    roomWindow = *room;
    roomId = room->GetRoomId();
    ASSERT_TRUE(PumpUntil([&] { return asked && !::IsWindow(roomWindow); }));
    // Time for a request to arrive, had one been sent after the OK.
    PumpFor(200);
    EXPECT_TRUE(JoinRequests(me).empty());
}
