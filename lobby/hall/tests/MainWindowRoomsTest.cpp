// The main window as the hub of the rooms, against the test portal's room
// server: entering, the seven-room limit, an open room's tab, closing a
// tab, refused and unanswered entries, a lost connection, and a picture of
// the lobby with a room open.
#include "RoomHubTestSupport.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "ProcessWindow.h"
#include "RealInput.h"
#include "WindowPainted.h"
#include "RoomTestSupport.h"
#include "hall/games/res/GamesResource.h"
#include "hall/games/settings/GameSettingHosts.h"
#include "hall/res/HallResource.h"
#include "net/http/BoundedRequest.h"
#include "net/wire/ZSocket.h"
#include "room/core/RoomPackageType.h"
#include "room/dialogs/ChatBarActions.h"
#include "room/dialogs/DialogsResource.h"
#include "room/panels/DlgChatGroup.h"
#include "room/window/DlgFindSeat.h"
#include "store/GameRegistry.h"
#include "ui/dialogs/DlgMsgBox.h"
#include "ui/skin/UiResource.h"
#include "ui/tabs/TabCore.h"

namespace {

// SetUp writes this into the hall record and the first test expects it back as the literal
// "version": 5 in the recorded entry request, so the two have to be changed together.
constexpr int kHallVersion = 5;

// The fixture of the tests here. A test writes a script for the room server under its user's id
// through LogIn, opens rooms on m_main, and pumps messages until the reply has been handled. The
// fixture's RoomTabs() gives room ids, while m_main->RoomTabs() is the tab control itself.
class MainWindowRooms : public RoomHubTest
{
protected:
    // The timings are global and are set before the main window exists. With one second, an entry
    // that gets no answer gives up well inside the six seconds its test pumps for; TearDown puts
    // the defaults back.
    void BeforeMainWindow() override { g_HallTimings.enterRoomWaitSeconds = 1; }
    void SetUp() override
    {
        // The record is filled after the base's set-up and before a test logs in, because the
        // entry request carries both values: version 5 and site 9.
        RoomHubTest::SetUp();
        g_HallRecord.nVersion = kHallVersion;
        g_HallRecord.nSite = 9;
    }
    void TearDown() override
    {
        // The base takes its things down while the short wait still holds. Only then are the
        // global timings reset, so that a later test does not inherit the one-second wait.
        RoomHubTest::TearDown();
        g_HallTimings = stHallTimings();
    }

    // The room ids of the tabs after the hall's, in order.
    std::vector<int> RoomTabs()
    {
        std::vector<int> ids;
        // Index 0 is the hall's own tab, so the loop starts at 1. With rooms 311 and 312 open the
        // result is {311, 312}; with the hall alone it is empty.
        for (int i = 1; i < m_main->RoomTabs().GetItemCount(); ++i)
            ids.push_back(m_main->RoomTabs().GetItem(i)->m_nId);
        return ids;
    }
    // Gives the id and not the index: 0 for the hall's tab, the room id for a room's. A tab must
    // be selected, as the selection goes straight into GetItem.
    int CurrentTab() { return m_main->RoomTabs().GetItem(m_main->RoomTabs().GetCurSel())->m_nId; }
    // The middle of the tab at the index on the screen.
    POINT TabPoint(int index)
    {
        // The rectangle is in the tab control's own coordinates and is read at each call, since
        // closing a tab can move the others. A tab from 10 to 110 is hit at x = 60, which
        // ScreenPointOf then turns into a screen position.
        const RECT tab = m_main->RoomTabs().GetItem(index)->m_rect;
        return ScreenPointOf(m_main->RoomTabs(), {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
    }
    // The pop-up menu this process shows, once painted; null when none
    // came, with the failure in `failure`.
    static HWND ShownMenu(const std::string& what, std::string& failure)
    {
        // Meant to be called from a second thread, as a pop-up menu keeps the thread that opened
        // it in its own loop. "#32768" is the window class Windows gives to menus, and the process
        // check keeps out menus of other programs. A longer class name is cut to 15 characters and
        // so cannot match.
        HWND menu = nullptr;
        failure = WaitForState(what, 5000, [&] {
            menu = FindVisibleWindow([](HWND window) {
                char name[16] = {};
                ::GetClassNameA(window, name, sizeof name);
                return ProcessOfWindow(window) == ::GetCurrentProcessId() && std::string(name) == "#32768";
            });
            return StateSeen{menu != nullptr, "no menu window"};
        });
        // Only the menu's appearance decides the result. The outcome of the wait for painting is
        // dropped, so a menu that is slow to paint is still returned and `failure` stays empty.
        if (menu)
            WaitForState("the menu painted", 3000, [&] { return Painted(menu); });
        return menu;
    }
    int Count(const std::vector<int>& types, int type) { return static_cast<int>(std::count(types.begin(), types.end(), type)); }
    std::vector<std::string> Rows(CDlgRoom* room)
    {
        // Reads the first column from the top row down, so the result shows the order on the
        // screen and not the order in which the server sent the users.
        CUserListCtrl& list = room->GetRoomChatPanel()->MemberList();
        std::vector<std::string> rows;
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows.push_back(list.GetItemText(row, 0));
        return rows;
    }
};

TEST_F(MainWindowRooms, EnteringOpensATabAndListsTheUsersOwnFirst)
{
    const int me = 5101;
    RoomScript script;
    // The own user is sent second of three. Its place at the top of the list must therefore come
    // from the lobby's ordering; the other two change places as well, from 张三, 李四 to 李四, 张三.
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 3,
                                 {{5102, "张三", 500, 1, 0, 900}, {me, "我", 1000, 2}, {5103, "李四", 800, 3, 1, 20}}));
    LogIn(me, script);
    // The open returns as soon as the room has its tab, before the server's reply is handled. Tab,
    // caption and window can be checked at once, but the users only after pumping.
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
    // One unbroken piece of the request is searched for, so the order of the fields counts as much
    // as their values. Version and site are those SetUp put into the hall record.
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
    // The user clicks the tab with the mouse.
    auto click = [&](int index) {
        // A failed ASSERT leaves only this lambda and the test goes on. The result of the pumping
        // is not checked here either, since the caller compares CurrentTab() right after the click
        // and reports a tab that did not change.
        ASSERT_TRUE(ClickAt(TabPoint(index)));
        const int id = m_main->RoomTabs().GetItem(index)->m_nId;
        PumpUntil([&] { return CurrentTab() == id; });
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

TEST_F(MainWindowRooms, ARoomsFindSeatDialogShowsOnlyWithItsTab)
{
    const int me = 5191;
    LogIn(me, OwnUserOnly(me));
    ASSERT_TRUE(m_main->OpenRoom(&Room(391), nullptr));
    ASSERT_TRUE(m_main->OpenRoom(&Room(392), nullptr));
    std::vector<HWND> dialogs;
    for (int id : {391, 392}) {
        CDlgRoom* room = m_main->FindRoom(id);
        // The find-seat dialog is opened only once the server's list has brought the own user.
        // Both rooms are open by then, so at least one of the dialogs is made by a room whose tab
        // is not the selected one.
        ASSERT_TRUE(PumpUntil([&] { return room->GetOwnUser() != nullptr; }));
        room->OpenFindSeat();
        ASSERT_TRUE(room->GetFindSeat());
        dialogs.push_back(room->GetFindSeat()->m_hWnd);
    }
    // The handles are kept from the creation, so visibility can be asked whichever tab is
    // selected. The "!= 0" turns BOOL into bool, which the braces would otherwise reject as a
    // narrowing conversion.
    auto shown = [&] { return std::vector<bool>{::IsWindowVisible(dialogs[0]) != 0, ::IsWindowVisible(dialogs[1]) != 0}; };
    m_main->SelectRoomTab(391);
    EXPECT_EQ((std::vector<bool>{true, false}), shown());
    m_main->SelectRoomTab(0);
    EXPECT_EQ((std::vector<bool>{false, false}), shown());
    m_main->SelectRoomTab(392);
    EXPECT_EQ((std::vector<bool>{false, true}), shown());
}

// The test portal's table game lies beside the lobby's folder, its program
// the stand-in game client, which records what it gets; the registry names
// both programs. Returns the game's folder.
std::string RegisterStandGame()
{
    std::string lobby = GetAppFolder();
    // The folder ends with a backslash, which has to go before the last part can be cut off:
    // "C:\x\lobby\" becomes "C:\x\lobby", then "C:\x", and the game's folder is "C:\x\standgame\".
    lobby.pop_back();
    const std::string game = lobby.substr(0, lobby.rfind('\\')) + "\\standgame\\";
    // ASSERT needs a function that returns nothing, which this lambda is and the function around
    // it is not. The process must be allowed to write under HKEY_LOCAL_MACHINE. The stored size
    // counts the closing null, as REG_SZ requires.
    auto setText = [](const char* component, const char* name, const std::string& text) {
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_LOCAL_MACHINE,
                                                   (std::string("SOFTWARE\\Corvantis\\LumoGame\\") + component).c_str(),
                                                   0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
        ::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1));
        ::RegCloseKey(key);
    };
    setText("vidudezo", "EXEPATH", GetAppFolder() + "LumoGame.exe");
    setText("standgame", "EXEPATH", game + "standgame.exe");
    return game;
}

TEST_F(MainWindowRooms, ARoomWhoseGameRunsStaysOpenAndTheBossKeyHidesTheGame)
{
    const int me = 5195;
    const std::string game = RegisterStandGame();
    CGameRegistry record("standgame", 0);
    ASSERT_TRUE(record.IsInstalled()) << "the build writes " << game;
    ::DeleteFileA((game + "standgame.record").c_str());
    // The unnamed stream closes at the end of this statement, so the whole script is on disk
    // before the room starts the game. The record of an earlier run was deleted above, otherwise
    // its "exit 0" would end the wait below too early.
    std::ofstream(game + "standgame.script") << "wait 908\nwait 911\nexit 0\n";

    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}}));
    // Nothing in the test starts the game directly. The room gets the user list, then the tables,
    // then the own user's seat, and the game's connection follows from these; the seat refers to a
    // user and a table that have to be known first.
    auto tables = std::make_unique<CPackage>(RPK_TABLE_LIST, 1024);
    tables->WriteInt(0).WriteShort(1).WriteByte(0).WriteInt(0);
    script.Send(*tables);
    auto seated = std::make_unique<CPackage>(RPK_USER_SEATED, 1024);
    seated->WriteInt(me).WriteShort(1).WriteShort(0).WriteByte(0).WriteInt(0).WriteByte(0);
    script.Send(*seated);
    LogIn(me, script);
    stRoomInfo& info = Room(395, ROOM_TABLES);
    SetRoomText(info.szGameKey, "standgame");
    ASSERT_TRUE(m_main->OpenRoom(&info, &record));
    CDlgRoom* room = m_main->FindRoom(395);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return room->GetGameSocket() != nullptr; }, 15000)) << "the game connects";

    // The refused close comes before the boss key because the game's script waits for 908 first
    // and for 911 after it. The refusal has to leave the tab in place as well as show the message.
    EXPECT_FALSE(m_main->CloseRoom(395, FALSE));
    EXPECT_EQ(std::vector<std::string>{"您在本房间打开了游戏,请先关闭游戏,再退出房间"}, messages.Texts());
    EXPECT_EQ(std::vector<int>{395}, RoomTabs());
    m_main->SendBossKeyToRooms();
    std::string recorded;
    // The game writes the file while the test pumps, so it is opened and read anew on each pass; a
    // file not there yet gives an empty text and another pass. "exit 0" is the script's last step,
    // so both messages have been received once it appears.
    ASSERT_TRUE(PumpUntil([&] {
        std::ifstream file(game + "standgame.record");
        recorded.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        return recorded.find("exit 0") != std::string::npos;
    }, 15000)) << recorded;
    EXPECT_NE(std::string::npos, recorded.find("recv 908 ")) << "the refused close brings the game forward";
    EXPECT_NE(std::string::npos, recorded.find("recv 911 ")) << "the boss key hides it";
}

TEST_F(MainWindowRooms, SevenRoomsAtMostAndAnOpenRoomOnlyGetsItsTabSelected)
{
    const int me = 5111;
    LogIn(me, OwnUserOnly(me));
    for (int id = 311; id < 318; ++id)
        ASSERT_TRUE(m_main->OpenRoom(&Room(id), nullptr)) << id;
    // All seven entries must have reached the server before the refusals are tried. The count of 7
    // is then a firm base against which a further entry would show.
    ASSERT_TRUE(PumpUntil([&] { return Count(ReceivedTypes(me), RPK_ENTER_ROOM) == 7; }));

    EXPECT_FALSE(m_main->OpenRoom(&Room(318), nullptr));
    EXPECT_EQ(std::vector<std::string>{"您最多只能打开7个房间."}, messages.Texts());
    EXPECT_EQ("#102", messages.boxes.at(0).strCaption);
    EXPECT_EQ(7u, RoomTabs().size());

    // FALSE here means that no new room was opened, not that something failed: room 313 is already
    // open and only its tab is selected.
    EXPECT_FALSE(m_main->OpenRoom(&Room(313), nullptr));
    EXPECT_EQ(313, CurrentTab());
    // An entry that should not happen cannot be waited for, so a wrong second one gets 300 ms to
    // arrive before the count is compared.
    PumpFor(300);
    EXPECT_EQ(7, Count(ReceivedTypes(me), RPK_ENTER_ROOM)) << "no second entry";

    // The limit counts open rooms, so one close makes room for 318. Its tab goes to the end and
    // does not take the gap 313 left.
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
    // The message is posted and handled only while pumping. Its parameter is the tab's id, not its
    // index: 0 names the hall, and 321 below names the room. Two tabs must remain, the hall's and
    // the room's.
    PumpFor(100);
    EXPECT_EQ(2, m_main->RoomTabs().GetItemCount());

    m_main->PostMessage(WM_TAB_DBLCLK, 321, 0);
    ASSERT_TRUE(PumpUntil([&] { return m_main->RoomTabs().GetItemCount() == 1; }));
    EXPECT_FALSE(m_main->FindRoom(321));
    EXPECT_EQ(0, CurrentTab());
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(*m_main, IDC_SPLITTER))) << "the pane is back";
    ASSERT_TRUE(PumpUntil([&] { return ReceivedTypes(me).size() >= 2; }));
    // Once the entry and the leave have arrived, a little more time lets a second leave come in.
    // The comparison of the whole list then proves there was exactly one.
    PumpFor(200);
    EXPECT_EQ((std::vector<int>{RPK_ENTER_ROOM, RPK_LEAVE_ROOM}), ReceivedTypes(me));
    EXPECT_TRUE(messages.boxes.empty());
}

// The user right-clicks a room's tab, chooses "关闭" in its menu, and
// double-clicks the other's: both rooms close, the hall's tab is shown.
TEST_F(MainWindowRooms, ARoomTabsMenuAndDoubleClickCloseItWithTheMouse)
{
    const int me = 5122;
    LogIn(me, OwnUserOnly(me));
    ASSERT_TRUE(m_main->OpenRoom(&Room(322), nullptr));
    ASSERT_TRUE(m_main->OpenRoom(&Room(323), nullptr));
    ASSERT_TRUE(PumpUntil([&] { return m_main->FindRoom(323)->GetUserCount() == 1; }));
    PumpFor(200);

    // The menu runs its own loop on this thread: another thread looks at
    // it and clicks its item.
    UINT menuItem = 0;
    std::string menuFailure = "no menu";
    // The thread writes menuItem and menuFailure without a lock; the test reads them only after
    // join(), which orders the accesses. It must be running before the right click, because the
    // click's menu then holds the test's own thread.
    std::thread hand([&] {
        HWND menu = ShownMenu("the tab's menu", menuFailure);
        if (!menu)
            return;
        WindowPicture(menu).Save("lobby-room-tab-menu.bmp");
        HMENU items = reinterpret_cast<HMENU>(::SendMessageA(menu, MN_GETHMENU, 0, 0));
        menuItem = ::GetMenuItemID(items, 0);  // drawn by the menu itself: no text to read
        RECT item = {};
        // The item's rectangle comes in screen coordinates, as ClickAt needs it. If Windows does
        // not give one, the middle of the whole menu window is clicked instead.
        if (!::GetMenuItemRect(nullptr, items, 0, &item))
            ::GetWindowRect(menu, &item);
        if (!ClickAt({(item.left + item.right) / 2, (item.top + item.bottom) / 2}))
            menuFailure = "the click was refused";
    });
    // Index 2 is room 323, after the hall and room 322. The menu's loop runs inside the pumping,
    // which ends when two tabs are left: the hall's and that of 322.
    ASSERT_TRUE(ClickAt(TabPoint(2), MouseButton::kRight));
    PumpUntil([&] { return m_main->RoomTabs().GetItemCount() == 2; });
    hand.join();
    EXPECT_EQ("", menuFailure);
    EXPECT_EQ(static_cast<UINT>(ID_CLOSE_ROOM_TAB), menuItem) << "关闭";
    EXPECT_EQ(std::vector<int>{322}, RoomTabs());

    ASSERT_TRUE(ClickAt(TabPoint(1), MouseButton::kLeft, 2));
    ASSERT_TRUE(PumpUntil([&] { return m_main->RoomTabs().GetItemCount() == 1; }));
    EXPECT_FALSE(m_main->FindRoom(322));
    EXPECT_EQ(0, CurrentTab());
}

// The user clicks the chat bar's phrase button: the menu of the phrases
// the program ships with comes up, the way into "短语设置......" first.
TEST_F(MainWindowRooms, ThePhraseButtonOpensTheShippedPhrasesUnderAClick)
{
    const int me = 5124;
    LogIn(me, OwnUserOnly(me));
    ASSERT_TRUE(m_main->OpenRoom(&Room(324), nullptr));
    CDlgRoom* room = m_main->FindRoom(324);
    ASSERT_TRUE(PumpUntil([&] { return room->GetUserCount() == 1; }));
    PumpFor(200);

    // The menu runs its own loop on this thread: another thread looks at
    // it and closes it with a click beside it.
    int itemCount = 0;
    UINT firstItem = 0;
    std::string menuFailure = "no menu";
    std::atomic<bool> handDone = false;
    std::thread hand([&] {
        // The destructor sets the flag on each way out of the thread, also when no menu came.
        // Without it an early return would leave the test pumping for ever below.
        struct Done
        {
            std::atomic<bool>& done;
            ~Done() { done = true; }
        } done{handDone};
        HWND menu = ShownMenu("the phrase menu", menuFailure);
        if (!menu)
            return;
        WindowPicture(menu).Save("lobby-phrase-menu.bmp");
        HMENU items = reinterpret_cast<HMENU>(::SendMessageA(menu, MN_GETHMENU, 0, 0));
        itemCount = ::GetMenuItemCount(items);
        firstItem = ::GetMenuItemID(items, 0);
        RECT beside = {};
        ::GetWindowRect(*m_main, &beside);
        // The point lies 8 pixels inside the main window's top left corner. A click outside an
        // open menu dismisses it, which ends the menu's loop and chooses no command.
        if (!ClickAt({beside.left + 8, beside.top + 8}))
            menuFailure = "the click was refused";
    });
    // ClickControl returns an empty text on success. The text is kept and checked only after the
    // join, because leaving the test here would destroy a thread object that is still joinable,
    // which ends the whole process.
    const std::string clicked = ClickControl(::GetDlgItem(room->GetChatInputBarWindow(), IDC_CHAT_PHRASES));
    // The menu's loop runs inside what is handed out here.
    while (!handDone)
        PumpFor(50);
    hand.join();
    ASSERT_EQ("", clicked);
    EXPECT_EQ("", menuFailure);
    EXPECT_EQ(5, itemCount);
    EXPECT_EQ(static_cast<UINT>(kPhraseSettingsCommand), firstItem) << "短语设置......";
}

// The room's user list heads its columns with the skin's header: the
// header picture behind light headings, none of the list's white and no
// black text.
TEST_F(MainWindowRooms, TheUserListsHeaderIsSkinned)
{
    const int me = 5125;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{5126, "张三", 500, 1, 0, 900}, {me, "我", 1000, 2}}));
    LogIn(me, script);
    // The window is restored first and then given a fixed size, so the header is laid out and
    // pictured at the same window size on each run.
    m_main->SendMessage(WM_COMMAND, IDC_RESTORE);
    ::SetWindowPos(*m_main, nullptr, 0, 0, 1024, 768, SWP_NOZORDER);
    ASSERT_TRUE(m_main->OpenRoom(&Room(325), nullptr));
    CDlgRoom* room = m_main->FindRoom(325);
    ASSERT_TRUE(PumpUntil([&] { return room->GetUserCount() == 2; }));
    HWND header = ListView_GetHeader(room->GetRoomChatPanel()->MemberList());
    ASSERT_TRUE(header);
    PumpUntil([&] { return Painted(*m_main).reached; });
    const WindowPicture picture(header);
    picture.Save("lobby-room-user-list-header.bmp");
    // Each comparison adds 0 or 1. The limits below are under a twentieth of the pixels for white
    // and under a fiftieth for black, written as products to stay in whole numbers. Of 12000
    // pixels, 599 white ones pass and 600 fail; 239 black ones pass and 240 fail.
    int white = 0, black = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const COLORREF pixel = picture.Pixel(x, y);
            white += pixel == RGB(255, 255, 255);
            black += pixel == RGB(0, 0, 0);
        }
    }
    const int all = picture.Width() * picture.Height();
    ASSERT_GT(all, 0);
    EXPECT_LT(white * 20, all) << white << " white pixels of " << all;
    EXPECT_LT(black * 50, all) << black << " black pixels of " << all;

    // The user's click on a heading sorts by it and marks it with the arrow
    // (a grey edge and a white one).
    RECT column = {};
    Header_GetItemRect(header, 2, &column);
    ASSERT_TRUE(ClickAt(ScreenPointOf(header, {(column.left + column.right) / 2, (column.top + column.bottom) / 2})));
    // The header repaints some time after the click, so each pass takes a new picture and looks
    // only inside the clicked column. The grey edge is what tells the arrow here, since white also
    // occurs elsewhere in a header.
    const auto arrowShown = [&] {
        const WindowPicture shown(header);
        int grey = 0;
        for (int y = column.top; y < column.bottom; ++y) {
            for (int x = column.left; x < column.right; ++x)
                grey += shown.Pixel(x, y) == RGB(128, 128, 128);
        }
        return grey > 0;
    };
    EXPECT_TRUE(PumpUntil(arrowShown, 3000)) << "no sort arrow on the clicked column";
    WindowPicture(header).Save("lobby-room-user-list-header-sorted.bmp");
}

// At the smallest size the user list cuts its last columns: the arrow of a
// sort on 游戏币 shows whole inside what shows of the column.
TEST_F(MainWindowRooms, TheSortArrowShowsWholeAt760x580)
{
    constexpr int kArrowWidth = 8;
    const int me = 5127;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{5128, "张三", 500, 1, 0, 900}, {me, "我", 1000, 2}}));
    LogIn(me, script);
    m_main->SendMessage(WM_COMMAND, IDC_RESTORE);
    ::SetWindowPos(*m_main, nullptr, 0, 0, 760, 580, SWP_NOZORDER);
    ASSERT_TRUE(m_main->OpenRoom(&Room(326), nullptr));
    CDlgRoom* room = m_main->FindRoom(326);
    ASSERT_TRUE(PumpUntil([&] { return room->GetUserCount() == 2; }));
    HWND header = ListView_GetHeader(room->GetRoomChatPanel()->MemberList());
    ASSERT_TRUE(header);
    PumpUntil([&] { return Painted(*m_main).reached; });
    int coins = -1;
    // The column is looked up by its heading, so the test does not depend on its position. When no
    // heading matches, `coins` stays -1 and the ASSERT below stops the test before the number is
    // used as an index.
    for (int i = 0; i < Header_GetItemCount(header); ++i) {
        char text[64] = {};
        HDITEMA item = {};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        if (::SendMessageA(header, HDM_GETITEMA, i, reinterpret_cast<LPARAM>(&item)) && std::string(text) == "游戏币")
            coins = i;
    }
    ASSERT_GE(coins, 0) << "no 游戏币 column";
    RECT column = {}, client = {};
    Header_GetItemRect(header, coins, &column);
    ::GetClientRect(header, &client);
    // Only the visible part counts. A column from 430 to 520 in a header 480 wide becomes 430 to
    // 480 and is clicked at 455. A column that begins beyond the edge ends up with right not above
    // left, and the next check stops the test.
    column.right = std::min(column.right, client.right);
    ASSERT_GT(column.right, column.left) << "the column does not show";
    ASSERT_TRUE(ClickAt(ScreenPointOf(header, {(column.left + column.right) / 2, (column.top + column.bottom) / 2})));
    // The arrow's grey and white edges span its width, or it does not show
    // at all.
    int leftmost = column.right, rightmost = -1;
    // The starting values lie outside what can be found, so the first coloured pixel replaces
    // both, and rightmost stays -1 as long as nothing is drawn. The extremes carry over from one
    // pass to the next.
    const auto arrowDrawn = [&] {
        const WindowPicture shown(header);
        for (int y = column.top; y < column.bottom; ++y) {
            for (int x = column.left; x < column.right; ++x) {
                const COLORREF pixel = shown.Pixel(x, y);
                if (pixel == RGB(128, 128, 128) || pixel == RGB(255, 255, 255)) {
                    leftmost = std::min(leftmost, x);
                    rightmost = std::max(rightmost, x);
                }
            }
        }
        return rightmost >= 0;
    };
    PumpUntil(arrowDrawn, 3000);
    WindowPicture(header).Save("lobby-room-user-list-header-760x580.bmp");
    // No arrow at all is accepted; a part of one is not. Pixels from 452 to 459 span 459 - 452 + 1
    // = 8 and pass. With the visible edge at 480 the arrow may reach 478 at most, which leaves the
    // last pixel column free.
    if (rightmost >= 0) {
        EXPECT_GE(rightmost - leftmost + 1, kArrowWidth) << "the arrow is cut";
        EXPECT_LT(rightmost, column.right - 1) << "the arrow reaches the list's edge";
    }
}

TEST_F(MainWindowRooms, AFullRoomLosesItsTabBeforeTheMessage)
{
    const int me = 5131;
    RoomScript script;
    // The reply carries a negative number in place of a user list: -2 is the refusal that the
    // lobby reports as a full room.
    script.Send(CPackage(RPK_ENTER_ROOM_REPLY, 16).WriteInt(-2));
    LogIn(me, script);
    std::vector<int> tabsAtBox;
    // Runs at the moment the box would show, so it catches the tabs as the user would see them
    // behind the message. Reading them after the test's wait could not tell whether the tab went
    // before or after the box.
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

TEST_F(MainWindowRooms, ARoomWhoseConnectCannotEvenStartIsNamedLikeARefusedOne)
{
    LogIn(5151, OwnUserOnly(5151));
    // Neither is a dotted address, and neither name resolves: no socket is made.
    for (const char* host : {"999.0.0.1", "no-such-host.invalid"}) {
        SCOPED_TRACE(host);
        messages.boxes.clear();
        stRoomInfo& room = Room(351);
        std::snprintf(room.szHost, sizeof room.szHost, "%s", host);
        EXPECT_FALSE(m_main->OpenRoom(&room, nullptr));
        // The open has already returned FALSE, but the message is delivered through the message
        // queue, so it needs pumping. The boxes are cleared for each host, and exactly one message
        // is expected for each.
        PumpFor(100);
        EXPECT_EQ(std::vector<std::string>{"连接测试房间351服务器失败"}, messages.Texts());
        ASSERT_FALSE(messages.boxes.empty());
        EXPECT_EQ("#102", messages.boxes[0].strCaption);
        EXPECT_TRUE(RoomTabs().empty());
        EXPECT_FALSE(m_main->FindRoom(351));
    }
}

// The room server is named by a name whose lookup outlasts its bound (the
// gate's test seam delays it): the room's open ends within the bound while
// the main window answers what another thread sends, and its message comes
// after the open has returned, once the queued input has been handled.
TEST_F(MainWindowRooms, ARoomServerNameThatDoesNotResolveInTimeEndsTheOpenWithinTheLookupsBound)
{
    LogIn(5151, OwnUserOnly(5151));
    constexpr unsigned long kLookupMs = 500;
    g_FetchTimings.lookupMs = kLookupMs;
    // The lookup is delayed ten times longer than its bound of 500 ms. An open that ends within
    // 2000 ms, the bound plus 1500, can therefore not have waited for the lookup to finish.
    g_FetchTimings.lookupDelayMs = 5000;
    messages.boxes.clear();
    stRoomInfo& room = Room(351);
    std::snprintf(room.szHost, sizeof room.szHost, "%s", "localhost");
    std::atomic<bool> opening{true};
    std::atomic<ULONGLONG> longestAnswer{0};
    // WM_NULL does nothing, but the call returns only when the main window's thread has taken the
    // message or 5 seconds have passed. The time it took thus shows how long the window was deaf.
    // This thread alone writes longestAnswer, and the test reads it after the join.
    std::thread asker([&] {
        while (opening) {
            const ULONGLONG start = ::GetTickCount64();
            DWORD_PTR result = 0;
            ::SendMessageTimeoutA(*m_main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
            longestAnswer = std::max<ULONGLONG>(longestAnswer, ::GetTickCount64() - start);
            ::Sleep(50);
        }
    });
    const ULONGLONG start = ::GetTickCount64();
    const BOOL opened = m_main->OpenRoom(&room, nullptr);
    const ULONGLONG took = ::GetTickCount64() - start;
    opening = false;
    asker.join();
    // The texts are copied before any further pumping. This copy has to be empty and the later one
    // has to hold the message, which together show that it came after the open and not within it.
    const std::vector<std::string> inside = messages.Texts();
    PumpFor(200);
    g_FetchTimings = stFetchTimings();
    EXPECT_FALSE(opened);
    EXPECT_LT(took, kLookupMs + 1500);
    EXPECT_LT(longestAnswer, 500u) << "the main window did not answer during the lookup";
    EXPECT_TRUE(inside.empty()) << "the message came inside the open";
    EXPECT_EQ(std::vector<std::string>{"连接测试房间351服务器失败"}, messages.Texts());
    EXPECT_FALSE(m_main->FindRoom(351));
}

TEST_F(MainWindowRooms, NoAnswerClosesTheRoomWithNoRoomInformation)
{
    const int me = 5141;
    RoomScript script;
    script.Sleep(1);  // and then nothing
    LogIn(me, script);
    // The connection itself succeeds, so the open returns TRUE. The room is given up only when the
    // one-second wait set in BeforeMainWindow runs out without a reply.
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
    // The user list comes before the close, so this is the loss of a room already entered and not
    // a refused entry. The same script serves the second connection too, which is why a second
    // question follows.
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}})).Sleep(200).Close();
    LogIn(me, script);
    messages.answer = [&](const stShownBox&) {
        // Yes once; the room is gone while the question shows.
        EXPECT_TRUE(RoomTabs().empty());
        // The box is already in the list when this runs, so a size of 1 means the first question.
        // The second gets "No"; a further "Yes" would enter and lose the room again without end.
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

// A table room whose server sets a stake unit after the users are listed,
// entered again through the lost connection's "是": its member list shows
// the columns of the first entry (等级, not 财富等级), as a room entered
// from the game tree again would.
TEST_F(MainWindowRooms, ARoomEnteredAgainShowsTheColumnsOfItsFirstEntry)
{
    const int me = 5154;
    const std::vector<stWireUser> users{{me, "我", 1000, 2}, {5155, "张三", 500, 5}};
    auto options = std::make_unique<CPackage>(RPK_ROOM_OPTIONS, 1024);
    // The stake unit is the 100, which the test later sees as GetWealthBase() == 100. That value
    // tells it the options have been handled, so the columns are read after the change and not
    // before it.
    options->WriteByte(0).WriteInt(100).WriteInt(0).WriteInt(0).WriteInt(180);
    RoomScript closing;
    closing.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, users)).Send(*UserListPackage(RPK_USER_LIST, 2, users));
    closing.Send(*options).Sleep(1000).Close();
    LogIn(me, closing);
    messages.answer = [&](const stShownBox&) {
        if (messages.boxes.size() > 1)
            return IDNO;
        // The new script is written before "Yes" is returned, since the next entry follows from
        // that answer. Unlike the first script it has no Close, so the second room stays open for
        // the comparison.
        RoomScript staying;
        staying.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, users)).Send(*UserListPackage(RPK_USER_LIST, 2, users));
        staying.Send(*options);
        staying.WriteFor(me);
        return IDYES;
    };
    // The columns the list shows: those of some width.
    auto shownColumns = [](CDlgRoom* room) {
        // A hidden column is kept in the list with width 0, so the result holds the indexes of the
        // visible ones. Two such lists are equal only when the same columns show.
        CUserListCtrl& list = room->GetRoomChatPanel()->MemberList();
        std::vector<int> shown;
        for (int column = 0; column < list.GetColumnCount(); ++column) {
            if (ListView_GetColumnWidth(list, column) > 0)
                shown.push_back(column);
        }
        return shown;
    };
    RegisterStandGame();
    CGameRegistry record("standgame", 0);
    stRoomInfo& info = Room(353, ROOM_TABLES);
    SetRoomText(info.szGameKey, "standgame");
    ASSERT_TRUE(m_main->OpenRoom(&info, &record));
    std::vector<int> first;
    ASSERT_TRUE(PumpUntil([&] {
        // The room is looked up anew on each pass, because it is gone once the connection is lost.
        // While no question has come, each pass with users and stake unit in place stores the
        // columns, so the last state before the loss is kept.
        CDlgRoom* room = m_main->FindRoom(353);
        if (messages.boxes.empty() && room && room->GetUserCount() == 2 && room->GetWealthBase() == 100)
            first = shownColumns(room);
        return messages.boxes.size() == 1;
    }, 15000));
    ASSERT_TRUE(PumpUntil([&] {
        CDlgRoom* room = m_main->FindRoom(353);
        return room && room->GetUserCount() == 2 && room->GetWealthBase() == 100;
    }, 15000)) << "entered again";
    PumpFor(300);
    // An empty list means the first room was never seen complete. Without this check the
    // comparison at the end would have nothing to stand on.
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first.end(), std::find(first.begin(), first.end(), 2)) << "the first entry shows 等级";
    EXPECT_EQ(first, shownColumns(m_main->FindRoom(353)));
}

// The user answers "是" on the lost connection's question with the mouse:
// the room entered again lists its users with their head pictures, as the
// first time (the faces are the lobby's, not the closed room's list's).
TEST_F(MainWindowRooms, ARoomEnteredAgainShowsTheHeadPictures)
{
    const int me = 5152;
    const std::vector<stWireUser> users{{me, "我", 1000, 2}, {5153, "张三", 500, 5}};
    RoomScript closing;
    closing.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, users)).Send(*UserListPackage(RPK_USER_LIST, 2, users));
    closing.Sleep(1000).Close();
    LogIn(me, closing);
    // The question on the screen, in the lobby's own skinned box.
    messages.answer = [&](const stShownBox& box) -> INT_PTR {
        if (messages.boxes.size() > 1)
            return IDNO;
        CDlgMsgBox shown("", box.strText, box.strCaption.c_str(), *m_main, box.nType, 0);
        return shown.DoModal();
    };
    const std::string lost = "    您与“测试房间352”房间的连接\n已断开, 请重新进入房间.";
    // The count is 0 both for an empty image list and for one that no longer exists, so a list
    // left with a destroyed set of faces is noticed too.
    auto facesShown = [](CDlgRoom* room) {
        CUserListCtrl& list = room->GetRoomChatPanel()->MemberList();
        return ::ImageList_GetImageCount(ListView_GetImageList(list, LVSIL_SMALL)) > 0;
    };

    // The question's loop runs on this thread: another one answers it.
    std::string failure;
    std::atomic<bool> answered = false;
    std::thread hand([&] {
        HWND box = nullptr;
        failure += WaitForState("the question", 15000, [&] {
            // The box is recognised by the text of its message control. Windows without such a
            // control give no matching text, so other windows of the process are passed over.
            box = FindVisibleWindow([&](HWND window) {
                return ProcessOfWindow(window) == ::GetCurrentProcessId() &&
                       WindowCaption(::GetDlgItem(window, IDC_MSGBOX_TEXT)) == lost;
            });
            return StateSeen{box != nullptr, "not shown"};
        });
        if (box) {
            WaitForState("the question painted", 5000, [&] { return Painted(box); });
            // Written before the click on "Yes", because the room connects again as soon as the
            // question is answered; written later, the second entry could still get the script
            // that closes.
            RoomScript staying;  // the next connection stays
            staying.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, users));
            staying.Send(*UserListPackage(RPK_USER_LIST, 2, users));
            staying.WriteFor(me);
            failure += ClickControl(::GetDlgItem(box, IDYES));
            const std::string closed = WaitForState("the question answered", 5000, [&] {
                return StateSeen{!::IsWindow(box) || !::IsWindowVisible(box), "still shown"};
            });
            failure += closed;
            if (!closed.empty())
                ::PostMessageA(box, WM_COMMAND, IDNO, 0);  // so that the test goes on to report
        }
        // Set on both ways through the thread, with or without a box. The second wait needs it
        // because the first room also has two users and would otherwise pass for the room entered
        // again.
        answered = true;
    });
    bool firstFaces = false;
    ASSERT_TRUE(m_main->OpenRoom(&Room(352), nullptr));
    const bool entered = PumpUntil([&] {
        CDlgRoom* room = m_main->FindRoom(352);
        if (room && room->GetUserCount() == 2)
            firstFaces = facesShown(room);
        return room && room->GetUserCount() == 2;
    });
    const bool enteredAgain = PumpUntil([&] {
        CDlgRoom* room = m_main->FindRoom(352);
        return answered && room && room->GetUserCount() == 2;
    }, 20000);
    // The thread is joined before the first ASSERT after its start that depends on the waits.
    // Until then the results are only kept in variables, and `failure` is read after the thread
    // has stopped writing it.
    hand.join();
    ASSERT_TRUE(entered);
    EXPECT_TRUE(firstFaces) << "the first entry shows the faces";
    ASSERT_EQ("", failure);
    ASSERT_TRUE(enteredAgain);
    CDlgRoom* again = m_main->FindRoom(352);
    CUserListCtrl& list = again->GetRoomChatPanel()->MemberList();
    PumpUntil([&] { return Painted(list).reached; });
    WindowPicture(list).Save("lobby-room-entered-again.bmp");
    EXPECT_TRUE(facesShown(again)) << "the rows have no head pictures";
    // The own row shows its picture: not the list's white alone.
    RECT icon = {};
    ASSERT_TRUE(ListView_GetItemRect(list, 0, &icon, LVIR_ICON));
    const WindowPicture picture(list);
    // The icon's rectangle counts from the list's client area, the picture from its own corner.
    // The area's left and top make up the difference, so each pixel is taken at area.left + x and
    // area.top + y.
    const RECT area = WindowPicture::AreaOf(list, list);
    int inked = 0;
    for (int y = icon.top; y < icon.bottom; ++y) {
        for (int x = icon.left; x < icon.right; ++x)
            inked += picture.Pixel(area.left + x, area.top + y) != RGB(255, 255, 255);
    }
    EXPECT_GT(inked, 0) << "the own row's head picture is blank";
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
    // The notice travels as a package of the same type as the one tried on the hall's tab. A count
    // of exactly 1 therefore also shows that the earlier one was dropped and not kept for the next
    // room.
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
    // Opening room 372 made its tab the current one, so 371 is selected again. The picture then
    // shows the room with the users and chat lines, with a second room's tab beside it.
    ASSERT_TRUE(m_main->SelectRoomTab(371));
    CDlgRoom* room = m_main->FindRoom(371);
    ASSERT_TRUE(PumpUntil([&] { return room->GetUserCount() == 3; }));
    // The chat lines and the notice follow the user list in the script, so the count of three
    // users does not mean they have been drawn. The extra time lets them arrive before the picture
    // is saved.
    PumpFor(600);
    WindowPicture(*m_main).Save("lobby-main-room-open.bmp");
}

// The game tree rebuilds its records on every change of category or of
// the favourites: an open room keeps what it was opened with.
TEST_F(MainWindowRooms, AnOpenRoomKeepsItsRecordWhenTheTreesRecordGoes)
{
    const int me = 5191;
    LogIn(me, OwnUserOnly(me));
    stRoomInfo& record = Room(391);
    record.nBaseMoney = 500;
    ASSERT_TRUE(m_main->OpenRoom(&record, nullptr));
    // The record is first changed and then removed, so a room that still read it would show 7 or
    // touch freed memory. After the erase the reference `record` must not be used any more.
    record.nBaseMoney = 7;
    rooms.erase(391);
    const IRoomPanelOwner& room = *m_main->FindRoom(391);
    EXPECT_EQ(500, room.GetWealthBase());
}

// A chat room's game settings, opened for a room whose program is missing.
TEST_F(MainWindowRooms, GameSettingsOfAChatRoomOpenOverTheRoom)
{
    stRoomInfo& room = Room(391, ROOM_CHAT);
    SetRoomText(room.szGameKey, "nosuchgame");
    CGameRegistry game("nosuchgame", 0);
    bool shown = false;
    // Arranged before the dialog opens, because OpenGameSettings does not return until the dialog
    // is closed. The caption carries the room's name, which ties the dialog to room 391.
    ClickWhenShown("游戏设置 - 测试房间391", IDCANCEL, &shown);
    EXPECT_FALSE(m_main->OpenGameSettings(*m_main, &room, &game, nullptr)) << "cancelled";
    EXPECT_TRUE(shown);
    // Without a room the call returns FALSE at once; no click is arranged for a dialog here, so
    // one that opened would hold the test.
    EXPECT_FALSE(m_main->OpenGameSettings(*m_main, nullptr, &game, nullptr));
}

// The voice values the dialog stores on a slider's release go on to the
// room that asked for the dialog.
TEST_F(MainWindowRooms, GameSettingsPassTheVoiceValuesToTheRoom)
{
    // Stands for the room and writes down each call in order with its panel number, so one
    // comparison checks which values were passed on, how often and in what order.
    struct CVoiceRoom : IGameSettingRoom
    {
        void ApplyVoiceVolume(int panel) override { calls.push_back("volume " + std::to_string(panel)); }
        void ApplyVoiceSensitivity(int panel) override { calls.push_back("sensitivity " + std::to_string(panel)); }
        std::vector<std::string> calls;
    } voice;
    stRoomInfo& room = Room(392, ROOM_CHAT);
    SetRoomText(room.szGameKey, "nosuchgame");
    CGameRegistry game("nosuchgame", 0);
    bool shown = false;
    // Both sliders released, then Cancel, from inside the dialog's loop.
    int looks = 200;
    // The function plans itself again until the dialog is found: 200 looks, 30 ms apart, come to
    // about 6 seconds. It captures itself and the counter by reference, so both have to live as
    // long as a look may still be waiting.
    std::function<void()> look = [&] {
        HWND dialog = ::FindWindowA(nullptr, "游戏设置 - 测试房间392");
        if (!dialog) {
            if (--looks > 0)
                RunLater(30, look);
            return;
        }
        shown = true;
        // NM_RELEASEDCAPTURE is what a slider sends its parent when the mouse lets go. SendMessage
        // returns only after the dialog has handled it, so both values have gone to the room
        // before Cancel is clicked, in the order of these ids.
        for (int id : {IDC_SETTING_OUT_VOLUME, IDC_SETTING_SENSITIVITY}) {
            NMHDR header = {::GetDlgItem(dialog, id), static_cast<UINT_PTR>(id), NM_RELEASEDCAPTURE};
            ::SendMessageA(dialog, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
        }
        ::SendMessageA(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    };
    RunLater(30, look);
    EXPECT_FALSE(m_main->OpenGameSettings(*m_main, &room, &game, &voice));
    EXPECT_TRUE(shown);
    // The dialog was cancelled, yet both calls arrived: the values are passed on at the slider's
    // release and do not wait for the dialog to be confirmed.
    EXPECT_EQ((std::vector<std::string>{"volume -1", "sensitivity -1"}), voice.calls);
}

}  // namespace
