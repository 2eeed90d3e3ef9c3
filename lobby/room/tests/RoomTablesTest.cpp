// Table rooms against the test portal's room server: the table view as the
// room's body, the table list with the net-speed probe and the table-join
// conditions, seats taken and left, the seat request with its stake and
// the table password.
#include "RoomTablesFixture.h"

TEST_F(RoomTables, TheTableListDrawsTablesProbesOnceThenSendsTheConditions)
{
    const int me = 4301;
    CSetting setting;
    setting.canwatch = 0;
    setting.SyncTableCondition();
    hub->pSetting = &setting;
    std::vector<stTable> tables;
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
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "单桌"));
    CDlgRoom* room = EnterTables(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "单桌"); }));

    EXPECT_EQ(12, View(room).GetTableCount());
    EXPECT_EQ(1, View(room).FindTable(3)->bLocked);
    EXPECT_EQ(0, View(room).FindTable(5)->nChipValue) << "the single change";
    EXPECT_EQ(20, room->GetSession()->GetNetSpeed()) << "half of a 40 ms round trip";
    const auto speeds = ReceivedPackages(me, RPK_NET_SPEED);
    ASSERT_EQ(2u, speeds.size());
    EXPECT_EQ(13u, speeds[0].size());
    EXPECT_EQ(std::vector<int32_t>{-1}, ReadInts(speeds[0]));
    EXPECT_EQ(std::vector<int32_t>{20}, ReadInts(speeds[1]));
    const auto conditions = ReceivedPackages(me, RPK_TABLE_CONDITION);
    ASSERT_EQ(1u, conditions.size());
    CPackage condition(const_cast<uint8_t*>(conditions[0].data()));
    int32_t limits[5];
    std::string password;
    int32_t watch = -2, invite = -2;
    for (int32_t& limit : limits)
        condition.ReadInt(limit);
    condition.ReadString(password).ReadInt(watch).ReadInt(invite);
    EXPECT_EQ(0, watch) << "the personal settings forbid watching";
    EXPECT_EQ(1, invite);
    const std::vector<int> types = ReceivedTypes(me);
    EXPECT_EQ(1, std::count(types.begin(), types.end(), RPK_TABLE_CONDITION));
}

TEST_F(RoomTables, ACutTableListKeepsTheTablesReadAndSendsNoProbe)
{
    const int me = 4311;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}}));
    script.Send(*TableList(3, {{0, 1, 10}, {1, 1, 20}, {2, 1, 30}}), 3);
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "截断"));
    CDlgRoom* room = EnterTables(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "截断"); }));
    PumpFor(100);
    EXPECT_EQ(3, View(room).GetTableCount());
    EXPECT_EQ(20, View(room).FindTable(1)->nChipValue);
    EXPECT_EQ(0, View(room).FindTable(2)->nChipValue);
    EXPECT_TRUE(ReceivedPackages(me, RPK_NET_SPEED).empty());
}

TEST_F(RoomTables, TheTableViewTakesTheLeftOfTheRoom)
{
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{4321, "我", 1000}}));
    CDlgRoom* room = EnterTables(4321, script);
    ASSERT_TRUE(room);
    room->MoveWindow(0, 0, 1000, 600);
    RECT view = View(room).GetWindowRect();
    ::MapWindowPoints(nullptr, *room, reinterpret_cast<POINT*>(&view), 2);
    EXPECT_EQ((std::vector<LONG>{7, 29, 7 + 653, 29 + 568}),
              (std::vector<LONG>{view.left, view.top, view.right, view.bottom}));
    RECT panel = Panel(room).GetWindowRect();
    ::MapWindowPoints(nullptr, *room, reinterpret_cast<POINT*>(&panel), 2);
    EXPECT_EQ(670, panel.left);
}

TEST_F(RoomTables, BadLayoutsOpenNoRoom)
{
    const struct {
        const char* game;
        int32_t wealth;
        const char* message;
    } cases[] = {
        {"dotdot", 0, "初始化大厅配置文件失败"},
        {"drive", 0, "初始化大厅配置文件失败"},
        {"nohall", 0, "读取大厅配置文件失败"},
        {"changed", 100, "读取大厅配置文件失败"},
    };
    int user = 4331;
    for (const auto& c : cases) {
        messages.boxes.clear();
        RoomScript script;
        script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{user, "我", 1000}}));
        EXPECT_FALSE(EnterTables(user++, script, c.game, c.wealth)) << c.game;
        EXPECT_EQ(std::vector<std::string>{c.message}, messages.Texts()) << c.game;
        EXPECT_TRUE(hub->tabs.empty());
    }
}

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
    script.Wait(kHiddenMarker);
    script.Send(*StoodUp(77, 4, 1));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "站起"));
    CDlgRoom* room = EnterTables(me, script, "wealth", 100);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "坐下"); }));

    CGameTable* four = View(room).FindTable(4);
    ASSERT_TRUE(four);
    EXPECT_EQ(77, four->GetSeatUser(1));
    EXPECT_EQ("小红", four->seats[1].strName);
    EXPECT_EQ(1, four->bLocked);
    EXPECT_EQ(100, four->nChipValue);
    EXPECT_EQ(TABLE_OCCUPIED, four->nState);
    EXPECT_EQ(TABLE_PLAYING, View(room).FindTable(2)->nState) << "63 with state 5";
    EXPECT_TRUE(room->IsPracticeRoom());
    hub->ShowWindow(SW_SHOW);
    PumpMessages(200);
    WindowPicture(*hub).Save("room_tables.bmp");

    CPackage marker(kHiddenMarker, 1024);
    ASSERT_TRUE(room->GetSession()->SendToServer(marker));
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "站起"); }));
    EXPECT_FALSE(four->seats[1].IsTaken()) << "47 clears the seat";
    EXPECT_EQ(TABLE_FREE, four->nState);
}

TEST_F(RoomTables, AClickOnAFreeSeatAsksForItWithTheUnitAsStake)
{
    const int me = 4351;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}}));
    script.Send(*CoinBase(100));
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
    room->RequestSitDown(3, 3, "");
    EXPECT_EQ("连接网络失败", messages.Texts().back());
    EXPECT_EQ("tip closed", hub->events.back());
}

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
    script.Send(*Seated(me + 1, 0, 0, 0, 0));
    script.Send(*TablePassword(4, 1));
    script.Sleep(300);
    script.Send(*TablePassword(4, 1));
    script.Wait(RPK_SIT_DOWN);
    std::vector<std::string> prompts;
    int shown = 0;
    std::function<void(HWND)> answer = [&](HWND dialog) {
        prompts.push_back(TextOf(::GetDlgItem(dialog, IDC_PASSWORD_PROMPT)));
        ++shown;
        if (shown == 3) {
            Click(dialog, IDCANCEL);
        } else {
            ::SetDlgItemTextA(dialog, IDC_PASSWORD_EDIT, "ab12");
            Click(dialog, IDOK);
        }
        if (shown < 4)
            WhenShown("输入密码", answer);
    };
    WhenShown("输入密码", answer);
    CDlgRoom* room = EnterTables(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return SitRequests(me).size() == 3; }, 15000));
    EXPECT_EQ((std::vector<std::string>{"请输入密码：", "密码错误，请重新输入：", "请输入密码：", "请输入密码："}),
              prompts) << "a user seated in between; Cancel sends nothing";
    EXPECT_EQ((std::vector<stSitRequest>(3, {4, 1, "ab12", 0})), SitRequests(me));
}

TEST_F(RoomTables, TheFirstAtAStakedTableChoosesTheStakeOthersAccept)
{
    const int me = 4371;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {91, "李四", 500}}));
    script.Send(*CoinBase(100));
    script.Send(*TableList(6, {{0, 0, 300}, {1, 0, 300}}));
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
    EXPECT_TRUE(room->DecideStake(0, 2, stake));
    EXPECT_EQ((std::vector<std::string>{"100", "200", "300"}), choices);
    EXPECT_EQ(200, stake);

    // Someone sits for 300: the question, OK takes the table's stake.
    EXPECT_TRUE(room->DecideStake(1, 2, stake));
    EXPECT_EQ(300, stake);
    ASSERT_FALSE(messages.boxes.empty());
    EXPECT_EQ("本桌设置“筹码 为 300 游戏币”, 您确定要进入游戏么?", messages.boxes.back().strText);
    EXPECT_EQ("进入游戏", messages.boxes.back().strCaption);

    // Cancel at the question sends nothing and shows no tip.
    messages.answer = [](const stShownBox&) -> INT_PTR { return IDCANCEL; };
    hub->events.clear();
    room->RequestSitDown(1, 2, "");
    WhenShown("注码设置", [](HWND dialog) { Click(dialog, IDCANCEL); });
    room->RequestSitDown(0, 2, "");
    PumpFor(100);
    EXPECT_FALSE(Saw("tip 正在发送游戏请求,请稍候.... 30"));
    EXPECT_TRUE(SitRequests(me).empty());

    // A game that settles its stakes itself skips both.
    SetRoomText(info.szGameKey, "SNK2");
    EXPECT_TRUE(room->DecideStake(1, 2, stake));
    EXPECT_EQ(100, stake);
}

TEST_F(RoomTables, AnAcceptedTableInvitationSitsAtTheInvitersTableAndAnswersNothing)
{
    const int me = 7481;
    auto invitation = std::make_unique<CPackage>(RPK_TABLE_INVITE, 1024);
    invitation->WriteInt(7482).WriteShort(2).WriteString("");
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {7482, "小明", 800}}));
    script.Send(*TableList(6, {}));
    script.Send(*Seated(7482, 2, 0, 0, 0));
    script.Send(*invitation);
    messages.answer = [](const stShownBox& box) { return (box.nType & 0xF) == MB_YESNO ? IDYES : IDOK; };
    CDlgRoom* room = EnterTables(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return !SitRequests(me).empty(); }));
    PumpFor(100);
    ASSERT_EQ(1u, SitRequests(me).size());
    EXPECT_EQ(2, SitRequests(me)[0].table);
    EXPECT_NE(0, SitRequests(me)[0].seat) << "the inviter's seat is taken";
    EXPECT_EQ("邀请", messages.boxes.at(0).strCaption);
    EXPECT_TRUE(ReceivedPackages(me, RPK_TABLE_INVITE_REPLY).empty());
}
