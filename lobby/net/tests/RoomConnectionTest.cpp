// The room connection manager against the test portal's room server and
// its scripted game client: the enter-room request, packages to the rooms,
// game clients registering, failed and closed connections.
#include <algorithm>
#include <map>
#include <memory>

#include "net/wire/CurrentUser.h"
#include "NetTestSupport.h"
#include "net/wire/Package.h"
#include "net/wire/ProxyConfig.h"
#include "net/util/UserMessage.h"
#include "net/xml/XmlDom.h"
#include "net/wire/ZNetworkManager.h"

namespace {

// A room window as far as the connection manager sees it.
class FakeRoom : public CWindow, public IRoomWindow
{
public:
    explicit FakeRoom(std::string name) : m_name(std::move(name)) {}

    // Both pointers are borrowed. The owner's DropRoomSocket sets them back to null when a socket
    // goes.
    CZSocket* server = nullptr;
    CZSocket* game = nullptr;
    bool gameStarted = false;
    std::vector<std::string> calls;

    HWND GetRoomWindowHandle() const override { return m_hWnd; }
    std::string GetRoomName() const override { return m_name; }
    // True just between the start of a game and the attaching of its client. A room that started
    // no game, or already has its client, is not waiting.
    BOOL IsWaitingForGameClient() const override { return gameStarted && !game; }
    void OnGameConnected() override { calls.push_back("OnGameConnected"); }
    // Needs the game socket, so AttachGameSocket must have run before. The checksum is set after
    // the last write and before the buffer is sent. The scripted client reports this package as
    // "recv 1501".
    void SendTableUsersToGame() override
    {
        calls.push_back("SendTableUsersToGame");
        CPackage users(1501, 1024);
        users.WriteShort(0);
        users.SetChecksum();
        game->SendData(users.GetBuffer(), int(users.GetLength()));
    }

private:
    std::string m_name;
};

struct SeenPackage
{
    int roomId;
    int type;
    BOOL fromServer;
    // Stays 0 for a package without a readable integer.
    int32_t firstInt;
};

// The main window's side of the rooms: its room map and what it was told.
class FakeRoomOwner : public IRoomConnectionOwner
{
public:
    HWND window = nullptr;
    CZNetworkManager* manager = nullptr;
    // The rooms are held by pointer, so a reference from OpenRoom stays good while others are
    // added, until that room is closed or its id is opened again.
    std::map<int, std::unique_ptr<FakeRoom>> rooms;
    std::vector<SeenPackage> packages;
    std::vector<std::string> calls;
    // The default 0 matches none of the rooms the tests open.
    int failingRoom = 0;  // packages of this room raise a COM error

    FakeRoom& OpenRoom(int roomId, const std::string& name)
    {
        auto& room = rooms[roomId];
        room = std::make_unique<FakeRoom>(name);
        // A function that returns a value cannot use the ASSERT macros, so a window that fails to
        // open is reported and the test goes on.
        EXPECT_TRUE(CreateHiddenWindow(*room));
        return *room;
    }

    HWND GetOwnerWindow() const override { return window; }
    int OnRoomPackage(CPackage& package, uint32_t, int roomId, BOOL fromServer) override
    {
        // Thrown before the package is noted, so a failing package leaves no trace in packages.
        if (roomId == failingRoom)
            throw CXmlError(E_FAIL, "test");
        int32_t first = 0;
        // ReadInt throws a const char* when the package has no integer to give. Such a package is
        // still recorded, with 0.
        try {
            package.ReadInt(first);
        } catch (const char*) {
        }
        packages.push_back({roomId, package.GetType(), fromServer, first});
        return 1;
    }
    // Searches all rooms, as the caller hands over a socket and no room id. OnRoomConnectionClosed
    // depends on this: it acts just when the room's server pointer is already null.
    void DropRoomSocket(CZSocket* socket) override
    {
        for (auto& [id, room] : rooms) {
            if (room->server == socket)
                room->server = nullptr;
            if (room->game == socket)
                room->game = nullptr;
        }
    }
    // The room is found through the id stored in the socket, so that id must be set before the
    // call. The call is recorded even when no such room exists.
    void AttachGameSocket(CZSocket* socket) override
    {
        calls.push_back("AttachGameSocket " + std::to_string(socket->GetRoomId()));
        if (FakeRoom* room = FindRoom(socket->GetRoomId()))
            room->game = socket;
    }
    IRoomWindow* FindRoomWindow(int roomId) override { return FindRoom(roomId); }
    int CloseRoom(int roomId, int force) override
    {
        calls.push_back("CloseRoom " + std::to_string(roomId) + " " + std::to_string(force));
        auto found = rooms.find(roomId);
        if (found == rooms.end())
            return 1;
        // The room leaves the map before its sockets are closed, so a lookup or a second CloseRoom
        // made meanwhile finds nothing. The local pointer keeps the room alive until both sockets
        // have been handed back. Either socket may be null here, for example the game socket of a
        // room without a client.
        std::unique_ptr<FakeRoom> room = std::move(found->second);
        rooms.erase(found);
        manager->CloseRoomSocket(room->game);
        manager->CloseRoomSocket(room->server);
        return 1;
    }
    void OnRoomConnectionClosed(int roomId, CZSocket*) override
    {
        calls.push_back("OnRoomConnectionClosed " + std::to_string(roomId));
        // As the lobby does: a room whose server connection is gone closes
        // and tells the user.
        FakeRoom* room = FindRoom(roomId);
        // A room that still has its server has lost just its game client and stays open. A room
        // already closed needs no second message.
        if (!room || room->server)
            return;
        // The text is built first because CloseRoom destroys the room and with it the name.
        const std::string text = "    您与“" + room->GetRoomName() + "”房间的连接\n已断开, 请重新进入房间.";
        CloseRoom(roomId, 1);
        SkinMessageBox(text, "提示", window, MB_OK, 0);
    }

    FakeRoom* FindRoom(int roomId)
    {
        auto found = rooms.find(roomId);
        return found == rooms.end() ? nullptr : found->second.get();
    }
    bool Saw(int roomId, int type, BOOL fromServer) const
    {
        return std::any_of(packages.begin(), packages.end(), [&](const SeenPackage& seen) {
            return seen.roomId == roomId && seen.type == type && seen.fromServer == fromServer;
        });
    }
};

// Runs the scripted game client with the text of a game client's command line.
class GameClientRun
{
public:
    // Opens a control connection to the script and sends it one line. The script then connects to
    // the lobby's own listening port as a game client would. The constructor returns before that
    // happens, so the caller has to pump messages for the lobby to answer.
    explicit GameClientRun(const std::string& commandLineText)
    {
        m_control = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        DWORD timeout = 10000;
        ::setsockopt(m_control, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<char*>(&timeout), sizeof timeout);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(u_short(PeerPort("LUMO_GAME_CLIENT_PORT")));
        // The ASSERT macros return from the function, which a constructor does not allow, so a
        // failed connect is recorded and the run goes on.
        EXPECT_EQ(0, ::connect(m_control, reinterpret_cast<sockaddr*>(&address), sizeof address));
        const std::string line = commandLineText + "\n";
        ::send(m_control, line.data(), int(line.size()), 0);
    }
    ~GameClientRun() { ::closesocket(m_control); }

    // The client's report, read while the lobby's messages are pumped.
    std::string Report()
    {
        // The lobby's sockets are served by this same thread. A blocking recv would stop the lobby
        // from answering the client whose report is awaited.
        u_long nonBlocking = 1;
        ::ioctlsocket(m_control, FIONBIO, &nonBlocking);
        std::string report;
        PumpUntil(
            [&] {
                char buffer[256];
                const int count = ::recv(m_control, buffer, sizeof buffer, 0);
                if (count > 0)
                    report.append(buffer, count);
                // 0 means the script closed its side and the report is complete. A negative count,
                // mostly "nothing yet", keeps the pump going; after 10 seconds whatever has
                // arrived is returned.
                return count == 0;
            },
            10000);
        return report;
    }

private:
    SOCKET m_control;
};

// Room 17 gives "17;" and the port. The port is read at the time of the call, so the listener must
// already be up.
std::string GameCommandLineText(int roomId)
{
    char text[32];
    snprintf(text, sizeof text, "%d;%d", roomId, g_wListenPort);
    return text;
}

class RoomConnection : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_NE(0, PeerPort("LUMO_ROOM_PORT")) << "run under tests/portal/with_net_peers.py";
        SetProxyConfig(0, "", 0, "", "", false, "");
        // Clears what an earlier test left in the shared user. The values set next reappear in the
        // room server's record: key 77, version 5 and site 9.
        g_CurrentUser = stCurrentUser();
        g_CurrentUser.strAccount = "roomer";
        g_CurrentUser.nLoginKey = 77;
        g_HallRecord.nVersion = 5;
        g_HallRecord.nSite = 9;
        ASSERT_TRUE(manager.Create(main));
        owner.window = main;
        // The owner needs the way back to the manager because its CloseRoom closes the sockets
        // there.
        owner.manager = &manager;
        manager.SetOwner(&owner);
        // Listening starts last, when the owner is in place to receive whatever a client brings.
        ASSERT_TRUE(manager.StartListen());
    }
    void TearDown() override
    {
        SetProxyConfig(0, "", 0, "", "", false, "");
        MainWindowTest::TearDown();
    }

    // Opens a room connected to the room server as the given user.
    FakeRoom& EnterRoom(int roomId, int userId)
    {
        // The user id goes out in the enter-room request, so it is set before the connection
        // starts. It also decides which record file the room server writes.
        g_CurrentUser.nUserId = userId;
        FakeRoom& room = owner.OpenRoom(roomId, "房间" + std::to_string(roomId));
        // Stored before any message is pumped, so the room already knows its server when the first
        // package or a close arrives.
        room.server = manager.ConnectRoom("127.0.0.1", PeerPort("LUMO_ROOM_PORT"), roomId);
        EXPECT_TRUE(room.server);
        EXPECT_TRUE(PumpUntil([&] { return owner.Saw(roomId, 2, TRUE); })) << "room " << roomId;
        return room;
    }

    // Declared before the manager and so destroyed after it, which keeps the manager's pointer to
    // its owner good for the manager's whole life.
    FakeRoomOwner owner;
    CZNetworkManager manager;
};

// Gives the first request recorded for the user, or an empty string when there is none, so that a
// missing record fails a comparison and does not crash the test.
std::string RoomRecord(int userId)
{
    const std::vector<std::string> lines = PeerRecord("room-" + std::to_string(userId) + ".txt");
    return lines.empty() ? "" : lines[0];
}

}  // namespace

TEST_F(RoomConnection, TheEnterRoomRequestGoesOutWhenTheConnectionIsUp)
{
    EnterRoom(17, 3001);
    const std::string record = RoomRecord(3001);
    EXPECT_NE(std::string::npos,
              record.find(R"("type": 1, "user": 3001, "account": "roomer", "key": 77, "version": 5, )"
                          R"("address": "127.0.0.1", "site": 9, "rest": 0)"))
        << record;
    EXPECT_EQ(std::vector<std::string>{"ShowHintPopup 正在获取房间信息,请稍候... 30 1025 17"}, main.Steps());
    // at() throws on an empty list, which fails the test cleanly where an index would be
    // undefined.
    const SeenPackage& reply = owner.packages.at(0);
    // The server's answer begins with the user id from the request, so the reply belongs to this
    // user.
    EXPECT_EQ(3001, reply.firstInt);
}

TEST_F(RoomConnection, AGameClientRegisteringForItsRoomIsAttachedAndRelayed)
{
    FakeRoom& room = EnterRoom(17, 3002);
    // Set before the client starts: a registration for a room that is not waiting is closed.
    room.gameStarted = true;
    GameClientRun client(GameCommandLineText(17));
    // Type 1000 with fromServer FALSE is a package the client sent after its registration, so
    // seeing it proves the whole path from attaching to relaying.
    ASSERT_TRUE(PumpUntil([&] { return owner.Saw(17, 1000, FALSE); }));
    ASSERT_FALSE(owner.calls.empty());
    EXPECT_EQ("AttachGameSocket 17", owner.calls[0]);  // the client's close may follow
    // The room hears of the connection first and sends the table's users second.
    EXPECT_EQ((std::vector<std::string>{"OnGameConnected", "SendTableUsersToGame"}), room.calls);
    EXPECT_EQ("connected\nrecv 1501\ndone\n", client.Report());
}

TEST_F(RoomConnection, APackageBeforeTheRegistrationIsIgnored)
{
    FakeRoom& room = EnterRoom(17, 3003);
    room.gameStarted = true;
    // The extra ";early" makes the script send a package ahead of its registration.
    GameClientRun client(GameCommandLineText(17) + ";early");
    ASSERT_TRUE(PumpUntil([&] { return owner.Saw(17, 1000, FALSE); }));
    // Leaves time for a wrongly relayed package to turn up before the list is taken.
    PumpFor(200);
    std::vector<int32_t> relayed;
    for (const SeenPackage& seen : owner.packages)
        if (seen.type == 1000)
            relayed.push_back(seen.firstInt);
    // The one value left is the 77 of the package sent after registering. Had the early one been
    // relayed, the list would hold a second entry.
    EXPECT_EQ(std::vector<int32_t>{77}, relayed);
    EXPECT_EQ("connected\nrecv 1501\ndone\n", client.Report());
}

TEST_F(RoomConnection, ARegistrationForAnotherRoomIsClosed)
{
    FakeRoom& waiting = EnterRoom(17, 3004);
    waiting.gameStarted = true;
    // Room 18 has a window but gameStarted stays false, so it differs from room 99, which has no
    // window at all.
    EnterRoom(18, 3005);  // started no game client
    const struct {
        int roomId;
        const char* why;
    } cases[] = {{18, "a room that started no game client"}, {99, "a room without a window"}, {0, "room 0"}};
    for (const auto& c : cases) {
        // The clients run one after the other. The report "connected" then "closed" shows that the
        // lobby took the connection and ended it after the registration.
        GameClientRun client(GameCommandLineText(c.roomId));
        EXPECT_EQ("connected\nclosed\n", client.Report()) << c.why;
    }
    EXPECT_FALSE(waiting.game);
    EXPECT_FALSE(owner.Saw(18, 1000, FALSE));

    // The room still takes its own game client afterwards.
    GameClientRun own(GameCommandLineText(17));
    // The three refused attempts must not have used up room 17's waiting state.
    ASSERT_TRUE(PumpUntil([&] { return owner.Saw(17, 1000, FALSE); }));
    EXPECT_EQ("connected\nrecv 1501\ndone\n", own.Report());
}

TEST_F(RoomConnection, ARefusedRoomServerClosesTheRoomAndNamesIt)
{
    // Stands ready before the connection starts, because the failure ends in a message box that
    // nobody would answer.
    MessageBoxCatcher boxes;

    FakeRoom& room = owner.OpenRoom(20, "测试房间");
    room.server = manager.ConnectRoom("127.0.0.1", UnusedLoopbackPort(), 20);
    // A closed port still yields a socket here. The refusal arrives later as an event, which the
    // pump below waits for.
    ASSERT_TRUE(room.server);
    ASSERT_TRUE(PumpUntil([&] { return !boxes.texts.empty(); }, 15000));
    EXPECT_EQ(std::vector<std::string>{"连接测试房间服务器失败"}, boxes.texts);
    // No OnRoomConnectionClosed: a connection that did not come up closes the room directly,
    // unlike one that is lost later.
    EXPECT_EQ(std::vector<std::string>{"CloseRoom 20 1"}, owner.calls);
}

TEST_F(RoomConnection, ARoomThatTheProxyRefusesClosesAndIsNamed)
{
    const std::string user = std::getenv("LUMO_PROXY_USER"), password = std::getenv("LUMO_PROXY_PASSWORD");
    const int closed = UnusedLoopbackPort();
    const struct {
        const char* name;
        int type;
        const char* proxyPort;
        std::string password;
        int roomPort;
    } cases[] = {
        {"Dante answers 05 05 for a closed room port", PROXY_SOCKS5, "LUMO_SOCKS_AUTH_PORT", password, closed},
        {"Squid answers 503 for a closed room port", PROXY_HTTP, "LUMO_SQUID_PORT", password, closed},
        {"wrong SOCKS5 password (Dante)", PROXY_SOCKS5, "LUMO_SOCKS_AUTH_PORT", "wrong", PeerPort("LUMO_ROOM_PORT")},
        {"wrong HTTP password (Squid)", PROXY_HTTP, "LUMO_SQUID_PORT", "wrong", PeerPort("LUMO_ROOM_PORT")},
    };
    for (const auto& c : cases) {
        MessageBoxCatcher boxes;
        // Calls and boxes start empty for each case, so the exact comparisons below see one
        // failure at a time.
        owner.calls.clear();
        SetProxyConfig(c.type, "127.0.0.1", PeerPort(c.proxyPort), user, c.password, true, "");
        // Room 20 can be opened afresh because the case before ended with CloseRoom, which took it
        // out of the map.
        FakeRoom& room = owner.OpenRoom(20, "测试房间");
        room.server = manager.ConnectRoom("127.0.0.1", c.roomPort, 20);
        ASSERT_TRUE(room.server) << c.name << ": the connect starts";
        ASSERT_TRUE(PumpUntil([&] { return !boxes.texts.empty(); })) << c.name;
        // Whatever the proxy's reason, a closed target or a wrong password, the user reads the
        // same text as for a direct connection that is refused.
        EXPECT_EQ(std::vector<std::string>{"连接测试房间服务器失败"}, boxes.texts) << c.name;
        EXPECT_EQ(std::vector<std::string>{"CloseRoom 20 1"}, owner.calls) << c.name;
    }
}

TEST_F(RoomConnection, ALostServerConnectionClosesTheRoomWithTheLostMessage)
{
    const struct {
        int userId;
        const char* why;
    } cases[] = {
        {666, "the server closes the connection"},
        {667, "the server sends a header of length 5 and keeps the connection"},
    };
    for (const auto& c : cases) {
        MessageBoxCatcher boxes;
        owner.calls.clear();
        // The user id selects the server's behaviour: 666 makes it close, 667 makes it send the
        // bad header.
        g_CurrentUser.nUserId = c.userId;
        FakeRoom& room = owner.OpenRoom(21, "房间21");
        room.server = manager.ConnectRoom("127.0.0.1", PeerPort("LUMO_ROOM_PORT"), 21);
        ASSERT_TRUE(room.server) << c.why;
        ASSERT_TRUE(PumpUntil([&] { return !boxes.texts.empty(); })) << c.why;
        // A second close or a second box would arrive in this time and break the exact comparisons
        // below.
        PumpFor(300);  // and nothing more comes
        // The bad header takes the same path as a closed connection, although there the server
        // keeps its end open.
        EXPECT_EQ((std::vector<std::string>{"OnRoomConnectionClosed 21", "CloseRoom 21 1"}), owner.calls) << c.why;
        EXPECT_EQ(std::vector<std::string>{"    您与“房间21”房间的连接\n已断开, 请重新进入房间."}, boxes.texts)
            << c.why;
        EXPECT_FALSE(owner.FindRoom(21)) << c.why;
    }
}

TEST_F(RoomConnection, AComErrorInARoomsPackageClosesThatRoomOnly)
{
    MessageBoxCatcher boxes;
    EnterRoom(17, 3006);
    // Set after room 17 has entered, and before room 22 connects, so the server's first answer to
    // room 22 is the package that fails.
    owner.failingRoom = 22;
    FakeRoom& failing = owner.OpenRoom(22, "房间22");
    g_CurrentUser.nUserId = 3007;
    failing.server = manager.ConnectRoom("127.0.0.1", PeerPort("LUMO_ROOM_PORT"), 22);
    ASSERT_TRUE(PumpUntil([&] { return !boxes.texts.empty(); }));
    EXPECT_EQ(std::vector<std::string>{"您与服务器端的连接已断开，请重新进入房间."}, boxes.texts);
    // The room is closed directly, without OnRoomConnectionClosed, and room 17 does not appear.
    EXPECT_EQ(std::vector<std::string>{"CloseRoom 22 1"}, owner.calls);
    EXPECT_TRUE(::IsWindow(main)) << "the lobby stays";

    // Room 17 still talks to its server.
    CPackage echo(1000, 1024);
    // Entering the room brought a package of type 2, so one of type 1000 from the server can come
    // just from this echo.
    echo.WriteInt(55);
    echo.SetChecksum();
    ASSERT_TRUE(owner.FindRoom(17)->server->SendData(echo.GetBuffer(), int(echo.GetLength())));
    EXPECT_TRUE(PumpUntil([&] { return owner.Saw(17, 1000, TRUE); }));
}

TEST_F(RoomConnection, APackageNoticeOfAGoneSocketIsDropped)
{
    // A game client's package whose socket an FD_CLOSE destroyed meanwhile.
    CPackage registration(901, 1024);
    registration.WriteInt(17);
    // The buffer and the notice below are allocated on the heap and not deleted here, because both
    // are handed over with the message.
    auto* buffer = new uint8_t[registration.GetLength()];
    memcpy(buffer, registration.GetBuffer(), registration.GetLength());
    // No object lives at this address. The manager has to recognise the socket as unknown by its
    // pointer value alone; reading through it would crash.
    auto* gone = reinterpret_cast<CZSocket*>(static_cast<uintptr_t>(0x10));
    auto* notify = new stPackageNotify{registration.GetLength(), 0, gone, 0, 1};
    // SendMessage returns after the message has been handled, so the checks can follow without
    // pumping.
    manager.SendMessage(WM_NET_PACKAGE, reinterpret_cast<WPARAM>(notify), reinterpret_cast<LPARAM>(buffer));
    EXPECT_TRUE(owner.calls.empty());
    EXPECT_TRUE(owner.packages.empty());
}
