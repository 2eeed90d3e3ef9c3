// Table rooms against the test portal's room server: the table view as the
// room's body, the table list with the net-speed probe and the table-join
// conditions, seats taken and left, the seat request with its stake and
// the table password.
#include "RoomTablesFixture.h"

#include <filesystem>

#include "ArrivedPackage.h"
#include "UserMenuTestSupport.h"
#include "room/core/RoomProps.h"
#include "room/dialogs/DialogsResource.h"
#include "room/table/view/TableViewResource.h"
#include "store/TableCondition.h"

// The script's waits fix the order: the room sends its first speed package, gets the server's
// answer, reports the measured speed and then sends its conditions. If one step is missing, the
// marker line never shows and the test fails.
TEST_F(RoomTables, TheTableListDrawsTablesProbesOnceThenSendsTheConditions)
{
    const int me = 4301;
    CSetting setting;
    setting.canwatch = 0;
    // Carries the personal setting over into the table condition; the 0 turns up again as the
    // watch field of the package sent.
    setting.SyncTableCondition();
    hub->pSetting = &setting;
    std::vector<stTable> tables;
    // Only table 3 is locked and only table 5 has a stake, so a mix-up of entries would show.
    for (int16_t t = 0; t < 12; ++t)
        tables.push_back({t, static_cast<uint8_t>(t == 3), t == 5 ? 300 : 0});
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}}));
    script.Send(*TableList(12, tables));
    script.Wait(RPK_NET_SPEED);
    script.Send(*NetSpeed(me, 0));
    script.Wait(RPK_TABLE_CONDITION);
    // One table changes; then a list cut inside its third table.
    script.Send(*TableList(0, {{5, 0, 0}}));
    // The marker goes last. Once its chat line shows, the room has handled the packages sent
    // before it.
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "单桌"));
    CDlgRoom* room = EnterTables(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "单桌"); }));

    // A count of 0 with one entry changes that table alone: the number stays 12, table 3 keeps its
    // lock, and table 5 goes from 300 to 0.
    EXPECT_EQ(12, View(room).GetTableCount());
    EXPECT_EQ(1, View(room).FindTable(3)->bLocked);
    EXPECT_EQ(0, View(room).FindTable(5)->nChipValue) << "the single change";
    // The probe's clock reads 40 at the start and 80 at the answer; 80 - 40 = 40, and half of it
    // is 20.
    EXPECT_EQ(20, room->GetSession()->GetNetSpeed()) << "half of a 40 ms round trip";
    const auto speeds = ReceivedPackages(me, RPK_NET_SPEED);
    ASSERT_EQ(2u, speeds.size());
    // The 9-byte head and one 4-byte value.
    EXPECT_EQ(13u, speeds[0].size());
    // Before anything is measured the room sends -1; the second package carries the result.
    EXPECT_EQ(std::vector<int32_t>{-1}, ReadInts(speeds[0]));
    EXPECT_EQ(std::vector<int32_t>{20}, ReadInts(speeds[1]));
    const auto conditions = ReceivedPackages(me, RPK_TABLE_CONDITION);
    ASSERT_EQ(1u, conditions.size());
    CPackage condition(const_cast<uint8_t*>(conditions[0].data()));
    int32_t limits[5];
    std::string password;
    // Start values that differ from the expected 0 and 1, so a field that was not read cannot pass
    // by chance.
    int32_t watch = -2, invite = -2;
    for (int32_t& limit : limits)
        condition.ReadInt(limit);
    condition.ReadString(password).ReadInt(watch).ReadInt(invite);
    EXPECT_EQ(0, watch) << "the personal settings forbid watching";
    EXPECT_EQ(1, invite);
    const std::vector<int> types = ReceivedTypes(me);
    EXPECT_EQ(1, std::count(types.begin(), types.end(), RPK_TABLE_CONDITION));
}

// Entries that arrived whole are used, but a list that ends too early does not count as complete
// and so starts no probe.
TEST_F(RoomTables, ACutTableListKeepsTheTablesReadAndSendsNoProbe)
{
    const int me = 4311;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}}));
    // The 3 shortens the package so that it ends inside the last table's entry, in its stake.
    script.Send(*TableList(3, {{0, 1, 10}, {1, 1, 20}, {2, 1, 30}}), 3);
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "截断"));
    CDlgRoom* room = EnterTables(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "截断"); }));
    // A wrongly sent probe would need time to reach the server; without this wait the check for
    // none could pass too early.
    PumpFor(100);
    // The count stood at the head of the list, so table 2 exists, but its stake stays 0 instead of
    // 30.
    EXPECT_EQ(3, View(room).GetTableCount());
    EXPECT_EQ(20, View(room).FindTable(1)->nChipValue);
    EXPECT_EQ(0, View(room).FindTable(2)->nChipValue);
    EXPECT_TRUE(ReceivedPackages(me, RPK_NET_SPEED).empty());
}

// The first list is the true one. The two after it must be dropped whole, without touching its
// tables or starting another probe.
TEST_F(RoomTables, ALyingTableCountIsDroppedAndTheTablesStay)
{
    const int me = 4312;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}}));
    script.Send(*TableList(3, {{0, 1, 10}, {1, 1, 20}, {2, 1, 30}}));
    // 13 bytes: the header and a count that would build two billion tables.
    script.Send(*TableList(0x7FFFFFFF, {}));
    // A count above what a room shows, with its entries all there.
    std::vector<stTable> many;
    // Here count and entries agree, so only a limit on the count itself can turn the list away,
    // not a lack of data.
    for (int16_t t = 0; t < 5000; ++t)
        many.push_back({t, 0, 0});
    script.Send(*TableList(5000, many));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "谎报"));
    CDlgRoom* room = EnterTables(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "谎报"); }));
    // Neither 2147483647 nor 5000 has replaced the 3, and table 1 still has its stake of 20.
    EXPECT_EQ(3, View(room).GetTableCount());
    EXPECT_EQ(20, View(room).FindTable(1)->nChipValue);
    EXPECT_EQ(1u, ReceivedPackages(me, RPK_NET_SPEED).size()) << "only the true list is probed";
}

// Every listed table gets every seat of the layout at once: a list that
// would build more seats than a room takes is dropped like a lying count.
TEST_F(RoomTables, ATableListBeyondTheSeatsARoomBuildsIsDropped)
{
    const int me = 4313;
    std::vector<stTable> tables;
    // One table more than fits; the first list below leaves the last one out.
    for (int16_t t = 0; t < 257; ++t)
        tables.push_back({t, 0, 0});
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}}));
    // 256 tables of 256 seats: as many seats as a room builds.
    script.Send(*TableList(256, {tables.begin(), tables.end() - 1}));
    // 257 * 256 = 65792 seats, 256 above the 65536 of the list before, so one more table is
    // already too much.
    script.Send(*TableList(257, tables));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "满座"));
    // This layout has 256 seats a table. SetUp makes no program for it, which does not matter for
    // entering the room.
    CDlgRoom* room = EnterTables(me, script, "crowded");
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "满座"); }));
    // The longer list is dropped as a whole, not cut to the tables that fit.
    EXPECT_EQ(256, View(room).GetTableCount());
    EXPECT_EQ(256u, View(room).FindTable(255)->seats.size());
    EXPECT_EQ(1u, ReceivedPackages(me, RPK_NET_SPEED).size()) << "only the list within the bound is probed";
}

TEST_F(RoomTables, TheTableViewTakesTheLeftOfTheRoom)
{
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{4321, "我", 1000}}));
    CDlgRoom* room = EnterTables(4321, script);
    ASSERT_TRUE(room);
    room->MoveWindow(0, 0, 1000, 600);
    // GetWindowRect gives screen coordinates; they are mapped to the room's own, so the place of
    // the room on the screen does not matter.
    RECT view = View(room).GetWindowRect();
    ::MapWindowPoints(nullptr, *room, reinterpret_cast<POINT*>(&view), 2);
    // The view spans 7 to 660 across and 29 to 597 down in a room of 1000 by 600.
    EXPECT_EQ((std::vector<LONG>{7, 29, 7 + 653, 29 + 568}),
              (std::vector<LONG>{view.left, view.top, view.right, view.bottom}));
    RECT panel = Panel(room).GetWindowRect();
    ::MapWindowPoints(nullptr, *room, reinterpret_cast<POINT*>(&panel), 2);
    // The panel starts 10 pixels right of the view's edge at 660.
    EXPECT_EQ(670, panel.left);
}

// Each case enters with a layout the room must refuse. The message tells a file that cannot be
// read from one whose content cannot be used.
TEST_F(RoomTables, BadLayoutsOpenNoRoom)
{
    const struct {
        const char* game;
        // Goes into the room's base money; a value other than 0 makes EnterTables open a wealth
        // room.
        int32_t wealth;
        const char* message;
    } cases[] = {
        {"dotdot", 0, "初始化大厅配置文件失败"},
        {"drive", 0, "初始化大厅配置文件失败"},
        {"nohall", 0, "读取大厅配置文件失败"},
        {"changed", 100, "读取大厅配置文件失败"},
        {"overfull", 0, "读取大厅配置文件失败"},  // more seats than a table takes
    };
    int user = 4331;
    for (const auto& c : cases) {
        // Clears the box of the case before, so the comparison below proves exactly one message
        // for each case.
        messages.boxes.clear();
        RoomScript script;
        script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{user, "我", 1000}}));
        // A new user id each time keeps the scripts of the cases apart.
        EXPECT_FALSE(EnterTables(user++, script, c.game, c.wealth)) << c.game;
        EXPECT_EQ(std::vector<std::string>{c.message}, messages.Texts()) << c.game;
        // The failed room must not leave a tab behind in the lobby.
        EXPECT_TRUE(hub->tabs.empty());
    }
}

// Two users sit at different tables and one of them starts playing, then the other stands up. The
// script stops in between so that both situations can be checked.
TEST_F(RoomTables, SeatsFollowTheUsersAndTheTableTheirStates)
{
    const int me = 4341;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 3, {{me, "我", 1000}, {77, "小红", 500}, {78, "张三", 500}}));
    script.Send(*CoinBase(100, 1));
    script.Send(*TableList(6, {}));
    script.Send(*Seated(77, 4, 1, 1, 100));
    script.Send(*Seated(78, 2, 0, 0, 0));
    script.Send(*UserState(78, USER_PLAYING));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "坐下"));
    // Holds back the standing up until the test sends this marker itself. Without the wait, user
    // 77 could be gone before the seat is checked.
    script.Wait(kHiddenMarker);
    script.Send(*StoodUp(77, 4, 1));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "站起"));
    CDlgRoom* room = EnterTables(me, script, "wealth", 100);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "坐下"); }));

    CGameTable* four = View(room).FindTable(4);
    ASSERT_TRUE(four);
    // The seated package carries only the id; the name checked next comes from the user list.
    EXPECT_EQ(77, four->GetSeatUser(1));
    EXPECT_EQ("小红", four->seats[1].strName);
    EXPECT_EQ(1, four->bLocked);
    EXPECT_EQ(100, four->nChipValue);
    // Someone sitting makes the table occupied; it becomes playing only through a user's state, as
    // table 2 does below.
    EXPECT_EQ(TABLE_OCCUPIED, four->nState);
    EXPECT_EQ(TABLE_PLAYING, View(room).FindTable(2)->nState) << "63 with state 5";
    EXPECT_TRUE(room->IsPracticeRoom());
    hub->ShowWindow(SW_SHOW);
    PumpMessages(200);
    WindowPicture(*hub).Save("room_tables.bmp");

    // Lets the script go on to the package that clears the seat.
    CPackage marker(kHiddenMarker, 1024);
    ASSERT_TRUE(room->GetSession()->SendToServer(marker));
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "站起"); }));
    // The pointer taken before still serves: standing up changes the table in place and does not
    // build a new one.
    EXPECT_FALSE(four->seats[1].IsTaken()) << "47 clears the seat";
    // User 77 was the only one at the table, so it is free again.
    EXPECT_EQ(TABLE_FREE, four->nState);
}

TEST_F(RoomTables, AClickOnAFreeSeatAsksForItWithTheUnitAsStake)
{
    const int me = 4351;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}}));
    script.Send(*CoinBase(100));
    // Without entries the tables have no stake of their own, so the 100 in the request can only
    // come from the room's unit.
    script.Send(*TableList(6, {}));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "就绪"));
    script.Wait(RPK_SIT_DOWN);
    CDlgRoom* room = EnterTables(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "就绪"); }));
    ClickSeat(room, 3, 2);
    ASSERT_TRUE(PumpUntil([&] { return !SitRequests(me).empty(); }));
    EXPECT_EQ((std::vector<stSitRequest>{{3, 2, "", 100}}), SitRequests(me)) << "no stake of the table: the unit";
    EXPECT_TRUE(Saw("tip 正在发送游戏请求,请稍候.... 30"));

    // The connection breaks under the room: the request cannot go out.
    ::closesocket(room->GetServerSocket()->GetHandle());
    // Asks directly, without a click, so the failure below comes from sending and not from the
    // view.
    room->RequestSitDown(3, 3, "");
    EXPECT_EQ("连接网络失败", messages.Texts().back());
    // The waiting tip is closed as the last event; it must not stay up for a request that never
    // went out.
    EXPECT_EQ("tip closed", hub->events.back());
}

// The script asks four times for the same seat. The first prompt is plain, and the second reports
// a wrong password because the question came back after an answer. A seating in between and a
// cancelled prompt each bring the plain text back.
TEST_F(RoomTables, TheTablePasswordIsAskedAgainOnlyAfterAWrongOne)
{
    const int me = 4361;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}}));
    script.Send(*TableList(6, {}));
    script.Send(*TablePassword(4, 1));
    script.Wait(RPK_SIT_DOWN);
    script.Send(*TablePassword(4, 1));
    script.Wait(RPK_SIT_DOWN);
    // Another user sits at another table. This is what ends the retry, so the next question is a
    // first one again.
    script.Send(*Seated(me + 1, 0, 0, 0, 0));
    script.Send(*TablePassword(4, 1));
    // The third prompt is cancelled and sends nothing that could be waited for, so the script
    // pauses for a fixed time.
    script.Sleep(300);
    script.Send(*TablePassword(4, 1));
    script.Wait(RPK_SIT_DOWN);
    std::vector<std::string> prompts;
    int shown = 0;
    // A named std::function, because the answer has to register itself again for the next prompt.
    std::function<void(HWND)> answer = [&](HWND dialog) {
        prompts.push_back(TextOf(::GetDlgItem(dialog, IDC_PASSWORD_PROMPT)));
        ++shown;
        // Prompts 1, 2 and 4 are answered and 3 is cancelled, which makes three requests.
        if (shown == 3) {
            Click(dialog, IDCANCEL);
        } else {
            ::SetDlgItemTextA(dialog, IDC_PASSWORD_EDIT, "ab12");
            Click(dialog, IDOK);
        }
        // Each registration serves one window, so it is renewed after prompts 1 to 3 and not after
        // the fourth.
        if (shown < 4)
            WhenShown("输入密码", answer);
    };
    WhenShown("输入密码", answer);
    CDlgRoom* room = EnterTables(me, script);
    ASSERT_TRUE(room);
    // The limit is longer than usual because four dialogs and the script's pause have to pass.
    ASSERT_TRUE(PumpUntil([&] { return SitRequests(me).size() == 3; }, 15000));
    EXPECT_EQ((std::vector<std::string>{"请输入密码：", "密码错误，请重新输入：", "请输入密码：", "请输入密码："}),
              prompts) << "a user seated in between; Cancel sends nothing";
    // The stake is 0: neither the room nor the table has set one.
    EXPECT_EQ((std::vector<stSitRequest>(3, {4, 1, "ab12", 0})), SitRequests(me));
}

// DecideStake goes three ways here: an empty table opens the stake dialog, an occupied one asks to
// accept its stake, and some games take the unit without asking.
TEST_F(RoomTables, TheFirstAtAStakedTableChoosesTheStakeOthersAccept)
{
    const int me = 4371;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {91, "李四", 500}}));
    script.Send(*CoinBase(100));
    script.Send(*TableList(6, {{0, 0, 300}, {1, 0, 300}}));
    // Table 0 stays empty while table 1 has a player, with the same stake of 300 at both.
    script.Send(*Seated(91, 1, 0, 0, 300));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "就绪"));
    CDlgRoom* room = EnterTables(me, script, "wealth", 100);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "就绪"); }));

    // The dialogs paint from the lobby's skins.
    CSkinConfig dialogs, buttons;
    ASSERT_TRUE(dialogs.LoadSkinXml(GetAppFolder() + "skin\\dlgbk.xml"));
    ASSERT_TRUE(buttons.LoadSkinXml(GetAppFolder() + "skin\\dlgbk.xml"));
    room->SetSkinConfig(&buttons);
    room->SetSkinConfig2(&dialogs);

    // The empty table: the dialog offers 100, 200, 300; 200 is chosen.
    std::vector<std::string> choices;
    std::string title;
    // Must be registered before DecideStake, which does not return until the dialog is closed.
    WhenShown("注码设置", [&](HWND dialog) {
        title = TextOf(dialog);
        for (int i = 0; i < 3; ++i)
            choices.push_back(TextOf(::GetDlgItem(dialog, IDC_CHIP_CAPTION_FIRST + i)));
        ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        WindowPicture(dialog).Save("room_stake_dialog.bmp");
        ::CheckRadioButton(dialog, IDC_CHIP_RADIO_FIRST, IDC_CHIP_RADIO_FIRST + 5, IDC_CHIP_RADIO_FIRST + 1);
        Click(dialog, IDOK);
    });
    int32_t stake = 0;
    // The second radio button is checked, and with choices of 100, 200 and 300 that gives 200, not
    // the table's 300.
    EXPECT_TRUE(room->DecideStake(0, 2, stake));
    EXPECT_EQ((std::vector<std::string>{"100", "200", "300"}), choices);
    EXPECT_EQ(200, stake);

    // Someone sits for 300: the question, OK takes the table's stake.
    EXPECT_TRUE(room->DecideStake(1, 2, stake));
    // The 200 left in the variable by the call before is overwritten by the table's stake.
    EXPECT_EQ(300, stake);
    ASSERT_FALSE(messages.boxes.empty());
    EXPECT_EQ("本桌设置“筹码 为 300 游戏币”, 您确定要进入游戏么?", messages.boxes.back().strText);
    EXPECT_EQ("进入游戏", messages.boxes.back().strCaption);

    // Cancel at the question sends nothing and shows no tip.
    messages.answer = [](const stShownBox&) -> INT_PTR { return IDCANCEL; };
    // From here on, a tip among the events can only come from the two requests below.
    hub->events.clear();
    // Table 1 leads to the question, which is cancelled; table 0 further down leads to the dialog,
    // cancelled as well. Both ways must end before anything is sent.
    room->RequestSitDown(1, 2, "");
    WhenShown("注码设置", [](HWND dialog) { Click(dialog, IDCANCEL); });
    room->RequestSitDown(0, 2, "");
    PumpFor(100);
    EXPECT_FALSE(Saw("tip 正在发送游戏请求,请稍候.... 30"));
    EXPECT_TRUE(SitRequests(me).empty());

    // A game that settles its stakes itself skips both.
    SetRoomText(info.szGameKey, "SNK2");
    // The boxes are still answered with Cancel, so a question would give false. True and a stake
    // of 100, not the table's 300, show that none was asked.
    EXPECT_TRUE(room->DecideStake(1, 2, stake));
    EXPECT_EQ(100, stake);
}

TEST_F(RoomTables, AnAcceptedTableInvitationSitsAtTheInvitersTableAndAnswersNothing)
{
    const int me = 7481;
    auto invitation = std::make_unique<CPackage>(RPK_TABLE_INVITE, 1024);
    // The inviter, the table and an empty password.
    invitation->WriteInt(7482).WriteShort(2).WriteString("");
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {7482, "小明", 800}}));
    script.Send(*TableList(6, {}));
    script.Send(*Seated(7482, 2, 0, 0, 0));
    script.Send(*invitation);
    // The low four bits of a box's type hold its buttons. The answer is set before entering
    // because the invitation already arrives with the entry script.
    messages.answer = [](const stShownBox& box) { return (box.nType & 0xF) == MB_YESNO ? IDYES : IDOK; };
    CDlgRoom* room = EnterTables(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return !SitRequests(me).empty(); }));
    // Leaves time for a second request or a reply, so the count of one and the empty reply list
    // below mean something.
    PumpFor(100);
    ASSERT_EQ(1u, SitRequests(me).size());
    EXPECT_EQ(2, SitRequests(me)[0].table);
    // The inviter sits on seat 0; which of the other seats is chosen is left open.
    EXPECT_NE(0, SitRequests(me)[0].seat) << "the inviter's seat is taken";
    EXPECT_EQ("邀请", messages.boxes.at(0).strCaption);
    EXPECT_TRUE(ReceivedPackages(me, RPK_TABLE_INVITE_REPLY).empty());
}

// The room's table settings (its settings in a table room), from the chat
// sending's side of the room.
TEST_F(RoomTables, TableSettingsSendTheConditionsAtOnce)
{
    const int me = 4701;
    CSetting personal;
    // Removes what an earlier run stored for this user, so the dialog starts from the conditions
    // saved below.
    std::filesystem::remove_all(GetAppFolder() + std::to_string(me));
    CTableCondition stored;
    stored.SetGameName("table");
    stored.SetFlags(CTableCondition::LIMIT_BREAK | CTableCondition::LIMIT_IP);
    stored.m_nBreak = 20;
    stored.m_nIpChoice = 1;
    // Brings the condition up to date with the flags and values set above before it is saved.
    stored.UpdateCondition();
    ASSERT_TRUE(stored.Save(std::to_string(me)));
    hub->pPersonalSetting = &personal;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 1, {{me, "我", 1000}}));
    CDlgRoom* room = EnterTables(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return room->GetUserCount() == 1; }));
    // Packages sent on entering would be counted too, so the test looks for one more than before.
    const size_t before = ReceivedPackages(me, RPK_TABLE_CONDITION).size();

    std::string title;
    // OpenSettings returns only when its dialog is closed, so the clicks are put off until the
    // dialog is up.
    RunLater(100, [&title] {
        HWND dialog = ::FindWindowA(nullptr, "游戏设置");
        char text[64] = {};
        ::GetWindowTextA(dialog, text, sizeof text);
        title = text;
        // Both limits were stored as on, so one click each switches them off. That is why the
        // limits are sent as -1 below.
        Click(dialog, IDC_TS_BREAK_CHECK);
        Click(dialog, IDC_TS_IP_CHECK);
        ::SetDlgItemTextA(dialog, IDC_TS_PASSWORD, "34");
        Click(dialog, IDOK);
    });
    room->OpenSettings();
    EXPECT_EQ("游戏设置", title);
    ASSERT_TRUE(PumpUntil([&] { return ReceivedPackages(me, RPK_TABLE_CONDITION).size() == before + 1; }));
    std::vector<uint8_t> bytes = ReceivedPackages(me, RPK_TABLE_CONDITION).back();
    // Reads from the buffer of the local copy, which therefore has to be a named variable.
    CPackage sent(bytes.data());
    int32_t limits[5];
    for (int32_t& limit : limits)
        sent.ReadInt(limit);
    std::string password;
    int32_t rest[4];
    sent.ReadString(password);
    for (int32_t& value : rest)
        sent.ReadInt(value);
    for (int32_t limit : limits)
        EXPECT_EQ(-1, limit);
    EXPECT_EQ("34", password);
    // Watching and inviting are allowed, as the first two values after the password; the last two
    // are not set.
    EXPECT_EQ((std::vector<int32_t>{1, 1, -1, -1}), std::vector<int32_t>(rest, rest + 4));
    EXPECT_EQ("34", room->GetTableCondition().strPassword) << "the room keeps its conditions";
}

// The user menu of the room's chat panel in a table room, and what its
// commands and the seat menu's send (the menu's own tests: RoomUserMenuTest.cpp).
class RoomTablesUserMenu : public RoomTables
{
protected:
    void SetUp() override
    {
        RoomTables::SetUp();
        // The tracker belongs to the class, not to one room. It takes the place of the real popup,
        // which would wait for a mouse.
        CDlgRoom::SetUserMenuTracker(&RecordUserMenu);
        // No command chosen: tests that only look at the menu's lines start nothing.
        g_menuChoice = 0;
        g_menuPicture.clear();
    }
    void TearDown() override
    {
        // Has to be taken back, as it would otherwise stay in force for rooms of later tests in
        // the same process.
        CDlgRoom::SetUserMenuTracker(nullptr);
        RoomTables::TearDown();
    }

    // The own user at table 2 with 小红 (score -20, idle), 张三 at the own
    // table, 李四 at table 5; the own membership level as given.
    CDlgRoom* EnterSeated(int me, int32_t ownLevel)
    {
        stWireUser own{me, "我", 1000};
        own.level = ownLevel;
        RoomScript entry;
        entry.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 4,
                                    {own, {77, "小红", 500, 0, 0, -20}, {78, "张三", 800}, {79, "李四", 900}}));
        entry.Send(*TableList(6, {}));
        // 小红 gets no seat, which makes her the idle user of these tests.
        entry.Send(*Seated(me, 2, 0, 0, 0));
        entry.Send(*Seated(78, 2, 1, 0, 0));
        entry.Send(*Seated(79, 5, 0, 0, 0));
        entry.Send(*TextPackage(RPK_NOTICE_CHAT, "坐好了"));
        CDlgRoom* room = EnterTables(me, entry);
        // The callers check for null, so an entry that did not finish stops the test there.
        if (!room || !PumpUntil([&] { return ChatShows(room, "坐好了"); }))
            return nullptr;
        // Drops boxes from entering, so the tests can count theirs from zero.
        messages.boxes.clear();
        return room;
    }
    // Builds the menu for the user and runs the chosen command.
    void Choose(CDlgRoom* room, uint32_t userId, UINT command)
    {
        // Set before the menu is built, because the tracker hands the choice back while
        // BuildUserMenu runs.
        g_menuChoice = command;
        room->BuildUserMenu(0, userId);
        PumpFor(100);
    }
    std::vector<std::vector<uint8_t>> Sent(int me, int type) { return ReceivedPackages(me, type); }
};

TEST_F(RoomTablesUserMenu, OnOneselfTrackingIsGreyAndInvitingMissing)
{
    const int me = 4721;
    CDlgRoom* room = EnterSeated(me, 0);
    ASSERT_TRUE(room);
    // The user's id comes back when a menu was built.
    ASSERT_EQ(static_cast<uint32_t>(me), room->BuildUserMenu(0, me));
    ASSERT_TRUE(MenuLine(ID_TRACK_USER));
    EXPECT_TRUE(MenuLine(ID_TRACK_USER)->bGreyed);
    EXPECT_FALSE(MenuLine(ID_INVITE_TO_TABLE));
    EXPECT_FALSE(MenuLine(ID_ASK_TO_LEAVE)) << "the seat menu's";
    EXPECT_FALSE(MenuLine(ID_USER_TIP)) << "the seat menu's";
    // The text counts tables from one: table 2 is shown as 3.
    EXPECT_EQ("用户在3桌等待玩家", MenuLine(ID_SEAT_USER_STATE)->strText);
    EXPECT_TRUE(MenuLine(CDlgRoom::kClearNegativeScore)->bGreyed) << "a score of 0";

    // Another idle user with a negative score, while the own user waits.
    g_menuPicture = "room_user_menu.bmp";
    hub->ShowWindow(SW_SHOW);
    ASSERT_EQ(77u, room->BuildUserMenu(0, 77));
    const std::vector<std::string> texts = MenuTexts();
    // In order: tracking, a line not checked here, name, level with score, money, state, and then
    // the four lines compared at the end.
    ASSERT_EQ(10u, texts.size());
    EXPECT_EQ("用户追踪", texts[0]);
    EXPECT_TRUE(MenuLine(ID_TRACK_USER)->bGreyed) << "idle";
    EXPECT_EQ("小红[77]", texts[2]);
    // rfind from position 0 tests only the start of the text, since the level's name after it is
    // not the matter here.
    EXPECT_EQ(0u, texts[3].rfind("等级:", 0));
    EXPECT_NE(std::string::npos, texts[3].find(", 积分:-20"));
    EXPECT_EQ("游戏币:500", texts[4]);
    EXPECT_EQ("用户正在闲逛", texts[5]);
    EXPECT_EQ((std::vector<std::string>{"-", "负分清零", "-", "邀请"}),
              std::vector<std::string>(texts.begin() + 6, texts.end()));
    EXPECT_FALSE(MenuLine(CDlgRoom::kClearNegativeScore)->bGreyed);
    // Building the menu also notes its user; the commands sent later act on that one.
    EXPECT_EQ(77u, room->GetInviteTarget());
    EXPECT_EQ(77u, room->GetSelectedUser());
    g_menuPicture.clear();

    // 邀请 sends the table invitation: the user and the own table.
    Choose(room, 77, ID_INVITE_TO_TABLE);
    ASSERT_TRUE(PumpUntil([&] { return Sent(me, RPK_TABLE_INVITE).size() == 1; }));
    // The own table goes out as a full int after the user id, so the whole body can be read as
    // ints.
    EXPECT_EQ((std::vector<int32_t>{77, 2}), ReadInts(Sent(me, RPK_TABLE_INVITE)[0]));
    // The seat menu's command selects its user first.
    room->SelectUser(78);
    // The command carries no user. Without the SelectUser before it, the invitation would go to 77
    // again.
    room->SendMessage(WM_COMMAND, ID_INVITE_TO_TABLE, 0);
    ASSERT_TRUE(PumpUntil([&] { return Sent(me, RPK_TABLE_INVITE).size() == 2; }));
    EXPECT_EQ((std::vector<int32_t>{78, 2}), ReadInts(Sent(me, RPK_TABLE_INVITE)[1]));
    // A status line does nothing.
    Choose(room, 77, ID_SEAT_USER_NAME);
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(RoomTablesUserMenu, NegativeScoreCardIsUsedOrOffered)
{
    const int me = 4722;
    CDlgRoom* room = EnterSeated(me, 0);
    ASSERT_TRUE(room);
    // The ticket must turn up in the query of the shop page opened below.
    g_CurrentUser.strTicket = "ticket1";
    // Yes to both: to using a card, and to buying one when there is none.
    messages.answer = [](const stShownBox&) -> INT_PTR { return IDYES; };

    // Without a card: the question, then the shop.
    Choose(room, 77, CDlgRoom::kClearNegativeScore);
    ASSERT_EQ(2u, messages.boxes.size());
    // The box states the score and the number of cards, and it comes even with 0 cards; only after
    // Yes does the offer to buy follow.
    EXPECT_EQ("用户“小红”目前积分为 -20, 您是否打算将其清零? \n这将使用您的一张负分清零卡。\n\n您目前有 0 张负分清零卡。",
              messages.boxes[0].strText);
    EXPECT_EQ("提示", messages.boxes[0].strCaption);
    EXPECT_EQ(0u, messages.boxes[1].strText.rfind("您目前没有负分清零卡, 是否现在购买?", 0));
    EXPECT_TRUE(Saw("OpenHallPage Store q=ticket1"));
    EXPECT_TRUE(Sent(me, RPK_PROP_USE_ON_USERS).empty());

    // With one card the server gets the card's use on the user.
    CPackage list(RPK_PROP_LIST, 1024);
    // One entry follows. The list is handed straight to the room as an arrived package, so no
    // server script is needed.
    list.WriteInt(1);
    stOwnedProp card;
    card.strName = "负分清零卡";
    card.strCode = "hallffql";
    card.nCount = 1;
    WriteOwnedProp(list, card);
    ASSERT_TRUE(room->OnPropPackage(RPK_PROP_LIST, *ArrivedPackage(list)));
    messages.boxes.clear();
    // For a score of 0 the menu greys this line, but the tracker returns the command all the same.
    // That way the wording for oneself is tested too.
    Choose(room, me, CDlgRoom::kClearNegativeScore);
    ASSERT_EQ(1u, messages.boxes.size());
    EXPECT_EQ("您目前积分为 0, 是否打算将其清零? \n这将使用您的一张负分清零卡。\n\n您目前有 1 张负分清零卡。",
              messages.boxes[0].strText);
    ASSERT_TRUE(PumpUntil([&] { return Sent(me, RPK_PROP_USE_ON_USERS).size() == 1; }));
    std::vector<uint8_t> bytes = Sent(me, RPK_PROP_USE_ON_USERS)[0];
    CPackage used(bytes.data());
    std::string code;
    int32_t count = 0, kind = 0, target = 0;
    used.ReadString(code).ReadInt(count).ReadInt(kind).ReadInt(target);
    EXPECT_EQ("hallffql", code);
    // One card, kind 1, and the own id as target.
    EXPECT_EQ((std::vector<int32_t>{1, 1, me}), (std::vector<int32_t>{count, kind, target}));
}

TEST_F(RoomTablesUserMenu, AskingToLeaveNeedsPlatinumAndTheSameTable)
{
    // An ordinary member gets the membership offer; Yes opens the VIP page.
    const int me = 4723;
    CDlgRoom* room = EnterSeated(me, 0);
    ASSERT_TRUE(room);
    std::string caption;
    // Registered first, because the command below does not return until this box has been
    // answered.
    WhenShown("成为VIP会员", [&caption](HWND box) {
        caption = TextOf(box);
        ::PostMessageA(box, WM_COMMAND, IDYES, 0);
    });
    room->SelectUser(78);
    room->SendMessage(WM_COMMAND, ID_ASK_TO_LEAVE, 0);
    EXPECT_EQ("成为VIP会员", caption);
    EXPECT_TRUE(Saw("OpenHallPage Vip "));
    // The first user's room is closed before the second user enters another one.
    hub->CloseRoom(room->GetRoomId(), TRUE);

    // A platinum member: a platinum user, a user at another table, then the
    // request for the user at the own table.
    const int platinum = 4724;
    // Level 2 is the platinum membership that this command asks for.
    room = EnterSeated(platinum, 2);
    ASSERT_TRUE(room);
    // Raised in the room's record, so no package is needed to make 李四 a platinum member.
    room->FindUserRecord(79)->nMemberLevel = 2;
    // 79 is platinum and also sits at another table, yet gets the platinum message, so that check
    // comes first. 77 has no seat at the own table. Only 78 passes both.
    for (const uint32_t user : {79u, 77u, 78u}) {
        room->SelectUser(user);
        room->SendMessage(WM_COMMAND, ID_ASK_TO_LEAVE, 0);
    }
    ASSERT_EQ(2u, messages.boxes.size());
    EXPECT_EQ("对不起, 用户“李四”(数字ID:79)也\n是VIP白金会员.", messages.boxes[0].strText);
    EXPECT_EQ("操作不成功", messages.boxes[0].strCaption);
    EXPECT_EQ("对不起, 用户“小红”(数字ID:77)已\n经离开了本桌游戏.", messages.boxes[1].strText);
    ASSERT_TRUE(PumpUntil([&] { return Sent(platinum, RPK_ASK_TO_LEAVE).size() == 1; }));
    // Gives requests for the two refused users time to arrive before the count is checked again.
    PumpFor(100);
    ASSERT_EQ(1u, Sent(platinum, RPK_ASK_TO_LEAVE).size());
    EXPECT_EQ(std::vector<int32_t>{78}, ReadInts(Sent(platinum, RPK_ASK_TO_LEAVE)[0]));
}
