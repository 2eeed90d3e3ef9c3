// The main window as the hub of the rooms, against the test portal's room
// server: entering, the seven-room limit, an open room's tab, closing a
// tab, refused and unanswered entries, a lost connection, and a picture of
// the lobby with a room open.
// The network tests' support has a main-window fixture of its own name.
#define MainWindowTest HallMainWindowTest
#include "HallWindowSupport.h"
#undef MainWindowTest

#include <algorithm>
#include <map>

#include "RoomTestSupport.h"
#include "hall/res/HallResource.h"
#include "net/wire/ZSocket.h"
#include "room/core/RoomPackageType.h"
#include "room/panels/DlgChatGroup.h"
#include "store/GameRegistry.h"
#include "ui/tabs/TabCore.h"

namespace {

constexpr int kHallVersion = 5;

// The boxes and tips recorded; the tips also reach the main window's hint
// pop-up, whose end posts the enter-room timeout.
class HubMessages : public RoomMessages
{
public:
    CViduDezoDlg* pMain = nullptr;

    void ShowStatusTip(const std::string& text, int seconds, HWND target, UINT command, WPARAM value) override
    {
        RoomMessages::ShowStatusTip(text, seconds, target, command, value);
        if (pMain)
            pMain->ShowHintPopup(text, seconds, target, command, value);
    }
    void CloseStatusTip() override
    {
        RoomMessages::CloseStatusTip();
        if (pMain)
            pMain->HideHintPopup();
    }
};

class MainWindowRooms : public HallMainWindowTest
{
protected:
    static void SetUpTestSuite()
    {
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
    }

    void SetUp() override
    {
        HallMainWindowTest::SetUp();
        ASSERT_NE(0, PeerPort("LUMO_ROOM_PORT")) << "run under tests/portal/with_net_peers.py";
        g_HallTimings.enterRoomWaitSeconds = 1;
        SetUserMessages(&messages);
        messages.pEvents = &events;
        OpenMainWindow();
        messages.pMain = m_main.get();
        g_HallRecord.nVersion = kHallVersion;
        g_HallRecord.nSite = 9;
    }
    void TearDown() override
    {
        messages.pMain = nullptr;
        HallMainWindowTest::TearDown();
        PumpFor(50);  // rooms released late go now
        SetUserMessages(nullptr);
        g_HallTimings = stHallTimings();
    }

    // Logs in as the user; rooms then play the script after type 1.
    void LogIn(int userId, const RoomScript& script)
    {
        script.WriteFor(userId);
        g_CurrentUser = stCurrentUser();
        g_CurrentUser.nUserId = userId;
        g_CurrentUser.strAccount = "user" + std::to_string(userId);
        g_CurrentUser.info.strNickName = "我";
        g_CurrentUser.info.dwGameCoin = 1000;
    }
    stRoomInfo& Room(int roomId, int kind = ROOM_WEB)
    {
        stRoomInfo& info = rooms[roomId];
        info.nId = roomId;
        SetRoomText(info.szHost, "127.0.0.1");
        info.nPort = PeerPort("LUMO_ROOM_PORT");
        SetRoomText(info.szName, "测试房间" + std::to_string(roomId));
        info.nKind = kind;
        return info;
    }
    // The room ids of the tabs after the hall's, in order.
    std::vector<int> RoomTabs()
    {
        std::vector<int> ids;
        for (int i = 1; i < m_main->RoomTabs().GetItemCount(); ++i)
            ids.push_back(m_main->RoomTabs().GetItem(i)->m_nId);
        return ids;
    }
    int CurrentTab() { return m_main->RoomTabs().GetItem(m_main->RoomTabs().GetCurSel())->m_nId; }
    int Count(const std::vector<int>& types, int type) { return static_cast<int>(std::count(types.begin(), types.end(), type)); }
    std::vector<std::string> Rows(CDlgRoom* room)
    {
        CUserListCtrl& list = room->GetRoomChatPanel()->MemberList();
        std::vector<std::string> rows;
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows.push_back(list.GetItemText(row, 0));
        return rows;
    }
    // The own user alone, then the list that ends the room's waiting tip.
    static RoomScript OwnUserOnly(int me)
    {
        RoomScript script;
        script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}}));
        script.Send(*UserListPackage(RPK_USER_LIST, 0, {{me, "我", 1000}}));
        return script;
    }

    HubMessages messages;
    std::vector<std::string> events;
    std::map<int, stRoomInfo> rooms;
};

TEST_F(MainWindowRooms, EnteringOpensATabAndListsTheUsersOwnFirst)
{
    const int me = 5101;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 3,
                                 {{5102, "张三", 500, 1, 0, 900}, {me, "我", 1000, 2}, {5103, "李四", 800, 3, 1, 20}}));
    LogIn(me, script);
    ASSERT_TRUE(m_main->OpenRoom(&Room(301), nullptr));
    EXPECT_EQ(std::vector<int>{301}, RoomTabs());
    EXPECT_EQ(301, CurrentTab());
    EXPECT_EQ("测试房间301", m_main->RoomTabs().GetItem(1)->m_strCaption);
    CDlgRoom* room = m_main->FindRoom(301);
    ASSERT_TRUE(room);
    EXPECT_EQ(room, m_main->FindRoomWindow(301));
    ASSERT_TRUE(PumpUntil([&] { return room->GetUserCount() == 3; }));
    EXPECT_EQ(" 大厅聊天室", room->ChatTabs().GetItem(0)->m_strCaption);
    EXPECT_EQ((std::vector<std::string>{"我", "李四", "张三"}), Rows(room));
    EXPECT_TRUE(::IsWindowVisible(*room));
    const std::vector<std::string> request = PeerRecord("room-5101.txt");
    ASSERT_FALSE(request.empty());
    EXPECT_NE(std::string::npos, request[0].find(R"("type": 1, "user": 5101, "account": "user5101", "key": 0, )"
                                                 R"("version": 5, "address": "127.0.0.1", "site": 9, "rest": 0)"));
    // The room takes the pane's width; the hall tab brings the pane back.
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(*m_main, IDC_SPLITTER)));
    m_main->SelectRoomTab(0);
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(*m_main, IDC_SPLITTER)));
    EXPECT_FALSE(::IsWindowVisible(*room));
}

TEST_F(MainWindowRooms, ClickingATabShowsItsPageAndThePaneFollows)
{
    const int me = 5181;
    LogIn(me, OwnUserOnly(me));
    ASSERT_TRUE(m_main->OpenRoom(&Room(381), nullptr));
    ASSERT_TRUE(m_main->OpenRoom(&Room(382), nullptr));
    HWND splitter = ::GetDlgItem(*m_main, IDC_SPLITTER);
    auto click = [&](int index) {
        const RECT tab = m_main->RoomTabs().GetItem(index)->m_rect;
        const LPARAM point = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
        m_main->RoomTabs().PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
        m_main->RoomTabs().PostMessage(WM_LBUTTONUP, 0, point);
        PumpFor(200);
    };
    click(0);
    EXPECT_EQ(0, CurrentTab());
    EXPECT_TRUE(::IsWindowVisible(splitter));
    EXPECT_FALSE(::IsWindowVisible(*m_main->FindRoom(382)));
    click(1);
    EXPECT_EQ(381, CurrentTab());
    EXPECT_FALSE(::IsWindowVisible(splitter));
    EXPECT_TRUE(::IsWindowVisible(*m_main->FindRoom(381)));
    EXPECT_FALSE(::IsWindowVisible(*m_main->FindRoom(382)));
}

TEST_F(MainWindowRooms, SevenRoomsAtMostAndAnOpenRoomOnlyGetsItsTabSelected)
{
    const int me = 5111;
    LogIn(me, OwnUserOnly(me));
    for (int id = 311; id < 318; ++id)
        ASSERT_TRUE(m_main->OpenRoom(&Room(id), nullptr)) << id;
    ASSERT_TRUE(PumpUntil([&] { return Count(ReceivedTypes(me), RPK_ENTER_ROOM) == 7; }));

    EXPECT_FALSE(m_main->OpenRoom(&Room(318), nullptr));
    EXPECT_EQ(std::vector<std::string>{"您最多只能打开7个房间."}, messages.Texts());
    EXPECT_EQ("#102", messages.boxes.at(0).strCaption);
    EXPECT_EQ(7u, RoomTabs().size());

    EXPECT_FALSE(m_main->OpenRoom(&Room(313), nullptr));
    EXPECT_EQ(313, CurrentTab());
    PumpFor(300);
    EXPECT_EQ(7, Count(ReceivedTypes(me), RPK_ENTER_ROOM)) << "no second entry";

    ASSERT_TRUE(m_main->CloseRoom(313, FALSE));
    EXPECT_TRUE(m_main->OpenRoom(&Room(318), nullptr));
    EXPECT_EQ((std::vector<int>{311, 312, 314, 315, 316, 317, 318}), RoomTabs());
}

TEST_F(MainWindowRooms, DoubleClickingARoomTabClosesItWithOneLeave)
{
    const int me = 5121;
    LogIn(me, OwnUserOnly(me));
    ASSERT_TRUE(m_main->OpenRoom(&Room(321), nullptr));
    CDlgRoom* room = m_main->FindRoom(321);
    ASSERT_TRUE(PumpUntil([&] { return room->GetUserCount() == 1; }));

    // The hall tab is never closed.
    m_main->PostMessage(WM_TAB_DBLCLK, 0, 0);
    PumpFor(100);
    EXPECT_EQ(2, m_main->RoomTabs().GetItemCount());

    m_main->PostMessage(WM_TAB_DBLCLK, 321, 0);
    ASSERT_TRUE(PumpUntil([&] { return m_main->RoomTabs().GetItemCount() == 1; }));
    EXPECT_FALSE(m_main->FindRoom(321));
    EXPECT_EQ(0, CurrentTab());
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(*m_main, IDC_SPLITTER))) << "the pane is back";
    ASSERT_TRUE(PumpUntil([&] { return ReceivedTypes(me).size() >= 2; }));
    PumpFor(200);
    EXPECT_EQ((std::vector<int>{RPK_ENTER_ROOM, RPK_LEAVE_ROOM}), ReceivedTypes(me));
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(MainWindowRooms, AFullRoomLosesItsTabBeforeTheMessage)
{
    const int me = 5131;
    RoomScript script;
    script.Send(CPackage(RPK_ENTER_ROOM_REPLY, 16).WriteInt(-2));
    LogIn(me, script);
    std::vector<int> tabsAtBox;
    messages.answer = [&](const stShownBox&) {
        tabsAtBox = RoomTabs();
        return IDOK;
    };
    ASSERT_TRUE(m_main->OpenRoom(&Room(331), nullptr));
    ASSERT_TRUE(PumpUntil([&] { return !messages.boxes.empty(); }));
    EXPECT_EQ(std::vector<std::string>{"本房间已满，请选择其他房间"}, messages.Texts());
    EXPECT_TRUE(tabsAtBox.empty());
    EXPECT_FALSE(m_main->FindRoom(331));
}

TEST_F(MainWindowRooms, NoAnswerClosesTheRoomWithNoRoomInformation)
{
    const int me = 5141;
    RoomScript script;
    script.Sleep(1);  // and then nothing
    LogIn(me, script);
    ASSERT_TRUE(m_main->OpenRoom(&Room(341), nullptr));
    ASSERT_TRUE(PumpUntil([&] { return !messages.boxes.empty(); }, 6000));
    EXPECT_EQ(std::vector<std::string>{"无法获取房间信息！"}, messages.Texts());
    EXPECT_EQ("#102", messages.boxes.at(0).strCaption);
    EXPECT_TRUE(RoomTabs().empty());
    EXPECT_FALSE(m_main->FindRoom(341));
}

TEST_F(MainWindowRooms, ALostConnectionTellsThePathAndYesEntersAgain)
{
    const int me = 5151;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}})).Sleep(200).Close();
    LogIn(me, script);
    messages.answer = [&](const stShownBox&) {
        // Yes once; the room is gone while the question shows.
        EXPECT_TRUE(RoomTabs().empty());
        return messages.boxes.size() == 1 ? IDYES : IDNO;
    };
    ASSERT_TRUE(m_main->OpenRoom(&Room(351), nullptr));
    ASSERT_TRUE(PumpUntil([&] { return messages.boxes.size() >= 2; }));
    EXPECT_EQ("    您与“测试房间351”房间的连接\n已断开, 请重新进入房间.", messages.boxes.at(0).strText);
    EXPECT_EQ("提示", messages.boxes.at(0).strCaption);
    EXPECT_EQ(2, Count(ReceivedTypes(me), RPK_ENTER_ROOM)) << "Yes entered again";
    PumpFor(300);
    EXPECT_TRUE(RoomTabs().empty());
}

TEST_F(MainWindowRooms, TheCurrentRoomGetsWhatTheLobbySends)
{
    const int me = 5161;
    LogIn(me, OwnUserOnly(me));
    CPackage notice(RPK_HALL_VERSION, 1024);
    EXPECT_EQ(0, m_main->SendToCurrentRoom(notice)) << "the hall tab has no room";
    ASSERT_TRUE(m_main->OpenRoom(&Room(361), nullptr));
    ASSERT_TRUE(PumpUntil([&] { return m_main->FindRoom(361)->GetUserCount() == 1; }));
    EXPECT_NE(0, m_main->SendNoticeToCurrentRoom(101, 1, 2, 3, "公告"));
    ASSERT_TRUE(PumpUntil([&] { return Count(ReceivedTypes(me), RPK_HALL_VERSION) == 1; }));
}

TEST_F(MainWindowRooms, PictureOfTheLobbyWithARoomOpen)
{
    const int me = 5171;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 3,
                                 {{5172, "张三", 500, 1, 0, 900}, {me, "我", 1000, 2}, {5173, "李四", 800, 3, 1, 20}}));
    script.Send(*ChatPackage(RPK_ROOM_CHAT, 5172, "大家好，欢迎来到测试房间", 180, 0, 0, 160));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "本房间今晚八点举行比赛"));
    script.Send(*UserListPackage(RPK_USER_LIST, 0, {{5172, "张三", 500, 1, 0, 900}}));
    LogIn(me, script);
    m_main->SendMessage(WM_COMMAND, IDC_RESTORE);
    ::SetWindowPos(*m_main, nullptr, 0, 0, 1024, 768, SWP_NOZORDER);
    ASSERT_TRUE(m_main->OpenRoom(&Room(371), nullptr));
    Room(372, ROOM_CHAT);
    ASSERT_TRUE(m_main->OpenRoom(&rooms[372], nullptr));
    ASSERT_TRUE(m_main->SelectRoomTab(371));
    CDlgRoom* room = m_main->FindRoom(371);
    ASSERT_TRUE(PumpUntil([&] { return room->GetUserCount() == 3; }));
    PumpFor(600);
    WindowPicture(*m_main).Save("lobby-main-room-open.bmp");
}

// A chat room's game settings, opened for a room whose program is missing.
TEST_F(MainWindowRooms, GameSettingsOfAChatRoomOpenOverTheRoom)
{
    stRoomInfo& room = Room(391, ROOM_CHAT);
    SetRoomText(room.szGameKey, "nosuchgame");
    CGameRegistry game("nosuchgame", 0);
    bool shown = false;
    ClickWhenShown("游戏设置 - 测试房间391", IDCANCEL, &shown);
    EXPECT_FALSE(m_main->OpenGameSettings(*m_main, &room, &game)) << "cancelled";
    EXPECT_TRUE(shown);
    EXPECT_FALSE(m_main->OpenGameSettings(*m_main, nullptr, &game));
}

}  // namespace
