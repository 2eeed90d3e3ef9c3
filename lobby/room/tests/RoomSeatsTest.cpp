// Taking seats in a table room against the test portal's room server: the
// clicks, the find-seat dialog, the joins and a game that is not ready.
#include "RoomTablesFixture.h"

#include "room/window/DlgFindSeat.h"
#include "ui/skin/UiResource.h"

namespace {

// The table view's clock for the click interval, moved by the test.
DWORD g_clickTicks = 0;
DWORD ClickTicks() { return g_clickTicks; }

class RoomSeats : public RoomTables
{
protected:
    struct stSeat
    {
        int32_t user;
        int16_t table, seat;
        int32_t state;
    };
    // The room with six tables, its users seated by the script's 13s, once
    // the marker line shows.
    CDlgRoom* EnterSeated(int me, const std::vector<stWireUser>& users, const std::vector<stSeat>& seats,
                          int32_t ownState = USER_IDLE)
    {
        RoomScript script;
        script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, static_cast<int32_t>(users.size()), users));
        script.Send(*TableList(6, {}));
        for (const stSeat& seat : seats) {
            script.Send(*Seated(seat.user, seat.table, seat.seat, 0, 0));
            if (seat.state != USER_WAITING)
                script.Send(*UserState(seat.user, seat.state));
        }
        if (ownState != USER_IDLE)
            script.Send(*UserState(users[0].id, ownState));
        script.Send(*TextPackage(RPK_NOTICE_CHAT, "就绪"));
        CDlgRoom* room = EnterTables(me, script);
        if (room && PumpUntil([&] { return ChatShows(room, "就绪"); }))
            View(room).SetTickSource(ClickTicks);
        return room;
    }
    // A click on the seat a while after the one before.
    void ClickSeatLater(CDlgRoom* room, int table, int seat, DWORD after = 2000)
    {
        g_clickTicks += after;
        ClickSeat(room, table, seat);
    }
    HWND FindSeatWindow(CDlgRoom* room)
    {
        CDlgFindSeat* dialog = room->GetFindSeat();
        return dialog ? dialog->m_hWnd : nullptr;
    }
    // Presses a button of the find-seat dialog.
    void Press(CDlgRoom* room, int id) { Click(FindSeatWindow(room), id); }
};

}  // namespace

TEST_F(RoomSeats, ClicksAskForFreeSeatsAndWatchPlayersOnly)
{
    const int me = 4401;
    CDlgRoom* room = EnterSeated(me, {{me, "我"}, {81, "等待"}, {82, "游戏"}},
                                 {{me, 4, 1, USER_WAITING}, {81, 2, 0, USER_WAITING}, {82, 2, 1, USER_PLAYING}});
    ASSERT_TRUE(room);
    ClickSeatLater(room, 3, 2);       // free
    ClickSeatLater(room, 3, 3, 500);  // a second release within 1 s
    ClickSeatLater(room, 4, 1);       // own seat
    ClickSeatLater(room, 2, 0);       // a waiting user's
    ClickSeatLater(room, 2, 1);       // a playing user's: watch
    ASSERT_TRUE(PumpUntil([&] { return SitRequests(me).size() >= 2; }));
    PumpFor(200);
    EXPECT_EQ((std::vector<stSitRequest>{{3, 2, "", 0}, {2, 1, "", 0}}), SitRequests(me));
}

TEST_F(RoomSeats, NothingIsAskedWhileTheGameIsNotReady)
{
    const int me = 4411;
    CDlgRoom* room = EnterSeated(me, {{me, "我"}}, {});
    ASSERT_TRUE(room);
    View(room).SetDownloadEvent(TRUE);
    ClickSeatLater(room, 1, 1);
    View(room).SetDownloadEvent(FALSE);

    // A newer version: No at the question leaves the user standing.
    m_game->SetLatestVersion(2);
    messages.answer = [](const stShownBox&) -> INT_PTR { return IDNO; };
    ClickSeatLater(room, 1, 2);
    EXPECT_EQ(std::vector<std::string>{"该游戏已有新的版本,是否升级当前版本?"}, messages.Texts());
    PumpFor(200);
    EXPECT_TRUE(SitRequests(me).empty());
}

// The server closes the room while the upgrade question of a seat click
// waits for the player: the room and its view go only after the click.
TEST_F(RoomSeats, ARoomClosedUnderASeatsQuestionGoesOnlyAfterTheClick)
{
    const int me = 4416;
    CDlgRoom* room = EnterSeated(me, {{me, "我"}}, {});
    ASSERT_TRUE(room);
    m_game->SetLatestVersion(2);
    stCloseInside close{room->m_hWnd, room->GetRoomId()};
    messages.answer = [&](const stShownBox&) -> INT_PTR {
        CloseInside(close);
        return IDNO;
    };
    ClickSeatLater(room, 1, 2);
    messages.answer = nullptr;
    EXPECT_EQ(std::vector<std::string>{"该游戏已有新的版本,是否升级当前版本?"}, messages.Texts());
    EXPECT_TRUE(close.keptInside);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(close.window); }));
    EXPECT_TRUE(SitRequests(me).empty());
}

TEST_F(RoomSeats, AGameNotInstalledIsDownloadedThenTheViewSits)
{
    const int me = 4415;
    CDlgRoom* room = EnterSeated(me, {{me, "我"}}, {});
    ASSERT_TRUE(room);
    const std::string exe = GetAppFolder() + "games\\table\\table.exe";
    ASSERT_TRUE(::DeleteFileA(exe.c_str()));
    ClickSeatLater(room, 3, 2);
    ASSERT_EQ(1u, hub->downloads.size());
    const FakeHub::stGameDownload download = hub->downloads[0];
    EXPECT_EQ("table", download.game);
    EXPECT_EQ(3, download.table);
    EXPECT_EQ(2, download.seat);
    ASSERT_NE(nullptr, download.view);
    EXPECT_EQ(View(room).m_hWnd, download.view->GetViewWindow());

    // While it runs clicks do nothing; once installed the view sits down.
    download.view->SetDownloadEvent(TRUE);
    ClickSeatLater(room, 1, 1);
    download.view->SetDownloadEvent(FALSE);
    EXPECT_EQ(1u, hub->downloads.size());
    ::CloseHandle(::CreateFileA(exe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    download.view->SitAfterDownload(download.table, download.seat);
    ASSERT_TRUE(PumpUntil([&] { return !SitRequests(me).empty(); }));
    EXPECT_EQ((std::vector<stSitRequest>{{3, 2, "", 0}}), SitRequests(me));
}

TEST_F(RoomSeats, JoinsTellWhyTheyCannotSit)
{
    const int me = 4421;
    std::vector<stWireUser> users = {{me, "我"}};
    std::vector<stSeat> seats = {{me, 0, 0, USER_WAITING}};
    for (int16_t seat = 0; seat < 4; ++seat) {
        users.push_back({4430 + seat, "满员"});
        seats.push_back({4430 + seat, 1, seat, USER_WAITING});
    }
    CDlgRoom* room = EnterSeated(me, users, seats);
    ASSERT_TRUE(room);
    CTableView& view = View(room);
    view.JoinUserTable(*room->FindUser(4431));
    ASSERT_EQ(1u, messages.boxes.size());
    EXPECT_EQ("该用户所在的游戏桌已经满员", messages.boxes[0].strText);
    EXPECT_EQ("无法加入", messages.boxes[0].strCaption);

    messages.boxes.clear();
    view.JoinInviterTable(0, "");
    view.JoinInviterTable(9, "");
    view.JoinInviterTable(1, "");
    view.SitAfterDownload(1, 2);
    EXPECT_EQ((std::vector<std::string>{"您已经在这个桌子上!", "找不到邀请人的桌子!", "这个桌子已经满了!",
                                        "初始化完毕,请重新选择桌子坐下"}),
              messages.Texts());
    PumpFor(200);
    EXPECT_TRUE(SitRequests(me).empty());
}

TEST_F(RoomSeats, TheFindSeatDialogFindsTheNextTableAndSitsThere)
{
    const int me = 4441;
    // Tables 1 and 4 have exactly one empty seat.
    std::vector<stWireUser> users = {{me, "我"}};
    std::vector<stSeat> seats;
    int32_t id = 4450;
    for (int16_t table : {1, 4})
        for (int16_t seat : {0, 1, 3}) {
            users.push_back({id, "玩家"});
            seats.push_back({id++, table, seat, USER_WAITING});
        }
    CDlgRoom* room = EnterSeated(me, users, seats);
    ASSERT_TRUE(room);
    CSkinConfig dialogs, buttons;
    ASSERT_TRUE(dialogs.LoadSkinXml(GetAppFolder() + "skin\\dlgbk.xml"));
    ASSERT_TRUE(buttons.LoadSkinXml(GetAppFolder() + "skin\\dlgbk.xml"));
    room->SetSkinConfig(&buttons);
    room->SetSkinConfig2(&dialogs);

    room->OpenFindSeat();
    HWND dialog = FindSeatWindow(room);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(::IsWindowVisible(dialog));
    EXPECT_EQ("查找座位", TextOf(dialog));
    PumpMessages(100);
    ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    WindowPicture(dialog).Save("room_find_seat.bmp");

    Press(room, IDC_FIND_SEAT_SIT);
    EXPECT_EQ(std::vector<std::string>{"请先查找位置"}, messages.Texts());
    messages.boxes.clear();

    std::vector<int> found;
    for (int search = 0; search < 3; ++search) {
        Press(room, IDC_FIND_SEAT_SEARCH);
        found.push_back(View(room).GetLastFoundTable());
    }
    EXPECT_EQ((std::vector<int>{1, 4, 1}), found) << "the next matching table, then back to the first";
    Press(room, IDC_FIND_SEAT_SIT);
    ASSERT_TRUE(PumpUntil([&] { return !SitRequests(me).empty(); }));
    EXPECT_EQ((std::vector<stSitRequest>{{1, 2, "", 0}}), SitRequests(me));

    ::CheckRadioButton(dialog, IDC_FIND_SEAT_KIND_FIRST, IDC_FIND_SEAT_KIND_FIRST + 3, IDC_FIND_SEAT_KIND_FIRST + 1);
    Press(room, IDC_FIND_SEAT_SEARCH);
    EXPECT_EQ(std::vector<std::string>{"没有找到符合要求的座位"}, messages.Texts());
    EXPECT_EQ(CDlgFindSeat::SEAT_TWO_EMPTY, room->GetFindSeat()->GetSeatKind());

    // Standing up while idle asks nothing and notes no seat.
    View(room).SetPreviousSeat(3, 3);
    EXPECT_EQ(USER_IDLE, room->StandUp());
    Press(room, IDC_FIND_SEAT_STAND);
    EXPECT_EQ(-1, View(room).GetPreviousTable());
    EXPECT_EQ(-1, View(room).GetPreviousSeat());
}

TEST_F(RoomSeats, TheFindSeatDialogHidesWithOtherTabsAndGoesWithTheRoom)
{
    const int me = 4461;
    CDlgRoom* room = EnterSeated(me, {{me, "我"}}, {});
    ASSERT_TRUE(room);
    room->OpenFindSeat();
    HWND dialog = FindSeatWindow(room);
    ASSERT_TRUE(dialog);

    // Enter hides it and keeps it; the room shows it again.
    ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(::IsWindowVisible(dialog));
    room->OpenFindSeat();
    EXPECT_EQ(dialog, FindSeatWindow(room));
    EXPECT_TRUE(::IsWindowVisible(dialog));
    // Another tab hides it (twice: every other room's tab tells it too);
    // its own tab brings it back.
    room->ShowRoomDialogs(FALSE);
    room->ShowRoomDialogs(FALSE);
    EXPECT_FALSE(::IsWindowVisible(dialog));
    room->ShowRoomDialogs(TRUE);
    EXPECT_TRUE(::IsWindowVisible(dialog));
    // One the user hid stays hidden when its tab comes back.
    ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    room->ShowRoomDialogs(FALSE);
    room->ShowRoomDialogs(TRUE);
    EXPECT_FALSE(::IsWindowVisible(dialog));
    room->OpenFindSeat();
    EXPECT_TRUE(::IsWindowVisible(dialog));

    // Quit ends it; the next open makes a new one, which the room's end takes.
    Press(room, IDC_FIND_SEAT_QUIT);
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_EQ(nullptr, room->GetFindSeat());
    room->OpenFindSeat();
    dialog = FindSeatWindow(room);
    ASSERT_TRUE(dialog);
    Click(dialog, IDC_SKIN_CLOSE);
    EXPECT_FALSE(::IsWindow(dialog));
    room->OpenFindSeat();
    dialog = FindSeatWindow(room);
    hub->CloseRoom(room->GetRoomId(), TRUE);
    PumpFor(50);
    EXPECT_FALSE(::IsWindow(dialog));
}

TEST_F(RoomSeats, APlayerCannotSitOrStandFromTheFindSeatDialog)
{
    const int me = 4471;
    CDlgRoom* room = EnterSeated(me, {{me, "我"}}, {{me, 2, 0, USER_WAITING}});
    ASSERT_TRUE(room);
    room->OpenFindSeat();
    HWND dialog = FindSeatWindow(room);
    ASSERT_TRUE(dialog);
    ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);

    // The state changes to playing: the hidden dialog stays hidden.
    room->OnUserStateNotice(me, USER_PLAYING);
    room->OpenFindSeat();
    EXPECT_FALSE(::IsWindowVisible(dialog));
    Press(room, IDC_FIND_SEAT_SIT);
    Press(room, IDC_FIND_SEAT_STAND);
    EXPECT_EQ((std::vector<std::string>{"用户正在游戏，不能离开", "用户正在游戏，不能离开"}), messages.Texts());
    EXPECT_EQ(2, View(room).GetPreviousTable()) << "the seat is noted all the same";
    EXPECT_EQ(0, View(room).GetPreviousSeat());
    PumpFor(200);
    EXPECT_TRUE(SitRequests(me).empty());
}
