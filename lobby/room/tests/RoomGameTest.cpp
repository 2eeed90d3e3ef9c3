// The room's game client under Wine against the test portal's room server
// (which echoes the game protocol) and a stand-in game client program: its
// start from a seat and from the server's order, the room data and table
// users it gets, the relay and chat filter, the updates passed on in its
// forms, its end, the restart question and the room's close.
#include "RoomTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "ProgramRuns.h"
#include "hall/account/DlgCoinExchange.h"
#include "hall/web/AccountWebInterface.h"
#include "net/http/HttpFetch.h"
#include "net/util/FileUtil.h"
#include "net/wire/CurrentUser.h"
#include "room/core/RoomPackageType.h"
#include "room/core/RoomProps.h"
#include "store/GameRegistry.h"
#include "ui/dialogs/DlgHotKey.h"
#include "ui/skin/SkinConfig.h"

namespace {

const char kGameKey[] = "standgame";
const char kStarting[] = "正在启动游戏,请稍候....";
const char kRefused[] = "【系统消息】您的发言违反了规定，无法被发送";
const char kAskRestart[] = "游戏非正常中止，您是否重新进入\n注意:选'否'会被判逃跑";

std::string Hex(const CPackage& package)
{
    std::string text;
    char pair[3];
    for (uint32_t i = 0; i < package.GetLength(); ++i) {
        snprintf(pair, sizeof pair, "%02x", package.GetBuffer()[i]);
        text += pair;
    }
    return text;
}

// A package as the stand-in's script sends it, its checksum byte as given.
std::string ScriptPackage(int type, const std::function<void(CPackage&)>& fields, uint8_t checksum = 0,
                          uint32_t cutBytes = 0)
{
    // The fields are written by the caller's function; a null one leaves a package of the bare
    // header, as for RPK_GAME_STARTED.
    CPackage package(type, 1024);
    if (fields)
        fields(package);
    // The cut takes bytes off the end of the body. The length at offset 0 is then rewritten to the
    // shorter size, so the package still frames correctly in the stream and just its last fields
    // are missing.
    std::vector<uint8_t> bytes(package.GetBuffer(), package.GetBuffer() + package.GetLength() - cutBytes);
    const auto length = static_cast<uint32_t>(bytes.size());
    std::memcpy(bytes.data(), &length, 4);
    // Byte 8 is the last of the 9-byte header. It is set after the fields are written, so the
    // given value stands whatever the package class put there.
    bytes[8] = checksum;
    CPackage cut(bytes.data());
    return "send " + Hex(cut);
}

// One package the stand-in got.
struct stGot
{
    // The bytes hold the whole package, so offsets count from the header and the body starts at 9.
    // The readers copy with memcpy because fields follow strings at odd offsets; they check no
    // bounds, so a test asserts the size or the layout first.
    int type;
    std::vector<uint8_t> bytes;
    int32_t Int(size_t at) const { int32_t v = 0; std::memcpy(&v, bytes.data() + at, 4); return v; }
    int16_t Short(size_t at) const { int16_t v = 0; std::memcpy(&v, bytes.data() + at, 2); return v; }
};

class RoomGame : public PanelTest
{
protected:
    static void SetUpTestSuite()
    {
        // The base suite is set up first; the figure folders are then made for the catalogue. Just
        // 0 and 1 exist, so a user with figure 7 has none there.
        PanelTest::SetUpTestSuite();
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
        // Two avatar figures, 0 and 1, in the program folder.
        for (const char* number : {"0", "1"}) {
            const std::string folder = GetAppFolder() + "outshow\\" + number + "\\";
            std::filesystem::create_directories(folder);
            for (const char* name : {"nude.gif", "default.gif"})
                std::ofstream(folder + name, std::ios::binary) << "GIF89a";
        }
    }

    void SetUp() override
    {
        PanelTest::SetUp();
        // Without the room server no test can run, so the missing port ends the setup here with
        // the command to use.
        ASSERT_NE(0, PeerPort("LUMO_ROOM_PORT")) << "run under tests/portal/with_net_peers.py";
        SetUserMessages(&messages);
        // Message boxes go into the same list as the hub's own events, so Saw() finds "box ..."
        // and "tip ..." alike.
        messages.pEvents = &hub->events;
        g_HallRecord.nVersion = 5;
        g_bBossHidden = FALSE;
        g_pSkinConfig = &scene;
        // The lobby "installed" one folder below the program folder: the
        // game's default folder is then <program folder>\standgame.
        std::string program = GetAppFolder();
        program.pop_back();
        folder = program + "\\" + kGameKey;
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Corvantis\\LumoGame\\vidudezo", 0,
                                                   nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
        // The lobby's path is written to the registry before any room opens, since the game's
        // default folder is worked out from it. The parameter file and the record of an earlier
        // test are deleted too, or their lines would be taken for this test's.
        const std::string lobby = GetAppFolder() + "hall\\LumoGame.exe";
        ::RegSetValueExA(key, "EXEPATH", 0, REG_SZ, reinterpret_cast<const BYTE*>(lobby.c_str()),
                         static_cast<DWORD>(lobby.size() + 1));
        ::RegCloseKey(key);
        ::DeleteFileA("c:\\param.txt");
        ::DeleteFileA(Record().c_str());
        ASSERT_TRUE(hub->Create());
        // The room's body is a web page until table rooms open; for its game
        // client it is a table room of the stand-in's game.
        hub->afterCreate = [this](CDlgRoom& room) {
            // The copy leaves info as a web room for the hub, while the room itself sees a table
            // room. Both tableInfo and game are fixture members and are passed by pointer, so they
            // must stay alive as long as the room.
            tableInfo = info;
            tableInfo.nKind = ROOM_TABLES;
            room.SetRoomInfo(&tableInfo);
            room.LoadRoomTables(&game);
        };
    }
    void TearDown() override
    {
        // The hub is declared first and would otherwise be destroyed last, after the messages,
        // skin, room data and game that its rooms point to. Resetting it here ends the rooms while
        // all of those still exist.
        hub.reset();
        // Lets messages still queued from the closing rooms run before the message hook and the
        // skin are taken away.
        PumpFor(50);
        SetUserMessages(nullptr);
        g_pSkinConfig = nullptr;
        g_bBossHidden = FALSE;
        PanelTest::TearDown();
    }

    CDlgRoom* Enter(int userId, const RoomScript& script, const std::vector<std::string>& gameScript)
    {
        std::ofstream(folder + "\\" + kGameKey + ".script") << [&] {
            std::string text;
            for (const std::string& line : gameScript)
                text += line + "\n";
            return text;
        }();
        script.WriteFor(userId);
        // Resets everything left from an earlier test. A test that needs more, such as a ticket or
        // prepaid coins, must therefore set it after Enter; set before, it is lost here.
        g_CurrentUser = stCurrentUser();
        g_CurrentUser.nUserId = userId;
        g_CurrentUser.strAccount = "user" + std::to_string(userId);
        g_CurrentUser.info.dwGameCoin = 1000;
        // Gives each user number a room id of its own within a thousand: user 4601 gets room 701,
        // user 4621 room 721.
        info.nId = userId % 1000 + 100;
        SetRoomText(info.szHost, "127.0.0.1");
        info.nPort = PeerPort("LUMO_ROOM_PORT");
        SetRoomText(info.szName, "游戏房间");
        info.nKind = ROOM_WEB;
        return hub->Open(info);
    }

    std::string Record() const { return folder + "\\" + kGameKey + ".record"; }
    std::vector<std::string> RecordLines() const
    {
        std::vector<std::string> lines;
        std::ifstream file(Record());
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }
    bool RecordHas(const std::string& line) const
    {
        const auto lines = RecordLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Turns the "recv TYPE HEX" lines into packages in the order they came. Lines of other kinds
    // (cmd, cwd, param, exit) do not match the pattern and are passed over.
    std::vector<stGot> Got() const
    {
        std::vector<stGot> got;
        for (const std::string& line : RecordLines()) {
            int type = 0;
            // Holds 65535 digits, that is packages up to 32767 bytes; the width in the format
            // below must stay one less than this size.
            char hex[65536];
            if (sscanf(line.c_str(), "recv %d %65535s", &type, hex) != 2)
                continue;
            stGot one{type, {}};
            // Takes two digits at a time and stops at an unpaired last one. For example "0500"
            // gives the bytes 5 and 0.
            for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
                one.bytes.push_back(static_cast<uint8_t>(std::stoul(std::string(hex + i, 2), nullptr, 16)));
            got.push_back(one);
        }
        return got;
    }
    std::vector<int> GotTypes() const
    {
        std::vector<int> types;
        for (const stGot& one : Got())
            types.push_back(one.type);
        return types;
    }
    // The pointer leads into a list shared by all calls, which the next call of First replaces.
    // Use the result before calling again, or copy it as the first test does with the room data.
    // Null means that no such package has come.
    const stGot* First(int type) const
    {
        static std::vector<stGot> got;
        got = Got();
        for (const stGot& one : got)
            if (one.type == type)
                return &one;
        return nullptr;
    }
    // Searches the server's record for one user as text, without parsing it, and gives the hex of
    // each package of that type in order.
    static std::vector<std::string> ServerHex(int userId, int type)
    {
        std::vector<std::string> hex;
        for (const std::string& line : PeerRecord("room-" + std::to_string(userId) + ".txt")) {
            // The comma after the number is part of the search, so type 90 does not also match
            // 907.
            if (line.find("\"type\": " + std::to_string(type) + ",") == std::string::npos)
                continue;
            // The key with its opening quote is eight characters long, hence the 8 added below to
            // reach the first digit; the text then runs to the closing quote.
            const size_t at = line.find("\"hex\": \"");
            if (at != std::string::npos)
                hex.push_back(line.substr(at + 8, line.find('"', at + 8) - at - 8));
        }
        return hex;
    }
    bool Saw(const std::string& event) const
    {
        return std::find(hub->events.begin(), hub->events.end(), event) != hub->events.end();
    }
    std::string Parameters(const CDlgRoom* room) const
    {
        // The port's number as the socket layer keeps it, bytes swapped.
        return std::to_string(room->GetRoomId()) + ";" + std::to_string(g_wListenPort);
    }

    // Made with the fixture, before SetUp, because the message hook is given the address of its
    // event list.
    std::unique_ptr<FakeHub> hub = std::make_unique<FakeHub>();
    RoomMessages messages;
    CSkinConfig scene{TRUE};
    stRoomInfo info;
    stRoomInfo tableInfo;
    CGameRegistry game{kGameKey, 0};
    std::string folder;
};

// The profile page's reply to the next request; none: not found.
void ScriptProfileReply(const char* reply)
{
    // The web base serves this file, so writing or deleting it changes the answer to the next
    // request without restarting the server.
    const std::string page = GetAppFolder() + "profile-pages\\interface\\Numeric.jsp";
    if (!reply) {
        ::DeleteFileA(page.c_str());
        return;
    }
    std::ofstream(page, std::ios::binary | std::ios::trunc) << reply;
}

// The profile requests the portal recorded (fields decoded, secrets masked).
std::vector<std::string> ProfileRequests()
{
    return WebBaseRequests("/interface/Numeric.jsp");
}

std::unique_ptr<CPackage> Seated(int32_t user, int16_t table, int16_t seat, int32_t stake)
{
    // The body is user, table, seat, a zero byte, the stake and a last zero byte. For the room's
    // own user this package is also what starts the game client.
    auto package = std::make_unique<CPackage>(RPK_USER_SEATED, 1024);
    package->WriteInt(user).WriteShort(table).WriteShort(seat).WriteByte(0).WriteInt(stake).WriteByte(0);
    return package;
}

std::unique_ptr<CPackage> Pair(int type, int32_t first, int32_t second)
{
    // Serves the packages whose body is two numbers: user and state for RPK_USER_STATE, user and
    // ordered state for RPK_START_GAME.
    auto package = std::make_unique<CPackage>(type, 1024);
    package->WriteInt(first).WriteInt(second);
    return package;
}

}  // namespace

TEST_F(RoomGame, ASeatStartsTheGameClientWhichGetsTheRoomAndTalksThroughTheRoom)
{
    const int me = 4601;
    RoomScript script;
    // The last number of each user is the figure. 李四 has 7, for which there is no folder, so three
    // seated users give two figures further down.
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 4,
                                 {{me, "我", 1000, 0}, {4602, "张三", 500, 1}, {4603, "李四", 800, 7},
                                  {4604, "王五", 600, 1}}));
    // The own user sits down last, so the other two are already at table 3 when the game client
    // starts and asks who is there.
    script.Send(*Seated(4602, 3, 1, 50)).Send(*Seated(4603, 3, 2, 50)).Send(*Seated(me, 3, 0, 50));
    // The game client has connected: the server hears the short room data.
    script.Wait(RPK_GAME_ROOM_DATA);
    // Holds the updates back until the game package has come through the room. The two chat lines
    // were sent before it, so by then the filter has dealt with them.
    script.Wait(1200);
    {
        // Table 3 is the own one. The record gives 4602 the score 777, which the room keeps, and
        // the 2 after it reaches the game client at offset 21.
        auto score = std::make_unique<CPackage>(RPK_SCORE_UPDATE, 1024);
        score->WriteInt(3).WriteInt(1).WriteInt(4602).WriteInt(777).WriteInt(2).WriteInt(9).WriteInt(8).WriteInt(7)
            .WriteInt(6);  // ends after its records
        script.Send(*score);
        // The table named in the package decides, not the user's seat: 4603 sits at table 3, but
        // the package says 2, so the game client hears nothing. The room still takes the 4321
        // coins into its user list.
        auto coins = std::make_unique<CPackage>(RPK_COIN_UPDATE, 1024);
        coins->WriteInt(2).WriteInt(1).WriteInt(4603).WriteInt(4321).WriteInt(5);  // another table
        script.Send(*coins);
        auto balances = std::make_unique<CPackage>(RPK_COIN_BALANCES, 1024);
        balances->WriteInt(2).WriteInt(4602).WriteInt(1500).WriteInt(9999).WriteInt(12);  // 9999 not here
        script.Send(*balances);
        auto notice = std::make_unique<CPackage>(RPK_HALL_VERSION, 1024);
        notice->WriteInt(101).WriteInt(102).WriteInt(0).WriteInt(2).WriteString("维护通知");
        script.Send(*notice);
    }
    // A user joins the own table; the order to start while the client is
    // connected only tells it again.
    script.Send(*Seated(4604, 3, 3, 50));
    // With a running client this order must not start a second one; the single "cmd" line checked
    // below shows it.
    script.Send(*Pair(RPK_START_GAME, me, 3));
    // The room must stop this line: the server's record stays without chat, and the game client
    // gets the refusal as system text.
    const std::string forbidden = ScriptPackage(RPK_GAME_CHAT, [](CPackage& p) {
        p.WriteByte(0).WriteInt(0).WriteString("谁有外挂");
    });
    // Eight bytes off the end take at least the whole text and its two-byte length, so the chat
    // line cannot be read. It must not reach the server either.
    const std::string cutChat = ScriptPackage(RPK_GAME_CHAT, [](CPackage& p) {
        p.WriteByte(0).WriteInt(0).WriteString("你好");
    }, 0, 8);
    // The checksum byte is chosen by hand, so a relay that worked it out again would show. Inside
    // this test the name hides the fixture's registry member; the afterCreate hook still uses the
    // member.
    const std::string game = ScriptPackage(1200, [](CPackage& p) { p.WriteInt(42).WriteString("出牌"); }, 0x5a);
    CDlgRoom* room = Enter(me, script,
                           {"wait 913", ScriptPackage(RPK_GAME_STARTED, nullptr), forbidden, cutChat, game,
                            "wait 1200", "wait 500", "wait 908", ScriptPackage(RPK_GAME_SHOW_LOBBY, nullptr), "hold 1000",
                            "exit 0"});
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return RecordHas("exit 0"); }, 20000));
    ASSERT_TRUE(PumpUntil([&] { return !ServerHex(me, RPK_GAME_EXIT).empty(); }));

    const std::vector<std::string> lines = RecordLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ("cmd \"" + folder + "\\" + kGameKey + ".exe\" " + Parameters(room), lines[0]);
    std::string programFolder = GetAppFolder();
    programFolder.pop_back();
    // The client runs in the program folder, not in its own folder below it.
    EXPECT_EQ("cwd " + programFolder, lines[1]);
    EXPECT_EQ("param -", lines[2]) << "a seat writes no parameter file";
    EXPECT_TRUE(Saw("tip " + std::string(kStarting) + " 0"));
    EXPECT_TRUE(Saw("tip closed"));

    // Room data, catalogues, the props, then the table's users and their
    // figures.
    const std::vector<int> types = GotTypes();
    // Guards the range of six taken from the front below.
    ASSERT_GE(types.size(), 6u);
    EXPECT_EQ((std::vector<int>{RPK_GAME_ROOM_DATA, RPK_GAME_CATALOGUES, RPK_PROP_RECORDS, RPK_PROP_LIST,
                                RPK_GAME_TABLE_USERS, RPK_GAME_USER}),
              std::vector<int>(types.begin(), types.begin() + 6));
    // Copied, since later calls of First replace the list it points into. The fields are the user
    // at 9, the length of the name at 13, the name from 15, and behind it the table, the seat and
    // the state.
    const stGot data = *First(RPK_GAME_ROOM_DATA);
    EXPECT_EQ(me, data.Int(9));
    const std::string name = "游戏房间";
    EXPECT_EQ(static_cast<int16_t>(name.size()), data.Short(13));
    EXPECT_EQ(3, data.Short(15 + name.size()));
    EXPECT_EQ(0, data.Short(17 + name.size()));
    EXPECT_EQ(3, data.Int(19 + name.size())) << "waiting at the table";
    // Three users at this point: the own user, 4602 and 4603. 4604 sits down later and is told in
    // a package of its own.
    EXPECT_EQ(3, First(RPK_GAME_TABLE_USERS)->Short(9)) << "王五 is not at the table yet";
    EXPECT_EQ(2, First(RPK_GAME_USER)->Int(9)) << "figure 7 is not in the catalogue";
    // The server's short room data: id, name, table, seat, state.
    const std::vector<std::string> shortData = ServerHex(me, RPK_GAME_ROOM_DATA);
    ASSERT_FALSE(shortData.empty());
    // Two digits a byte: 9 bytes of header, 4 for the id, 2 and the name's bytes, 2 for the table,
    // 2 for the seat and 4 for the state. A longer package would mean that the server got the game
    // client's fuller form.
    EXPECT_EQ(2u * (9 + 4 + 2 + name.size() + 2 + 2 + 4), shortData[0].size());

    // The relay: the chat filter, a cut chat line, a game package both ways.
    const stGot* refused = First(RPK_GAME_SYSTEM_TEXT);
    ASSERT_TRUE(refused);
    // The text begins at 11, behind the header and its two-byte length, and runs to the end with
    // no terminator.
    EXPECT_EQ(std::string(kRefused), std::string(refused->bytes.begin() + 11, refused->bytes.end()));
    EXPECT_TRUE(ServerHex(me, RPK_GAME_CHAT).empty());
    // Drops the script's "send " and leaves the hex alone, to be compared with the server's.
    const std::string gameHex = game.substr(5);
    EXPECT_EQ(std::vector<std::string>{gameHex}, ServerHex(me, 1200)) << "byte for byte, its checksum byte too";
    const stGot* echoed = First(1200);
    ASSERT_TRUE(echoed);
    EXPECT_EQ(0x5a, echoed->bytes[8]);

    // Updates: 73 for the own table as 906 without its optional part, 83
    // for another table not at all, 121 as 992, notice kind 102 as 500.
    const stGot* score = First(RPK_GAME_SCORE_UPDATE);
    ASSERT_TRUE(score);
    // Four numbers follow the header. The score itself is left out of this form, so it is checked
    // in the room's user list instead.
    EXPECT_EQ(9u + 16, score->bytes.size());
    EXPECT_EQ(1, score->Int(9)) << "same room";
    EXPECT_EQ(4602, score->Int(17));
    EXPECT_EQ(2, score->Int(21));
    EXPECT_EQ(777, room->FindUser(4602)->nScore);
    EXPECT_FALSE(First(RPK_GAME_COIN_UPDATE));
    // The room's own list follows the update though the game client was not told.
    EXPECT_EQ(4321, room->FindUser(4603)->nGameCoin);
    const stGot* balances = First(RPK_GAME_COIN_BALANCES);
    ASSERT_TRUE(balances);
    // A count, then two pairs of user and coins: 4602 at 13, 1500 at 17, 9999 at 21 and 12 at 25.
    EXPECT_EQ(9u + 4 + 16, balances->bytes.size());
    EXPECT_EQ(9999, balances->Int(21)) << "users not in the room pass too";
    EXPECT_EQ(1500, room->FindUser(4602)->nGameCoin);
    const stGot* notice = First(RPK_HALL_VERSION);
    ASSERT_TRUE(notice);
    EXPECT_EQ(2, notice->Int(9));
    EXPECT_EQ(10000, notice->Int(13));
    EXPECT_TRUE(Saw("ShowNotice 维护通知 2"));
    EXPECT_TRUE(Saw("SelectRoomTab " + std::to_string(room->GetRoomId())));

    // The joining user: its record, then its figure. The start order: the
    // room data again, the table's users and bring forward; no second start.
    const std::vector<int> all = GotTypes();
    const auto joined = std::find(all.begin(), all.end(), RPK_GAME_USER_JOINED);
    ASSERT_NE(all.end(), joined) << ::testing::PrintToString(all);
    // The figure is read from the entry after the joined record, so there must be one.
    ASSERT_NE(all.end(), joined + 1);
    EXPECT_EQ(RPK_GAME_USER, joined[1]);
    const auto again = std::find(all.begin(), all.end(), RPK_GAME_ROOM_DATA_AGAIN);
    ASSERT_NE(all.end(), again);
    EXPECT_EQ((std::vector<int>{RPK_GAME_ROOM_DATA_AGAIN, RPK_GAME_CATALOGUES, RPK_GAME_TABLE_USERS, RPK_GAME_USER,
                                RPK_GAME_BRING_FORWARD}),
              std::vector<int>(again, std::min(all.end(), again + 5)));
    EXPECT_EQ(1u, ServerHex(me, RPK_GAME_ROOM_DATA_AGAIN).size());
    EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("cmd", 0) == 0; }));

    // Exit code 0: the room server hears the game client's exit, once.
    PumpFor(600);
    // The report is nothing but a header, 9 bytes long, and an exit code of 0 brings up no
    // question.
    EXPECT_EQ(std::vector<int>{9}, ReceivedLengths(me, RPK_GAME_EXIT));
    EXPECT_TRUE(messages.boxes.empty());
}

// Starts the client by the server's order instead of a seat, lets it end with code 3 twice, and
// answers the restart question first with yes and then with no.
TEST_F(RoomGame, TheServersOrderStartsItWithAParameterFileAndACrashMayRestart)
{
    const int me = 4621;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000, 0}}));
    script.Send(*Pair(RPK_USER_STATE, me, USER_PLAYING));
    // Two orders that must start nothing: one names another user, the other the own user with the
    // idle state. The pause after them gives a wrong start time to show up as an extra "param"
    // line.
    script.Send(*Pair(RPK_START_GAME, 4699, 3)).Send(*Pair(RPK_START_GAME, me, USER_IDLE));
    script.Sleep(300);
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "未启动"));
    script.Send(*Pair(RPK_START_GAME, me, USER_PLAYING));
    int asked = 0;
    std::vector<std::string> paramAtRestart;
    // Other boxes are answered with OK and not counted, so the counter stands for restart
    // questions alone.
    messages.answer = [&](const stShownBox& box) -> INT_PTR {
        if (box.strText != kAskRestart)
            return IDOK;
        ++asked;
        // The file of the first run is deleted before the restart. If the restart relied on the
        // old file, the second run would record "param -" instead of the parameters.
        if (asked == 1) {
            ::DeleteFileA("c:\\param.txt");
            return IDYES;
        }
        return IDNO;
    };
    // It runs long enough for the exit watch to see it running.
    CDlgRoom* room = Enter(me, script, {"sleep 1000", "exit 3"});
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return asked == 2; }, 20000)) << ::testing::PrintToString(hub->events)
                                                               << ::testing::PrintToString(RecordLines());
    ASSERT_TRUE(PumpUntil([&] { return !ServerHex(me, RPK_GAME_EXIT).empty(); }));
    // Two runs: the order for the own user in state 5 and the restart; the
    // orders for another user and for state 1 started nothing.
    std::vector<std::string> params;
    // Collects the lines of both runs, as the record is carried on by the second one. The expected
    // text is the room id and port, with the line break shown as two bars.
    for (const std::string& line : RecordLines())
        if (line.rfind("param ", 0) == 0)
            params.push_back(line);
    const std::string expected = "param " + Parameters(room) + "||";  // a text-mode line break
    EXPECT_EQ((std::vector<std::string>{expected, expected}), params) << "the restart wrote the file again";
    // Time for a surplus report to arrive; the list below has one entry for the two runs together.
    PumpFor(600);
    EXPECT_EQ(std::vector<int>{9}, ReceivedLengths(me, RPK_GAME_EXIT)) << "each stop reported once";
}

// A running game client blocks leaving the room, but a close from the server goes through and ends
// the client with it.
TEST_F(RoomGame, ARunningGameKeepsThePlayerUntilTheServerClosesTheRoom)
{
    const int me = 4641;
    // Set before Enter, so that the lobby is already hidden when the game client connects and has
    // to be told. SetUp has just cleared it, and TearDown clears it again.
    g_bBossHidden = TRUE;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000, 0}}));
    script.Send(*Seated(me, 1, 0, 0));
    script.Wait(RPK_GAME_ROOM_DATA);
    // Leaves the room open long enough for the test to see the hide package and to ask CanLeave
    // before the close arrives.
    script.Sleep(1500);
    script.Send(*TextPackage(RPK_CLOSE_ROOM, "房间关闭"));
    // The client would stay 15 seconds by itself, longer than the close should take, so a record
    // without "exit 0" means that it was ended from outside.
    CDlgRoom* room = Enter(me, script, {"hold 15000", "exit 0"});
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return First(RPK_GAME_HIDE) != nullptr; }, 10000)) << "the boss key hides it";
    EXPECT_FALSE(room->CanLeave());
    // An empty tab list means the room is gone from the hub; the test does not use the room
    // pointer after this.
    ASSERT_TRUE(PumpUntil([&] { return hub->tabs.empty(); }, 10000));
    EXPECT_TRUE(Saw("box 房间关闭"));
    ASSERT_TRUE(PumpUntil([] { return !ProgramRuns("standgame.exe"); }, 5000)) << "the room's close ends its game client";
    EXPECT_FALSE(RecordHas("exit 0"));
}

TEST_F(RoomGame, APlayerLeavingTheOwnTableIsToldToTheGameClient)
{
    const int me = 4671;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 3, {{me, "我", 1000, 0}, {4672, "张三", 500, 1},
                                                            {4673, "李四", 800, 1}}));
    // 4672 shares table 2 with the own user and 4673 sits at table 5, so one departure concerns
    // the game client and the other does not.
    script.Send(*Seated(4672, 2, 1, 0)).Send(*Seated(4673, 5, 0, 0)).Send(*Seated(me, 2, 0, 0));
    script.Wait(RPK_GAME_ROOM_DATA);
    auto stoodUp = [](int32_t user, int16_t table, int16_t seat) {
        auto package = std::make_unique<CPackage>(RPK_USER_STOOD_UP, 1024);
        package->WriteInt(user).WriteShort(table).WriteShort(seat).WriteByte(0).WriteInt(0);
        return package;
    };
    // Another table's player leaves, then one of the own table.
    script.Send(*stoodUp(4673, 5, 0)).Send(*stoodUp(4672, 2, 1));
    CDlgRoom* room = Enter(me, script, {"wait 904", "hold 300", "exit 0"});
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return RecordHas("exit 0"); }, 20000));
    // Gathers all departures told to the client, not just the first, so that an extra one fails
    // the comparison.
    std::vector<int32_t> left;
    for (const stGot& got : Got())
        if (got.type == RPK_GAME_USER_LEFT)
            left.push_back(got.Int(9));
    EXPECT_EQ(std::vector<int32_t>{4672}, left);
    // A table of -1 marks a user who is in the room but not seated.
    EXPECT_EQ(-1, room->FindUser(4672)->nTable);
}

// The same crash as in the restart test, with the user playing too, but in a room whose options do
// not allow re-entry. The server hears of the end directly and no box appears.
TEST_F(RoomGame, ACrashWithoutReentryIsAnEndWithoutAQuestion)
{
    const int me = 4661;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000, 0}}));
    auto options = std::make_unique<CPackage>(RPK_ROOM_OPTIONS, 1024);
    options->WriteByte(0).WriteInt(0).WriteInt(0).WriteInt(0).WriteInt(0);  // re-entry 0
    // The options must come before the start order, so that they already hold when the client
    // ends.
    script.Send(*options);
    script.Send(*Pair(RPK_USER_STATE, me, USER_PLAYING));
    script.Send(*Pair(RPK_START_GAME, me, USER_PLAYING));
    CDlgRoom* room = Enter(me, script, {"sleep 1000", "exit 3"});
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return !ServerHex(me, RPK_GAME_EXIT).empty(); }, 10000));
    EXPECT_TRUE(messages.boxes.empty());
}

// The game client asks for five users' profiles. The first two questions go out together, the
// other three each meet a reply that cannot be used, and the test swaps the reply page between
// them while it pumps messages.
TEST_F(RoomGame, AProfileQuestionIsAnsweredFromThePortalOffTheWindowsThread)
{
    const int me = 4681;
    const char* port = std::getenv("LUMO_WEB_PORT");
    ASSERT_TRUE(port) << "run under tests/portal/with_web_base.py";
    SetAccountServiceBase(std::string("127.0.0.1:") + port);
    ScriptProfileReply("<r><Ret Value=\"1\"/><Nick Value=\"小明\"/><Gender Value=\"M\"/><Headid Value=\"1\"/>"
                       "<IsVip Value=\"2\"/></r>");
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000, 0}}));
    script.Send(*Seated(me, 2, 0, 0));
    // The question carries nothing but the user's number; the answer comes back under the same
    // type.
    const auto ask = [](int32_t user) { return ScriptPackage(RPK_USER_WEB_INFO, [user](CPackage& p) { p.WriteInt(user); }); };
    // Two quick questions, then one for each scripted failure.
    CDlgRoom* room = Enter(me, script, {"wait 913", ask(7), ask(8), "wait 915", "wait 915", "sleep 300", ask(9),
                                        "wait 915", "sleep 300", ask(10), "wait 915", "sleep 300", ask(11),
                                        "wait 915", "exit 0"});
    // Set here because Enter starts the current user afresh; the profile request takes its text
    // from this ticket.
    g_CurrentUser.strTicket = "t|票据>>>";  // base64 of "7||t|..." holds a "+"
    ASSERT_TRUE(room);
    // Three ways to fail: a reply with result 0, a reply without the VIP field, and no page at
    // all.
    const std::vector<const char*> failures = {"<r><Ret Value=\"0\"/></r>",
                                               "<r><Ret Value=\"1\"/><Nick Value=\"甲\"/><Gender Value=\"M\"/>"
                                               "<Headid Value=\"1\"/></r>",
                                               nullptr};
    // Counts the failures put in place so far. Two answers bring in the first, three the second
    // and four the third; five answers end the wait.
    size_t scripted = 0;
    ASSERT_TRUE(PumpUntil([&] {
        std::vector<stGot> answers;
        for (const stGot& one : Got())
            if (one.type == RPK_USER_WEB_INFO)
                answers.push_back(one);
        // The second condition keeps the index inside the list once all three failures are placed.
        if (answers.size() >= 2 + scripted && scripted < failures.size())
            ScriptProfileReply(failures[scripted++]);
        return answers.size() == 5;
    }, 20000));
    std::vector<stGot> answers;
    for (const stGot& one : Got())
        if (one.type == RPK_USER_WEB_INFO)
            answers.push_back(one);
    ASSERT_EQ(5u, answers.size());
    // A set, because the two requests run away from the window's thread and may be answered in
    // either order.
    std::set<int32_t> ids;
    for (int i = 0; i < 2; ++i) {
        ASSERT_GT(answers[i].bytes.size(), 14u);
        // A good answer has 0 at offset 9, the user at 10, the length of the nickname at 14 and
        // the nickname from 16; gender and VIP follow it, four bytes each.
        EXPECT_EQ(0, answers[i].bytes[9]);
        ids.insert(answers[i].Int(10));
        const std::string nick(answers[i].bytes.begin() + 16, answers[i].bytes.begin() + 16 + answers[i].Short(14));
        EXPECT_EQ("小明", nick);
        EXPECT_EQ(1, answers[i].Int(16 + nick.size())) << "gender M";
        EXPECT_EQ(2, answers[i].Int(20 + nick.size())) << "VIP";
    }
    EXPECT_EQ((std::set<int32_t>{7, 8}), ids) << "each answer with its own user";
    // A failed answer ends after a single byte of 1 and does not name the user it was for.
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ((std::vector<uint8_t>{1}), std::vector<uint8_t>(answers[i].bytes.begin() + 9, answers[i].bytes.end()))
            << "failure " << i - 2;
    const std::vector<std::string> requests = ProfileRequests();
    ASSERT_FALSE(requests.empty());
    // The requests are searched by part of their text, since their order in the portal's record is
    // not fixed.
    const auto asked = [&](const std::string& fields) {
        return std::any_of(requests.begin(), requests.end(),
                           [&](const std::string& r) { return r.find(fields) != std::string::npos; });
    };
    EXPECT_TRUE(asked("fields=7||*** plus=1")) << "the id, two bars and the query text; every \"+\" as %2B";
    EXPECT_TRUE(asked("fields=8||*** plus=1")) << ::testing::PrintToString(requests);
    for (const std::string& request : requests)
        EXPECT_EQ(std::string::npos, request.find("票据")) << "the web query text is not recorded";
}

namespace {

// Kind and the two numbers belong together: for kind 'T' the room counts nCount, for kind 'M' it
// counts nValue. Prop("M1", 'M', 5, 30) is therefore held as 30.
stOwnedProp Prop(const char* code, char kind, int32_t count, int32_t value)
{
    stOwnedProp prop;
    prop.strName = "道具";
    prop.strCode = code;
    prop.cKind = kind;
    prop.nCount = count;
    prop.nValue = value;
    return prop;
}

// The number of props comes first, then the records one after another, so a package cut short
// still announces its full count.
std::unique_ptr<CPackage> PropsPackage(int type, const std::vector<stOwnedProp>& props)
{
    auto package = std::make_unique<CPackage>(type, 1024);
    package->WriteInt(static_cast<int32_t>(props.size()));
    for (const stOwnedProp& prop : props)
        WriteOwnedProp(*package, prop);
    return package;
}

// Gives -1 for a prop not in the list, which keeps "not held" apart from a count of 0.
int32_t HeldCount(const CDlgRoom* room, const std::string& code)
{
    for (const stOwnedProp& prop : room->GetRoomProps().Owned())
        if (prop.strCode == code)
            return prop.nCount;
    return -1;
}

}  // namespace

// Sends one package of each prop kind and compares two results: the room's own list, and what the
// game client got. Some packages change the list, some are for the game client alone, and some are
// passed on without being applied.
TEST_F(RoomGame, PropsChangeTheOwnListAndReachTheGameClientInItsForms)
{
    const int me = 4701;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000, 0}}));
    // Records and list are sent before the seat, so the room already has them when the client
    // starts and asks for its data.
    auto records = std::make_unique<CPackage>(RPK_PROP_RECORDS, 1024);
    records->WriteInt(1);
    stPropRecord record;
    record.strText1 = "记录";
    WritePropRecord(*records, record);
    script.Send(*records);
    script.Send(*PropsPackage(RPK_PROP_LIST, {Prop("hallffql", 'T', 5, 0)}));
    script.Send(*Seated(me, 2, 0, 0));
    script.Wait(RPK_GAME_ROOM_DATA);
    script.Send(*PropsPackage(RPK_PROP_ADD, {Prop("M1", 'M', 5, 30)}));
    // The amounts 1 and 2 add up to 3, so the 5 held become 2. Behind them come the using user,
    // here the own one, and one target user.
    auto use = std::make_unique<CPackage>(RPK_PROP_USE_ON_USERS, 1024);
    use->WriteByte(0).WriteString("hallffql").WriteInt(1).WriteInt(2).WriteInt(me).WriteInt(1).WriteInt(4702);
    script.Send(*use);
    script.Send(*PropsPackage(RPK_PROP_ADD_FOR_GAME, {Prop("G1", 'T', 1, 0)}));
    // Names M1 with an amount of 4, yet the room's 30 must stay, as this type speaks to the game
    // client alone.
    auto removeForGame = std::make_unique<CPackage>(RPK_PROP_REMOVE_FOR_GAME, 1024);
    removeForGame->WriteInt(1).WriteString("M1").WriteInt(4);
    script.Send(*removeForGame);
    auto useResult = std::make_unique<CPackage>(RPK_PROP_USE_RESULT, 1024);
    useResult->WriteByte(0).WriteInt(0).WriteInt(1);
    // Asks for 9 while 2 are held, so the room leaves its count as it is. The package still goes
    // on to the client.
    WriteOwnedProp(*useResult, Prop("hallffql", 'T', 9, 0));  // more than held
    script.Send(*useResult);
    auto gain = std::make_unique<CPackage>(RPK_PROP_GAIN, 1024);
    gain->WriteByte(2);
    script.Send(*gain);
    // The last three bytes are missing, which falls into the record of B: A can be read and is
    // taken, B is dropped, although the count says 2.
    script.Send(*PropsPackage(RPK_PROP_ADD, {Prop("A", 'T', 1, 0), Prop("B", 'T', 1, 0)}), 3);  // cut
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "完毕"));
    CDlgRoom* room = Enter(me, script, {"wait 602", "exit 0"});
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return RecordHas("exit 0"); }, 15000));
    // A arrives in the last prop package, so once it is held the packages before it have been
    // handled too. The client may have left by then, which is why its exit line is not enough.
    ASSERT_TRUE(PumpUntil([&] { return HeldCount(room, "A") == 1; }));

    const stGot* sentRecords = First(RPK_PROP_RECORDS);
    ASSERT_TRUE(sentRecords);
    EXPECT_EQ(1, sentRecords->Int(9));
    const stGot* sentList = First(RPK_PROP_LIST);
    ASSERT_TRUE(sentList);
    EXPECT_EQ(1, sentList->Int(9));
    EXPECT_EQ(30, HeldCount(room, "M1")) << "kind M counts its value; 607 changed nothing here";
    EXPECT_EQ(2, HeldCount(room, "hallffql")) << "3 taken by the own use; 608 for 9 refused";
    EXPECT_EQ(-1, HeldCount(room, "G1")) << "605 is only for the game client";
    EXPECT_EQ(-1, HeldCount(room, "B")) << "cut inside its record";
    const stGot* used = First(RPK_PROP_USE_ON_USERS);
    ASSERT_TRUE(used);
    // Offset 20: the header, one byte, the two-byte length of the code and its eight letters.
    EXPECT_EQ(3, used->Int(9 + 1 + 2 + 8)) << "the two amounts as one";
    EXPECT_TRUE(First(RPK_PROP_ADD)) << "605 arrives as 603";
    EXPECT_TRUE(First(RPK_PROP_REMOVE)) << "607 arrives as 606";
    const stGot* passed = First(RPK_PROP_USE_RESULT);
    ASSERT_TRUE(passed);
    // Its body as it came (the room server set the checksum byte).
    EXPECT_EQ(Hex(*useResult).substr(18), [&] {
        // The package class takes a buffer that is not const, hence the cast; it is just read
        // here.
        CPackage copy(const_cast<uint8_t*>(passed->bytes.data()));
        return Hex(copy).substr(18);
    }()) << "passed on as it came";
    const stGot* refusedGain = First(RPK_PROP_GAIN);
    ASSERT_TRUE(refusedGain);
    // The body is the single byte 2, passed on as it came.
    EXPECT_EQ((std::vector<uint8_t>{2}), std::vector<uint8_t>(refusedGain->bytes.begin() + 9, refusedGain->bytes.end()));
}

namespace {

// An account page's reply (the web base's root is profile-pages).
void ScriptAccountReply(const char* page, const char* reply)
{
    std::ofstream(GetAppFolder() + "profile-pages\\interface\\" + page + ".jsp", std::ios::binary | std::ios::trunc)
        << reply;
}

}  // namespace

// Opens the dialog from the game client's request, buys coins through it and follows the new
// balances into the dialog's message, the room's own user and the current user. The scripted
// replies fix the numbers: from 11 and 1200 to 8 and 4200.
TEST_F(RoomGame, TheGameClientsExchangeRequestOpensTheRoomsCoinExchangeWhoseBalancesTheRoomTakes)
{
    const int me = 4741;
    const char* port = std::getenv("LUMO_WEB_PORT");
    ASSERT_TRUE(port) << "run under tests/portal/with_web_base.py";
    SetAccountServiceBase(std::string("127.0.0.1:") + port);
    ScriptAccountReply("SearchCoin", "<r><Ret Value=\"1\"/><LumoCoin Value=\"11\"/><GameCoin Value=\"1200\"/></r>");
    ScriptAccountReply("ChangeGCoin", "<r><Ret Value=\"1\"/><LumoCoin Value=\"8\"/><GameCoin Value=\"4200\"/></r>");
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000, 0}}));
    script.Send(*Seated(me, 2, 0, 0));
    // An empty 914 twice: one dialog, shown again.
    CDlgRoom* room = Enter(me, script, {"wait 913", ScriptPackage(RPK_COIN_EXCHANGE, nullptr), "sleep 200",
                                        ScriptPackage(RPK_COIN_EXCHANGE, nullptr), "wait 914", "exit 0"});
    ASSERT_TRUE(room);
    // Set after Enter, which clears the current user.
    g_CurrentUser.nPrepaid = 11;
    ASSERT_TRUE(PumpUntil([&] {
        return room->GetCoinExchange() && ::IsWindowVisible(room->GetCoinExchange()->m_hWnd);
    }, 15000));
    // Time for the second request and the balance page; the dialog must still be the same one and
    // loaded afterwards.
    PumpFor(400);
    CDlgCoinExchange* dialog = room->GetCoinExchange();
    EXPECT_TRUE(dialog->IsLoaded());
    EXPECT_EQ(11, dialog->GetPrepaid());
    EXPECT_FALSE(dialog->GetTellGame());

    // Three of the 11 are spent, which fits the 8 in the scripted reply. The page's numbers are
    // what the room takes over.
    dialog->SetAmount(3);
    // Cleared so that the count below covers the click alone. The click is sent, not posted, so
    // its box has been shown and answered when the call returns.
    messages.boxes.clear();
    ::SendMessageA(::GetDlgItem(dialog->m_hWnd, IDOK), BM_CLICK, 0, 0);
    ASSERT_EQ(1u, messages.boxes.size());
    EXPECT_EQ(0u, messages.boxes[0].strText.find("兑换成功，您现在的L币为8，游戏币为4200。"));
    EXPECT_EQ(4200, room->GetOwnUser()->nGameCoin) << "the room's own record follows";
    EXPECT_EQ(4200u, g_CurrentUser.info.dwGameCoin);
    EXPECT_EQ(8, g_CurrentUser.nPrepaid);
    EXPECT_TRUE(Saw("RefreshUserInfoPanel"));
    // A pause first, so that a package sent to the client by mistake would have reached its
    // record.
    PumpFor(200);
    EXPECT_FALSE(First(RPK_COIN_EXCHANGE)) << "the game client is not told";

    // Told when the flag asks: 914 {0, L币, game coins}.
    room->SendCoinsToGame(5000, 7, TRUE);
    EXPECT_EQ(5000, room->GetOwnUser()->nGameCoin);
    ASSERT_TRUE(PumpUntil([&] { return RecordHas("exit 0"); }, 15000));
    const stGot* told = First(RPK_COIN_EXCHANGE);
    ASSERT_TRUE(told);
    // Nine bytes of header, one byte and two numbers of four bytes make 18.
    ASSERT_EQ(18u, told->bytes.size());
    EXPECT_EQ(0, told->bytes[9]);
    EXPECT_EQ(7, told->Int(10));
    EXPECT_EQ(5000, told->Int(14));
    SetAccountServiceBase("");
}

// Packages that arrive in one receive are relayed one by one, in order and
// each through the chat filter, though they leave in one send; a package the
// lobby itself sends meanwhile keeps its place behind those relayed before it.
TEST_F(RoomGame, PackagesOfOneReceiveAreRelayedInOrderEachFiltered)
{
    const int me = 4701;
    CPackage first(1300, 64), notice(RPK_HALL_VERSION, 1024), last(1301, 64);
    first.WriteInt(1);
    notice.WriteInt(101).WriteInt(102).WriteInt(0).WriteInt(2).WriteString("维护通知");
    last.WriteInt(2);
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000, 0}}));
    script.Send(*Seated(me, 1, 0, 0));
    // The server answers after it has the last of the client's packages, so its own three come
    // behind all the echoes.
    script.Wait(1201);
    script.SendTogether({&first, &notice, &last});
    // Strips the "send " from a script line, so that several packages can be joined into one send.
    auto body = [](const std::string& line) { return line.substr(5); };
    const std::string together =
        "send " + body(ScriptPackage(1200, [](CPackage& p) { p.WriteInt(1); })) +
        body(ScriptPackage(RPK_GAME_CHAT, [](CPackage& p) { p.WriteByte(0).WriteInt(0).WriteString("谁有外挂"); })) +
        body(ScriptPackage(RPK_GAME_CHAT, [](CPackage& p) { p.WriteByte(0).WriteInt(0).WriteString("你好"); })) +
        body(ScriptPackage(1201, [](CPackage& p) { p.WriteInt(2); }));
    CDlgRoom* room = Enter(me, script, {"wait 913", together, "wait 1301", "hold 300", "exit 0"});
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return RecordHas("exit 0"); }, 20000));

    // Keeps the listed types in their order and with repeats, so that start-up packages do not
    // disturb the comparison.
    auto only = [](const std::vector<int>& types, std::set<int> kept) {
        std::vector<int> left;
        std::copy_if(types.begin(), types.end(), std::back_inserter(left), [&](int t) { return kept.count(t) > 0; });
        return left;
    };
    // Four packages were sent and three arrive: the refused chat line is missing, and the two
    // around it keep their order.
    EXPECT_EQ((std::vector<int>{1200, RPK_GAME_CHAT, 1201}),
              only(ReceivedTypes(me), {1200, 1201, RPK_GAME_CHAT}));
    EXPECT_EQ(1u, ServerHex(me, RPK_GAME_CHAT).size()) << "only the allowed line";
    // The refusal comes first because the room answers it by itself, while the others have to go
    // to the server and back. The notice, rewritten by the lobby, must stay between 1300 and 1301.
    EXPECT_EQ((std::vector<int>{RPK_GAME_SYSTEM_TEXT, 1200, RPK_GAME_CHAT, 1201, 1300, RPK_HALL_VERSION, 1301}),
              only(GotTypes(), {RPK_GAME_SYSTEM_TEXT, 1200, 1201, RPK_GAME_CHAT, 1300, RPK_HALL_VERSION, 1301}));
    EXPECT_FALSE(RecordHas("missed 1301"));
}

namespace {

// Waits in a loop like the lobby program's own (GetMessage, the window
// chain's pre-translation, dispatch), not in the tests' polling pump, so the
// relay is measured as a user's lobby runs it; `done` is asked four times a
// second.
bool RunLobbyLoopUntil(const std::function<bool()>& done, DWORD milliseconds)
{
    // A timer without a window: its message carries no window handle and is told from others by
    // the id returned here. It also wakes GetMessage, which would otherwise block when nothing
    // else arrives.
    const UINT_PTR look = ::SetTimer(nullptr, 0, 250, nullptr);
    const DWORD start = ::GetTickCount();
    bool finished = false;
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (!msg.hwnd && msg.message == WM_TIMER && msg.wParam == look) {
            // The condition is asked before the time is compared, so one that is met at the last
            // look still counts. The unsigned difference stays right when the tick counter wraps.
            if ((finished = done()) || ::GetTickCount() - start > milliseconds)
                break;
            continue;
        }
        if (!CWindow::PreTranslateChain(&msg, nullptr)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    ::KillTimer(nullptr, look);
    // False after a timeout, and also when GetMessage ends the loop on a quit message or an error.
    return finished;
}

// A room server connection of the stand-in's own, beside the lobby's.
void ScriptOwnConnection(int user)
{
    // The reply that lets this user in. The user number picks the script, so each connection needs
    // one of its own, written before the client connects.
    CPackage entered(2, 64);
    entered.WriteInt(user).WriteString("room-ok");
    RoomScript script;
    script.Stay().Send(entered).Quiet().WriteFor(user);
}

}  // namespace

// The relay's benchmark, run by hand (see the room README): the stand-in's
// round trip and throughput through the lobby to the room server's echo,
// against the same stand-in talking to the same echo directly (the anchor)
// and through a bare relay of its own (two threads with blocking recv and
// send: the least a relay in between costs on this system), the paths taking
// turns in blocks and the echo recording none. Every connection lives as
// long as it runs, however slow the machine.
TEST_F(RoomGame, DISABLED_RelayBenchmark)
{
    const int me = 4801, direct = 4802, bare = 4803;
    // 20 blocks of 100 round trips and one batch of 512 packages for each path.
    const int blocks = 20, rounds = 100, batch = 512;
    RoomScript script;
    script.Stay().Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000, 0}}));
    script.Send(*Seated(me, 1, 0, 0));
    script.Quiet();
    ScriptOwnConnection(direct);
    ScriptOwnConnection(bare);
    const std::string port = std::to_string(PeerPort("LUMO_ROOM_PORT"));
    CDlgRoom* room = Enter(me, script,
                           {"wait 913", "direct " + port + " " + std::to_string(direct),
                            "bare " + port + " " + std::to_string(bare),
                            "bench " + std::to_string(blocks) + " " + std::to_string(rounds) + " " +
                                std::to_string(batch),
                            "exit 0"});
    ASSERT_TRUE(room);
    // The record is read only now and then: the lobby's thread is measured.
    ASSERT_TRUE(RunLobbyLoopUntil([&] { return RecordHas("exit 0"); }, 30 * 60 * 1000));
    // "bench block B rtt LOBBY DIRECT BARE rate LOBBY DIRECT BARE": round
    // trips' medians in microseconds, packages per second.
    enum { kLobby, kDirect, kBare, kPaths };
    std::vector<double> rtt[kPaths], rate[kPaths];
    // Per block: the lobby and the bare relay against the anchor, the lobby
    // against the bare relay.
    struct stRatios
    {
        // Ratios are taken within a block, where the paths ran shortly after one another, so a
        // machine that slows down during the run shifts both sides alike. The medians of whole
        // runs would not cancel that.
        std::vector<double> lobbyToDirect, bareToDirect, lobbyToBare;
        void Add(const double (&values)[kPaths])
        {
            // A path without a measured value gives 0 instead of a division by zero.
            const auto over = [](double a, double b) { return b > 0 ? a / b : 0; };
            lobbyToDirect.push_back(over(values[kLobby], values[kDirect]));
            bareToDirect.push_back(over(values[kBare], values[kDirect]));
            lobbyToBare.push_back(over(values[kLobby], values[kBare]));
        }
    } rttRatio, rateRatio;
    for (const std::string& line : RecordLines()) {
        std::istringstream words(line);
        std::string bench, blockWord, rttWord, rateWord;
        int block = 0;
        double trips[kPaths] = {}, rates[kPaths] = {};
        // The columns stand in the order of the enum: lobby, direct, bare. Lines of other kinds
        // fail to parse or lack the two words and are skipped.
        if (!(words >> bench >> blockWord >> block >> rttWord >> trips[kLobby] >> trips[kDirect] >> trips[kBare] >>
              rateWord >> rates[kLobby] >> rates[kDirect] >> rates[kBare]) ||
            bench != "bench" || blockWord != "block")
            continue;
        for (int path = 0; path < kPaths; ++path) {
            rtt[path].push_back(trips[path]);
            rate[path].push_back(rates[path]);
        }
        rttRatio.Add(trips);
        rateRatio.Add(rates);
    }
    // Also protects the spreads below, which take the first and last value and need at least one
    // block.
    ASSERT_FALSE(rtt[kLobby].empty()) << "no block measured";
    ASSERT_FALSE(RecordHas("bare failed") || RecordHas("bare refused")) << "no bare relay";
    // "min / median / max" of the blocks' values.
    const auto spread = [](std::vector<double> values, const char* format) {
        // Sorts its own copy, so the blocks' values keep their order outside.
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        // With an even number the two middle values are averaged: for 20 blocks those at index 9
        // and 10.
        const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
        char text[96];
        snprintf(text, sizeof text, format, values.front(), median, values.back());
        return std::string(text);
    };
    const char* whole = "%.0f / %.0f / %.0f";
    const char* ratio = "%.2f / %.2f / %.2f";
    // The goals named in these lines are printed for the reader and not checked; a slow relay does
    // not fail the test.
    printf("%zu blocks, the paths taking turns; each block %d round trips and one batch of %d packages per path "
           "(min / median / max over the blocks)\n", rtt[kLobby].size(), rounds, batch);
    printf("round trip game client -> lobby -> room server -> lobby -> game client, block median us: %s\n",
           spread(rtt[kLobby], whole).c_str());
    printf("round trip game client -> room server directly (anchor), block median us: %s\n",
           spread(rtt[kDirect], whole).c_str());
    printf("round trip through a bare relay (two threads, blocking recv and send), block median us: %s\n",
           spread(rtt[kBare], whole).c_str());
    printf("round trip ratio through the lobby / direct, per block: %s (goal: at most 2)\n",
           spread(rttRatio.lobbyToDirect, ratio).c_str());
    printf("round trip ratio through the bare relay / direct, per block: %s\n", spread(rttRatio.bareToDirect, ratio).c_str());
    printf("round trip ratio through the lobby / through the bare relay, per block: %s\n",
           spread(rttRatio.lobbyToBare, ratio).c_str());
    printf("packages per second both ways, through the lobby: %s\n", spread(rate[kLobby], whole).c_str());
    printf("packages per second both ways, directly (anchor): %s\n", spread(rate[kDirect], whole).c_str());
    printf("packages per second both ways, through the bare relay: %s\n", spread(rate[kBare], whole).c_str());
    printf("throughput ratio through the lobby / direct, per block: %s (goal: at least 0.7)\n",
           spread(rateRatio.lobbyToDirect, ratio).c_str());
    printf("throughput ratio through the bare relay / direct, per block: %s\n",
           spread(rateRatio.bareToDirect, ratio).c_str());
    printf("throughput ratio through the lobby / through the bare relay, per block: %s\n",
           spread(rateRatio.lobbyToBare, ratio).c_str());
}
