// The room window and its protocol object against the test portal's room
// server, which plays a script per user: entering, user lists, chat and
// notices, room options, closing by the server, by a lost connection and
// by a failed keep-alive, short packages and the game client's types.
#include "RoomWindowFixture.h"

#include <richedit.h>

#include "net/wire/CurrentUser.h"
#include "net/wire/ProxyConfig.h"
#include "net/wire/ZSocket.h"
#include "room/core/RoomPackageType.h"
#include "room/panels/DlgChatGroup.h"
#include "room/session/RoomSession.h"
#include "room/window/RoomWindowResource.h"
#include "ui/controls/SplitterBar.h"
#include "ui/dialogs/DlgHotKey.h"
#include "ui/skin/SkinConfig.h"

namespace {

// A reply that holds a result code and no user records. RefusedEntriesCloseTheRoomThenTellWhy uses
// it with negative codes, while a successful entry is built with UserListPackage under the same
// package type.
std::unique_ptr<CPackage> EnterReply(int32_t result)
{
    auto reply = std::make_unique<CPackage>(RPK_ENTER_ROOM_REPLY, 1024);
    reply->WriteInt(result);
    return reply;
}

// The first integer decides who handles the package: 101, as here, leads to the room's own notice
// handling, while HallNoticesPopUpOrBecomeSystemLines sends 103 in that place and expects the
// match server's handler. The kind then chooses between a notice that compares versions (101) and
// a system line in the chat (103).
std::unique_ptr<CPackage> HallNotice(int32_t kind, const std::string& text)
{
    auto notice = std::make_unique<CPackage>(RPK_HALL_VERSION, 1024);
    notice->WriteInt(101).WriteInt(kind).WriteInt(0).WriteInt(2).WriteString(text);
    return notice;
}

// The write order is the wire order, one byte and then four integers, so a changed order or width
// would shift the fields behind it. The two fixed integers, 0 and 180, are not checked by the
// tests.
std::unique_ptr<CPackage> RoomOptions(uint8_t hideIds, int32_t coinBase, int32_t practice)
{
    auto options = std::make_unique<CPackage>(RPK_ROOM_OPTIONS, 1024);
    options->WriteByte(hideIds).WriteInt(coinBase).WriteInt(0).WriteInt(practice).WriteInt(180);
    return options;
}

// A received package as the room-connection window hands it over.
struct Arrived
{
    // Copies exactly GetLength() bytes, so handling the arrived package cannot change the one it
    // was built from.
    explicit Arrived(const CPackage& built) : bytes(built.GetBuffer(), built.GetBuffer() + built.GetLength()) {}
    std::vector<uint8_t> bytes;
    // The package is made from a bare pointer without a length. The caller therefore passes
    // bytes.size() to OnPackage itself and keeps this object alive during the call.
    CPackage Package() { return CPackage(bytes.data()); }
};

}  // namespace

TEST_F(RoomWindow, EnteringListsTheUsersOwnFirstAndClosingSendsOneLeave)
{
    const int me = 4101;
    RoomScript script;
    // The own user stands in the middle of the wire order, so finding it in the first row proves
    // sorting. 李四 has 1 in the fifth value where 张三 has 0, and must come first although 张三 has the
    // larger last value, 900 against 20.
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 3,
                                 {{4102, "张三", 500, 1, 0, 900}, {me, "我", 1000, 2}, {4103, "李四", 800, 3, 1, 20}}));
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return room->GetUserCount() == 3; }));
    EXPECT_EQ(1, room->ChatTabs().GetItemCount());
    EXPECT_EQ(" 大厅聊天室", room->ChatTabs().GetItem(0)->m_strCaption);
    EXPECT_EQ((std::vector<std::string>{"我", "李四", "张三"}), Rows(room)) << "own user first, then by identity";
    EXPECT_FALSE(Saw("tip closed")) << "the waiting tip stays until a user list";
    // The portal keeps one record per user id, which is why each test enters with an id of its
    // own. The first entry is the enter-room request with its fields decoded.
    const std::vector<std::string> request = PeerRecord("room-4101.txt");
    ASSERT_FALSE(request.empty());
    EXPECT_NE(std::string::npos, request[0].find(R"("type": 1, "user": 4101, "account": "user4101", "key": 0, )"
                                                 R"("version": 5, "address": "127.0.0.1", "site": 9, "rest": 0)"));

    // The tab is gone as soon as the call returns, but the leave still has to reach the server,
    // hence the pumping below. The room pointer is not used after this line.
    hub->CloseRoom(room->GetRoomId(), FALSE);
    EXPECT_TRUE(hub->tabs.empty());
    ASSERT_TRUE(PumpUntil([&] { return ReceivedTypes(me).size() >= 2; }));
    // Two types have arrived by now. The extra wait gives a second leave time to show up, which
    // would break the exact comparison with one enter (1) and one leave (3).
    PumpFor(200);
    EXPECT_EQ((std::vector<int>{1, 3}), ReceivedTypes(me));
    // Nine bytes is also the length of a bare keep-alive, so the client's leave carries no fields.
    // The server's leave does carry one, the id of the user who left.
    EXPECT_EQ(std::vector<int>{9}, ReceivedLengths(me, RPK_LEAVE_ROOM));
}

TEST_F(RoomWindow, ARoomOfTwentyThousandUsersIsEnteredWhole)
{
    // Its enter reply is about 2 MB on the wire.
    const int me = 4261, count = 20000;
    std::vector<stWireUser> users = {{me, "我", 1000}};
    // Starts at 1 because the own user already fills the first place. That gives 1 + 19999 = 20000
    // records, matching the count written in the reply.
    for (int i = 1; i < count; ++i)
        users.push_back({100000 + i, "玩家" + std::to_string(i), 500});
    auto reply = UserListPackage(RPK_ENTER_ROOM_REPLY, count, users);
    // Makes sure the reply really is large: 1900000 bytes over 20000 users is 95 bytes a record.
    // Without this check a shorter record could shrink the package and the test would no longer
    // cover a reply of that size.
    ASSERT_GT(reply->GetLength(), 1900000u);
    RoomScript script;
    script.Send(*reply);
    // Packages arrive in the order sent, so once this line shows in the chat the user list before
    // it has been handled. Several tests end their scripts with such a marker instead of waiting a
    // fixed time.
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "完毕"));
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(StaysOpenUntilChatShows(room, "完毕", 60000));
    EXPECT_EQ(count, room->GetUserCount());
    EXPECT_EQ(count, Panel(room).MemberList().GetItemCount());
    EXPECT_TRUE(room->GetServerSocket()) << "the connection stays";
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(RoomWindow, UserListsChangeRebuildAndSurviveACutRecord)
{
    const int me = 4111;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}}));
    // One changed user: its row, the waiting tip closed.
    script.Send(*UserListPackage(RPK_USER_LIST, 0, {{4112, "王五", 100, 1, 0, 5}}));
    // A counted list adds to the users already known, it does not replace them: the own user is
    // missing here and is still expected at the end.
    script.Send(*UserListPackage(RPK_USER_LIST, 3, {{4113, "甲", 1}, {4114, "乙", 2}, {4115, "丙", 3}}));
    // Cut inside its third record: the first two stay.
    auto cut = UserListPackage(RPK_USER_LIST, 3, {{4116, "丁", 1}, {4117, "戊", 2}, {4118, "己", 3}});
    // The count still says 3 while six bytes are missing at the end, so the reader must stop by
    // the bytes it has and not by the count.
    script.Send(*cut, 6);
    auto left = std::make_unique<CPackage>(RPK_LEAVE_ROOM, 1024);
    left->WriteInt(4112);
    script.Send(*left);
    // The own record with the same coins and another nickname.
    script.Send(*UserListPackage(RPK_USER_LIST, 0, {{me, "新名字", 1000}}));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "完毕"));
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "完毕"); }));

    for (uint32_t id : {me, 4113, 4114, 4115, 4116, 4117})
        EXPECT_TRUE(room->FindUser(id)) << id;
    EXPECT_FALSE(room->FindUser(4118));
    EXPECT_FALSE(room->FindUser(4112)) << "removed by type 3";
    // The total follows from the script: 1 own user, 1 single record, 3 from the whole list and 2
    // from the cut one make 7, less the one who left.
    EXPECT_EQ(6, Panel(room).MemberList().GetItemCount());
    EXPECT_EQ("新名字", room->FindUser(me)->strNickName);
    // The room's user record takes the new nickname although the coins are equal. The current user
    // is a separate copy, and is written when the coins in the own record differ.
    EXPECT_EQ("我", g_CurrentUser.info.strNickName) << "equal coins leave the current user alone";
    EXPECT_FALSE(Saw("RefreshUserInfoPanel"));
    EXPECT_TRUE(Saw("tip closed"));
    EXPECT_TRUE(room->GetServerSocket()) << "the connection stays";
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(RoomWindow, TheOwnRecordWithNewCoinsRefreshesTheCurrentUser)
{
    const int me = 4121;
    RoomScript script;
    // The counterpart to the equal-coins case in the test before: 2500 differs from the 1000 used
    // there, so the nickname and the coins are both carried over to the current user and the panel
    // is refreshed.
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "新名字", 2500}}));
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return room->GetUserCount() == 1; }));
    EXPECT_EQ("新名字", g_CurrentUser.info.strNickName);
    EXPECT_EQ(2500u, g_CurrentUser.info.dwGameCoin);
    EXPECT_TRUE(Saw("RefreshUserInfoPanel"));
}

TEST_F(RoomWindow, RefusedEntriesCloseTheRoomThenTellWhy)
{
    // Each result leads to its own last event, after a common start. Results -2 and -7 show a
    // message box, while -3 asks for a lobby upgrade and shows no box.
    const struct {
        int userId;
        int32_t result;
        std::vector<std::string> after;
    } cases[] = {
        {4131, -2, {"box 本房间已满，请选择其他房间"}},
        {4132, -3, {"PromptHallUpgrade 0"}},
        {4133, -7, {"box 服务器未知错误，请重新连接"}},
    };
    for (const auto& c : cases) {
        // The three cases share one hub, so events left from the case before would otherwise
        // satisfy the wait and spoil the comparison.
        hub->events.clear();
        RoomScript script;
        script.Send(*EnterReply(c.result));
        CDlgRoom* room = Enter(c.userId, script);
        ASSERT_TRUE(room);
        // The id is read while the room exists, because the refusal closes it before the expected
        // events are put together.
        const int roomId = room->GetRoomId();
        ASSERT_TRUE(PumpUntil([&] { return hub->tabs.empty() && hub->events.size() > 1; })) << c.result;
        // The explanation comes after the close, so the condition above can hold before it is
        // recorded. The pause lets it arrive and also lets any surplus event appear.
        PumpFor(100);
        // The order matters here: the waiting tip goes first, then the room, then the reason. The
        // 0 is the flag of CloseRoom, which is 1 when the server closes the room or the connection
        // is lost.
        std::vector<std::string> expected = {"tip closed", "CloseRoom " + std::to_string(roomId) + " 0"};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(expected, EventsFrom("tip closed")) << c.result;
    }
}

TEST_F(RoomWindow, ChatLinesAndNoticesReachTheRoomsChat)
{
    const int me = 4141;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {2, "小红", 300, 1}}));
    // After the text come the font height and the red, green and blue parts of the colour. The
    // height is in twips, twentieths of a point, so 240 is a 12 point font.
    script.Send(*ChatPackage(RPK_ROOM_CHAT, 2, "大家好/wx欢迎", 240, 0, 0, 160));
    // The last argument is the chat room the line belongs to. With no panel open for 17 the line
    // is dropped, and it must not fall back to the main chat.
    script.Send(*ChatPackage(RPK_GROUP_CHAT, 2, "别的群", 180, 0, 0, 0, 17));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "【公告】今晚八点比赛"));
    script.Send(*TextPackage(RPK_NOTICE_BOX, "服务器将在十分钟后维护"));
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    // The box package is the last one sent, so by the time the box is recorded the chat lines and
    // the notice have been handled too.
    ASSERT_TRUE(PumpUntil([&] { return !messages.boxes.empty(); }));

    EXPECT_TRUE(ChatShows(room, "小红[2]说:大家好")) << ChatText(room);
    // The /wx code inside the line must become one embedded object. That is also why the text
    // check above stops at 大家好, just before the picture.
    EXPECT_EQ(1, Panel(room).ChatText().GetRichEditOle()->GetObjectCount()) << "the face as a picture";
    const CHARFORMAT2A chat = FormatOf(room, "大家好");
    EXPECT_EQ(RGB(0, 0, 160), chat.crTextColor);
    EXPECT_EQ(240, chat.yHeight);
    EXPECT_FALSE(ChatShows(room, "别的群")) << "no panel for chat room 17";
    EXPECT_EQ(RGB(255, 60, 167), FormatOf(room, "今晚").crTextColor);
    ASSERT_EQ(1u, messages.boxes.size());
    EXPECT_EQ("服务器将在十分钟后维护", messages.boxes[0].strText);
    EXPECT_EQ("#102", messages.boxes[0].strCaption);
}

TEST_F(RoomWindow, HallNoticesPopUpOrBecomeSystemLines)
{
    const int me = 4151;
    // The version number stands inside the text. A notice naming the lobby's own version asks for
    // nothing and is left out, and one naming a version higher by one pops up.
    const std::string older = "您的大厅版本低于" + std::to_string(kHallVersion);
    const std::string newer = "您的大厅版本低于" + std::to_string(kHallVersion + 1);
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}}));
    script.Send(*HallNotice(101, older));
    script.Send(*HallNotice(101, newer));
    script.Send(*HallNotice(103, "周末双倍积分"));
    auto wealth = std::make_unique<CPackage>(RPK_WEALTH_TOO_LOW, 1024);
    wealth->WriteInt(500);
    script.Send(*wealth);
    auto match = std::make_unique<CPackage>(RPK_HALL_VERSION, 1024);
    // Same package type as the notices, but the leading 103 sends it to the match server's
    // handler. It is also the last package before the server waits, so its event marks the end of
    // the first part.
    match->WriteInt(103).WriteInt(101);
    script.Send(*match);
    // The boss key hides the lobby, then the lobby sends a package of the
    // game protocol that the server waits for.
    script.Wait(kHiddenMarker);
    // The number is now followed by more text and must still be read as the newer version. The
    // added words also tell this line apart from the earlier notice.
    script.Send(*HallNotice(101, newer + "，请升级"));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "完毕"));
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    // The flag may be set only after the first notices were handled. Set earlier, it would turn
    // the expected pop-up into a chat line.
    ASSERT_TRUE(PumpUntil([&] { return Saw("OnMatchServerPackage 103"); }));
    g_bBossHidden = TRUE;
    CPackage marker(kHiddenMarker, 1024);
    // The flag is already set when the marker goes out, and the server sends the next notice only
    // after receiving it, so that notice is sure to meet a hidden lobby.
    ASSERT_TRUE(room->GetSession()->SendToServer(marker));
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "完毕"); }));
    // The flag is a global that outlives the test, so it is put back before the next one runs.
    g_bBossHidden = FALSE;

    EXPECT_FALSE(Saw("ShowNotice " + older + " 2"));
    EXPECT_TRUE(Saw("ShowNotice " + newer + " 2"));
    EXPECT_TRUE(ChatShows(room, "【系统消息】周末双倍积分"));
    EXPECT_TRUE(ChatShows(room, "【系统消息】" + newer + "，请升级")) << "hidden by the boss key";
    // The whole list of boxes is compared. This shows that the 500 of the wealth package ends up
    // in the text, and that none of the hall notices went through a message box.
    EXPECT_EQ(std::vector<std::string>{"在本棋桌对局的财富值至少需要500，您的财富值不足"}, messages.Texts());
}

TEST_F(RoomWindow, RoomOptionsHideIdsAndSwitchToPracticeCoins)
{
    const int me = 4161;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {1234, "小明", 300}}));
    // Hides ids, sets a coin base of 50 and turns practice coins on. The second options package
    // differs in the coin base alone, so the two checks on that value at the end can be told
    // apart.
    script.Send(*RoomOptions(1, 50, 1));
    script.Send(*ChatPackage(RPK_ROOM_CHAT, 1234, "你好", 180, 0, 0, 0));
    script.Send(*RoomOptions(1, 0, 1));
    // The own line is sent while ids are hidden and is still expected with 4161 in its brackets.
    // Another user's id becomes 0, the own one stays readable.
    script.Send(*ChatPackage(RPK_ROOM_CHAT, me, "我来了", 180, 0, 0, 0));
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "我来了"); }));
    EXPECT_TRUE(ChatShows(room, "小明[0]说:你好")) << ChatText(room);
    EXPECT_TRUE(ChatShows(room, "我[4161]说:我来了"));
    EXPECT_TRUE(room->IsPracticeRoom());
    // Two values are kept apart: the room record takes over a base other than 0 and so remains at
    // 50, while the room's options hold what came last, 0.
    EXPECT_EQ(50, info.nBaseMoney) << "a later coin base of 0 leaves the room record's";
    EXPECT_EQ(0, room->GetRoomOptions().nCoinBase);
}

TEST_F(RoomWindow, TheServerClosesTheRoomThenItsMessageShows)
{
    const int me = 4171;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}}));
    script.Send(*TextPackage(RPK_CLOSE_ROOM, "再见"));
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    const int roomId = room->GetRoomId();
    ASSERT_TRUE(PumpUntil([&] { return !messages.boxes.empty(); }));
    // The close comes before the box. A box shown first would run its message loop while the room
    // still had its tab.
    EXPECT_EQ((std::vector<std::string>{"CloseRoom " + std::to_string(roomId) + " 1", "box 再见"}),
              EventsFrom("CloseRoom"));
    EXPECT_TRUE(hub->tabs.empty());
}

TEST_F(RoomWindow, AClosedRoomWhoseBoxIsOpenGoesWhenTheBoxIsAnswered)
{
    const int me = 4181;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}}));
    script.Send(*TextPackage(RPK_NOTICE_BOX, "请注意"));
    // Gives the notice's box time to open, so that the close arrives while the room's handler is
    // still waiting for the answer.
    script.Sleep(100);
    script.Send(*TextPackage(RPK_CLOSE_ROOM, "再见"));
    HWND roomWindow = nullptr;
    bool closedWhileOpen = false;
    // Set before the room is entered, because the box can come up as soon as messages are pumped.
    // The window handle is therefore captured by reference and filled in after Enter returns.
    messages.answer = [&](const stShownBox& box) -> INT_PTR {
        // Only the first box runs the nested loop. The box for 再见 comes from the close itself and
        // is answered at once.
        if (box.strText == "请注意") {
            // The box's loop runs the lobby's messages: the server's close.
            closedWhileOpen = PumpUntil([&] { return hub->tabs.empty(); });
            EXPECT_TRUE(::IsWindow(roomWindow)) << "not deleted under its own handler";
        }
        return IDOK;
    };
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    // Keeps the handle and not the pointer: the room object is deleted during this test, and
    // IsWindow can still be asked about a handle then.
    roomWindow = *room;
    ASSERT_TRUE(PumpUntil([&] { return messages.boxes.size() == 2; }));
    EXPECT_TRUE(closedWhileOpen);
    EXPECT_EQ((std::vector<std::string>{"请注意", "再见"}), messages.Texts());
    // The deletion is put off until the outer handler has returned, so it needs further pumping
    // here and cannot be checked straight after the second box.
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(roomWindow); })) << "deleted once the handler returned";

    // The lobby runs on: another room opens and lists its user.
    RoomScript next;
    next.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{4182, "我", 1000}}));
    CDlgRoom* other = Enter(4182, next);
    ASSERT_TRUE(other);
    EXPECT_TRUE(PumpUntil([&] { return other->GetUserCount() == 1; }));
}

TEST_F(RoomWindow, ALostConnectionClosesTheRoomAndYesEntersAgain)
{
    const int me = 4191;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}}));
    script.Sleep(100);
    script.Close();
    int questions = 0;
    messages.answer = [&](const stShownBox& box) -> INT_PTR {
        EXPECT_EQ("提示", box.strCaption);
        // The low four bits of a message box type hold its buttons. The mask leaves out the icon
        // and other flags, so the check does not depend on them.
        EXPECT_EQ(MB_YESNO, box.nType & 0xF);
        // The portal plays the same script when the user enters again, so the second connection is
        // lost as well. Answering No the second time ends what would otherwise repeat without end.
        return ++questions == 1 ? IDYES : IDNO;
    };
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    const std::string roomId = std::to_string(room->GetRoomId());
    ASSERT_TRUE(PumpUntil([&] { return questions == 2; }, 15000));
    const std::string lost = "box     您与“游戏大厅 > 测试房间”房间的连接\n已断开, 请重新进入房间.";
    const std::vector<std::string> events = EventsFrom("SelectRoomTab");
    // Guards the range built below: begin() + 5 needs at least five events. Later ones, from the
    // second entry, are left out of the comparison.
    ASSERT_LE(5u, events.size());
    EXPECT_EQ((std::vector<std::string>{"SelectRoomTab " + roomId, "BringToFront", "CloseRoom " + roomId + " 1", lost,
                                        "OpenRoom " + roomId}),
              std::vector<std::string>(events.begin(), events.begin() + 5));
    std::vector<int> types = ReceivedTypes(me);
    EXPECT_EQ(2, std::count(types.begin(), types.end(), RPK_ENTER_ROOM)) << "Yes entered again";
}

TEST_F(RoomWindow, KeepAlivesAreBareAndAFailedOneClosesTheRoom)
{
    const int me = 4201;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}}));
    // Each wait takes one keep-alive, so the notice behind them shows that two have arrived. The
    // lengths are read as soon as it appears, before a third is due 200 ms later.
    script.Wait(RPK_KEEP_ALIVE).Wait(RPK_KEEP_ALIVE);
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "收到"));
    hub->nKeepAliveMs = 200;
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "收到"); }));
    EXPECT_EQ((std::vector<int>{9, 9}), ReceivedLengths(me, RPK_KEEP_ALIVE));

    // The socket breaks under the room: the next keep-alive cannot go out.
    ::closesocket(room->GetServerSocket()->GetHandle());
    ASSERT_TRUE(PumpUntil([&] { return !messages.boxes.empty(); }));
    EXPECT_EQ("    您与“游戏大厅 > 测试房间”房间的连接\n已断开, 请重新进入房间.", messages.boxes[0].strText);
    EXPECT_TRUE(hub->tabs.empty());
}

// The room's keep-alives are what keeps its connection: with the portal's
// bound cut to a few seconds and the keep-alive period below it, the room
// stays open for several bounds.
TEST_F(RoomWindow, KeepAlivesKeepTheRoomOpenPastThePortalsBound)
{
    constexpr int kBoundSeconds = 2;
    constexpr UINT kPeriodMs = 500;
    // Works out to 3 * 2 * 1000 / 500 + 1 = 13. Thirteen keep-alives at 500 ms take about 6.5
    // seconds, just past three bounds of 2 seconds.
    constexpr int kKeepAlivesPastThreeBounds = 3 * kBoundSeconds * 1000 / static_cast<int>(kPeriodMs) + 1;
    const int me = 4202;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}})).Bound(kBoundSeconds);
    hub->nKeepAliveMs = kPeriodMs;
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    const int roomId = room->GetRoomId();
    auto keepAlives = [&] {
        const std::vector<int> types = ReceivedTypes(me);
        return static_cast<int>(std::count(types.begin(), types.end(), RPK_KEEP_ALIVE));
    };
    // The result is ignored on purpose, since the checks below tell which condition ended the
    // wait. The room may have been deleted by then, so its pointer is compared with the hub's
    // answer and never followed.
    PumpUntil([&] { return hub->FindRoom(roomId) != room || keepAlives() >= kKeepAlivesPastThreeBounds; }, 30000);
    EXPECT_EQ(room, hub->FindRoom(roomId)) << "the room was closed after " << keepAlives() << " keep-alives";
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_GE(keepAlives(), kKeepAlivesPastThreeBounds);
}

TEST_F(RoomWindow, NothingIsSentIntoAProxysHandshakeWhileItRuns)
{
    // The proxy answers the greeting after a second; meanwhile the room's
    // keep-alive comes due ten times, and a second room closes.
    struct NoProxyAfterwards
    {
        // The proxy setting is global. Resetting it in a destructor also covers the early returns
        // of the ASSERT macros, so later tests connect directly again.
        ~NoProxyAfterwards() { SetProxyConfig(PROXY_NONE, "", 0, "", "", false, ""); }
    } noProxyAfterwards;
    SetProxyConfig(PROXY_SOCKS5, "127.0.0.1", PeerPort("LUMO_SLOW_SOCKS_PORT"), "", "", false, "");
    // The proxy's log may already hold entries from before this test. Remembering its length lets
    // the check below look at the new ones alone.
    const size_t logged = PeerRecord("slow-socks.txt").size();
    hub->nKeepAliveMs = 100;

    const int left = 4272;
    RoomScript nothing;
    CDlgRoom* leaving = Enter(left, nothing);
    ASSERT_TRUE(leaving);
    PumpFor(300);  // its greeting is out
    // Closing normally sends a leave. Here the proxy has not answered yet, so those bytes would
    // land in the middle of its handshake and be taken for a request.
    hub->CloseRoom(leaving->GetRoomId(), FALSE);

    const int me = 4271;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}}));
    script.Wait(RPK_KEEP_ALIVE);
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "收到"));
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    EXPECT_TRUE(StaysOpenUntilChatShows(room, "收到", 15000));
    EXPECT_TRUE(messages.boxes.empty());

    // The proxy got nothing from the closed room after its greeting, and the
    // open room's CONNECT request whole, right after the greeting's answer.
    char target[16];
    std::snprintf(target, sizeof target, "7f000001%04x", PeerPort("LUMO_ROOM_PORT"));
    const std::vector<std::string> log = PeerRecord("slow-socks.txt");
    std::vector<std::string> requests(log.begin() + std::min(logged, log.size()), log.end());
    // An entry with nothing after the word is a connection that ended without a request, as
    // expected of the closed room. Had that room written anything, its bytes would follow the word
    // and the entry would stay and fail the comparison.
    requests.erase(std::remove(requests.begin(), requests.end(), "request "), requests.end());
    // The bytes 05 01 00 01 are SOCKS version 5, CONNECT, the reserved byte and an IPv4 address. A
    // keep-alive sent too early would stand in front of them or among them.
    EXPECT_EQ((std::vector<std::string>{"request 05010001" + std::string(target), "relayed"}), requests);
    // The room server: the enter-room request first, then keep-alives only.
    const std::vector<int> types = ReceivedTypes(me);
    ASSERT_LE(2u, types.size());
    EXPECT_EQ(RPK_ENTER_ROOM, types[0]);
    // With the first entry known to be the enter request, the remaining size() - 1 must equal the
    // number of keep-alives. Any other type makes the two differ.
    EXPECT_EQ(types.size() - 1, static_cast<size_t>(std::count(types.begin(), types.end(), RPK_KEEP_ALIVE)));
    EXPECT_TRUE(ReceivedTypes(left).empty()) << "the closed room's leave was dropped with its connection";
}

TEST_F(RoomWindow, ShortPackagesAreDroppedQuietly)
{
    const int me = 4211;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {7, "小红", 300}}));
    // These types are sent without a single field. An empty leave must not remove a user, an empty
    // enter reply must not count as a refusal, and an empty close must not close the room.
    const int types[] = {RPK_ENTER_ROOM_REPLY, RPK_LEAVE_ROOM, RPK_USER_LIST, RPK_SIT_DOWN, RPK_USER_SEATED,
                         RPK_ROOM_CHAT, RPK_GROUP_CHAT, RPK_USER_STOOD_UP, RPK_USER_STATE, RPK_NOTICE_BOX,
                         RPK_NOTICE_CHAT, RPK_ROOM_OPTIONS, RPK_CLOSE_ROOM, RPK_IGNORED_116, RPK_WEALTH_TOO_LOW,
                         RPK_HALL_VERSION, RPK_ENTER_ROOM};
    for (int type : types)
        script.Send(CPackage(type, 1024));
    // Cut one byte short of a whole field list.
    auto chat = ChatPackage(RPK_ROOM_CHAT, 7, "半句", 180, 0, 0, 0);
    script.Send(*chat, 1);
    // Names user 7, who is in the list, and gives a first short of 4 but nothing after it. The
    // user must stay idle, so a package that ends early may not be applied in part.
    auto seated = std::make_unique<CPackage>(RPK_USER_STATE, 1024);
    seated->WriteInt(7).WriteShort(4);
    script.Send(*seated);
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "仍然连着"));
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "仍然连着"); }));
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(2u, room->GetUserCount());
    EXPECT_FALSE(ChatShows(room, "半句"));
    EXPECT_EQ(USER_IDLE, room->FindUser(7)->nState);
    EXPECT_EQ(std::vector<int>{room->GetRoomId()}, hub->tabs);
}

TEST_F(RoomWindow, TheGameClientsConnectionCarriesNoServerTypes)
{
    const int me = 4221;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}}));
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return room->GetUserCount() == 1; }));
    // Drops the events of entering, so the check for an empty list at the end covers the four
    // packages below and nothing else.
    hub->events.clear();

    CPackage users(RPK_USER_LIST, 1024);
    users.WriteInt(0);
    WriteWireUser(users, {666, "冒充", 1});
    auto start = std::make_unique<CPackage>(RPK_START_GAME, 1024);
    start->WriteInt(me).WriteInt(3);
    // The first two entries stay owned by their local variables. The last two are released into
    // this array and must be deleted by hand after the loop.
    const CPackage* fromGame[] = {&users, start.get(), TextPackage(RPK_CLOSE_ROOM, "伪造").release(),
                                  HallNotice(103, "伪造公告").release()};
    for (const CPackage* built : fromGame) {
        Arrived arrived(*built);
        CPackage package = arrived.Package();
        // FALSE marks the package as coming from the game client and not from the room server. The
        // return value is 1 even though the package has no effect, so it cannot be used to tell
        // whether something was done.
        EXPECT_EQ(1, room->OnPackage(package, static_cast<int>(arrived.bytes.size()), FALSE, room->GetRoomId()));
    }
    delete fromGame[2];
    delete fromGame[3];
    // Some effects, such as closing a room, may come through posted messages. Pumping gives them
    // time to appear before the checks that nothing happened.
    PumpFor(200);
    EXPECT_FALSE(room->FindUser(666));
    EXPECT_FALSE(ChatShows(room, "伪造"));
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_TRUE(hub->events.empty());
    EXPECT_EQ(std::vector<int>{room->GetRoomId()}, hub->tabs);
}

TEST_F(RoomWindow, PictureOfARoomWithUsersChatAndASystemLine)
{
    const int me = 4231;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 4,
                                 {{me, "我", 1000, 0}, {2, "小红", 3000, 1, 1, 150}, {3, "张三", 800, 2, 2, 80},
                                  {1001, "李四", 60, 3, 0, 20, 5}}));
    script.Send(*ChatPackage(RPK_ROOM_CHAT, 2, "大家好/wx欢迎来到测试房间", 180, 0, 0, 160));
    script.Send(*ChatPackage(RPK_ROOM_CHAT, 3, "一起来下棋吧/kk", 240, 200, 0, 0));
    script.Send(*HallNotice(103, "今晚八点有比赛，欢迎参加"));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "【公告】新用户注册送100游戏币"));
    CDlgRoom* room = Enter(me, script);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "新用户注册"); }));
    hub->ShowWindow(SW_SHOW);
    // Puts the caret at the start with nothing selected, so the saved picture shows the chat from
    // its first line and without a highlight.
    Panel(room).ChatText().SetSel(0, 0);
    PumpMessages(300);
    WindowPicture(*hub).Save("room_window.bmp");
}

TEST_F(RoomWindow, TheRightPaneKeepsItsWidthAndChatRoomsTakeTheWhole)
{
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{4241, "我", 1000}}));
    CDlgRoom* room = Enter(4241, script);
    ASSERT_TRUE(room);
    // Gives the panel's edges in the room's own coordinates. Passing two points makes
    // MapWindowPoints convert both corners of the rectangle, so the numbers below do not depend on
    // where the lobby stands.
    auto panelRect = [&](CDlgRoom* r) {
        RECT rect = Panel(r).GetWindowRect();
        ::MapWindowPoints(nullptr, *r, reinterpret_cast<POINT*>(&rect), 2);
        return std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom};
    };
    room->MoveWindow(0, 0, 1000, 600);
    // The pane is 1000 - 670 = 330 wide, and its bottom is 600 - 26 = 574.
    EXPECT_EQ((std::vector<LONG>{670, 0, 1000, 574}), panelRect(room)) << "one tab: no tab bar; the input bar's 26 below";
    EXPECT_EQ(1, room->SendMessage(WM_SPLITTER_MOVED, 40, 9999)) << "not one of the room's splitters";
    // Moving the splitter right by 40 leaves a pane of 330 - 40 = 290, so its left edge goes to
    // 710. The result 0 means handled, against 1 for the unknown id above.
    EXPECT_EQ(0, room->SendMessage(WM_SPLITTER_MOVED, 40, IDC_ROOM_SPLITTER_V));
    EXPECT_EQ(710, panelRect(room)[0]) << "the pane narrowed by the distance";
    room->MoveWindow(0, 0, 240, 600);
    // The room is now 240 wide and the pane would need 290. It gets 240 / 3 = 80 instead, which
    // puts its left edge at 240 - 80 = 160.
    EXPECT_EQ(160, panelRect(room)[0]) << "narrower than the pane: a third of the width";

    RoomScript chat;
    chat.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{4242, "我", 1000}}));
    CDlgRoom* chatRoom = Enter(4242, chat, ROOM_CHAT);
    ASSERT_TRUE(chatRoom);
    chatRoom->MoveWindow(0, 0, 1000, 600);
    // The panel spans the full width here. Its bottom at 552 leaves 600 - 552 = 48 for the two
    // bars, 26 of them for the input bar as in the other room.
    EXPECT_EQ((std::vector<LONG>{0, 200, 1000, 552}), panelRect(chatRoom)) << "below the voice list, above tab bar and input bar";
    EXPECT_TRUE(ChatShows(chatRoom, "请双击上方的房间列表"));
}

TEST_F(RoomWindow, EscapeDoesNotCloseTheRoom)
{
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{4251, "我", 1000}}));
    CDlgRoom* room = Enter(4251, script);
    ASSERT_TRUE(room);
    MSG escape = {};
    escape.hwnd = *room;
    escape.message = WM_KEYDOWN;
    escape.wParam = VK_ESCAPE;
    // TRUE means the key was consumed. Passed on to the dialog handling, Escape would become an
    // IDCANCEL command, which closes a dialog by default.
    EXPECT_TRUE(room->PreTranslateMessage(&escape));
    PumpFor(50);
    EXPECT_TRUE(::IsWindow(*room));
    EXPECT_EQ(std::vector<int>{room->GetRoomId()}, hub->tabs);
}
