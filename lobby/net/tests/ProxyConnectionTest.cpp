// Connections through real proxies: Dante for SOCKS4 and SOCKS5 (with and
// without user name and password), tinyproxy and Squid for HTTP CONNECT
// (with and without Basic authorisation). Each tunnel reaches the test
// portal's room server, which must receive a well-formed enter-room
// request; refusals, among them a proxy answering 407, and a proxy that
// stays silent end like a refused connect, with their result codes, while
// the window keeps answering.
#include <map>

#include "net/wire/CurrentUser.h"
#include "NetTestSupport.h"
#include "SilentListener.h"
#include "net/wire/Package.h"
#include "net/wire/ProxyConfig.h"
#include "net/wire/ProxyHandshake.h"
#include "net/wire/ProxyTestSocket.h"
#include "net/wire/ZNetworkManager.h"

namespace {

// Owns nothing but the packages it is handed.
class PackageOwner : public IRoomConnectionOwner
{
public:
    HWND window = nullptr;
    std::vector<int> types;
    std::vector<std::string> calls;

    HWND GetOwnerWindow() const override { return window; }
    // Keeps the type alone. A leftover byte of the proxy's answer in the stream would show up here
    // as an extra or wrong type, which the comparison with {2} then catches.
    int OnRoomPackage(CPackage& package, uint32_t, int, BOOL) override
    {
        types.push_back(package.GetType());
        return 1;
    }
    void DropRoomSocket(CZSocket*) override {}
    void AttachGameSocket(CZSocket*) override {}
    IRoomWindow* FindRoomWindow(int) override { return nullptr; }
    int CloseRoom(int roomId, int) override
    {
        calls.push_back("CloseRoom " + std::to_string(roomId));
        return 1;
    }
    void OnRoomConnectionClosed(int roomId, CZSocket*) override
    {
        calls.push_back("OnRoomConnectionClosed " + std::to_string(roomId));
    }
};

// An unset variable gives an empty string, because building a std::string from a null pointer is
// undefined.
std::string User()
{
    const char* user = std::getenv("LUMO_PROXY_USER");
    return user ? user : "";
}

std::string Password()
{
    const char* password = std::getenv("LUMO_PROXY_PASSWORD");
    return password ? password : "";
}

// A window that keeps the error of each socket's FD_CONNECT.
class ConnectEvents : public CWindow
{
public:
    // Keyed by socket handle. The presence of an entry tells that the event arrived, since a
    // successful connect stores 0. Tests therefore ask with count() first: operator[] on a missing
    // handle would insert a 0 that reads as success.
    std::map<SOCKET, int> errors;

protected:
    // The wParam carries the socket handle, the lParam the event and its error. The message still
    // goes on to CWindow, so recording an event does not swallow it.
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_NET_SOCKET && WSAGETSELECTEVENT(lParam) == FD_CONNECT)
            errors[static_cast<SOCKET>(wParam)] = WSAGETSELECTERROR(lParam);
        return CWindow::OnMessage(msg, wParam, lParam);
    }
};

class ProxyConnection : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A failed assertion here leaves SetUp before the window exists. Google Test then skips
        // the test body but still runs TearDown.
        ASSERT_NE(0, PeerPort("LUMO_SOCKS_PORT")) << "run under tests/portal/with_net_peers.py";
        ASSERT_TRUE(CreateHiddenWindow(window, main));
    }
    // The proxy configuration belongs to the process and not to the fixture, so it is emptied
    // here. Otherwise the next test's connections would still go through the last case's proxy.
    void TearDown() override
    {
        SetProxyConfig(0, "", 0, "", "", false, "");
        MainWindowTest::TearDown();
    }

    // A bare socket through the configured proxy to the port: the result
    // code of its handshake, known when its FD_CONNECT arrives; -1 when none
    // arrives. The event's error is 0 exactly for a handshake that succeeded.
    int ProxyErrorOfConnect(int port, const char* name)
    {
        // The socket has to live until its result is read, as the event is looked up by its handle
        // and the result code is kept in the object.
        CZSocket socket;
        EXPECT_TRUE(socket.ConnectHost("127.0.0.1", port, window)) << name << ": the connect starts";
        // Leaving here on a timeout keeps the lookup below from inserting a 0 for an event that
        // did not come.
        if (!PumpUntil([&] { return window.errors.count(socket.GetHandle()) != 0; }, 15000))
            return -1;
        const int result = socket.GetProxyError();
        // Compares two truths, so it fails both for a success reported with an error and for a
        // failure reported with error 0.
        EXPECT_EQ(result == PROXY_ERROR_NONE, window.errors[socket.GetHandle()] == 0) << name;
        // The system may give the next socket the same handle, and a stale entry would end that
        // socket's wait at once with the old error.
        window.errors.clear();
        return result;
    }

    ConnectEvents window;
};

}  // namespace

TEST_F(ProxyConnection, EachProxyCarriesTheEnterRoomRequestToTheRoomServer)
{
    // A case names the environment variable of its proxy's port. The target is the same room
    // server throughout, so just the way to it differs.
    const struct {
        const char* name;
        int type;
        const char* portVariable;
        bool withCredentials;
        const char* log;  // the proxy's record of its connections, when it keeps one
    } cases[] = {
        {"SOCKS4 (Dante)", PROXY_SOCKS4, "LUMO_SOCKS_PORT", false, nullptr},
        {"SOCKS5 (Dante)", PROXY_SOCKS5, "LUMO_SOCKS_PORT", false, nullptr},
        {"SOCKS5 with user name and password (Dante)", PROXY_SOCKS5, "LUMO_SOCKS_AUTH_PORT", true, "danted-auth.log"},
        {"HTTP CONNECT (tinyproxy)", PROXY_HTTP, "LUMO_HTTP_PROXY_PORT", false, nullptr},
        {"HTTP CONNECT with Basic authorisation (tinyproxy)", PROXY_HTTP, "LUMO_HTTP_PROXY_AUTH_PORT", true, nullptr},
        {"HTTP CONNECT with Basic authorisation (Squid)", PROXY_HTTP, "LUMO_SQUID_PORT", true, "squid/access.log"},
    };
    // Raised before use, so the six cases run as users 4101 to 4106. The room server's record is
    // named after the user, for example room-4101.txt, which keeps the cases from reading one
    // another's requests.
    int userId = 4100;
    for (const auto& c : cases) {
        const std::string user = c.withCredentials ? User() : "", password = c.withCredentials ? Password() : "";
        SetProxyConfig(c.type, "127.0.0.1", PeerPort(c.portVariable), user, password, c.withCredentials, "");
        g_CurrentUser.nUserId = ++userId;
        g_CurrentUser.strAccount = "proxied";

        PackageOwner owner;
        // The owner is declared outside the inner block, so it outlives the manager that holds a
        // pointer to it.
        owner.window = main;
        {
            // The manager is gone at the end of this block, before the proxy's log is read. That
            // order matters for Squid, which writes the access.log entry of a CONNECT when the
            // tunnel ends.
            CZNetworkManager manager;
            ASSERT_TRUE(manager.Create(main));
            manager.SetOwner(&owner);
            EXPECT_TRUE(manager.ConnectRoom("127.0.0.1", PeerPort("LUMO_ROOM_PORT"), 30)) << c.name;
            EXPECT_TRUE(PumpUntil([&] { return !owner.types.empty(); })) << c.name;
        }
        // Looks for the room server's port in the proxy's own log. Without this a connection that
        // bypassed the proxy would pass as well, since the room server answers either way.
        if (c.log) {
            EXPECT_TRUE(ProxyLogNames(c.log, PeerPort("LUMO_ROOM_PORT"))) << c.name << ": through the proxy";
        }
        EXPECT_EQ(std::vector<int>{2}, owner.types) << c.name << ": the room server's answer, nothing of the proxy's";
        const std::vector<std::string> record = PeerRecord("room-" + std::to_string(userId) + ".txt");
        // Exactly one line means the request went out once. It is an assertion because the checks
        // below index record[0].
        ASSERT_EQ(1u, record.size()) << c.name;
        EXPECT_NE(std::string::npos, record[0].find(R"("account": "proxied")")) << c.name;
        EXPECT_NE(std::string::npos, record[0].find(R"("rest": 0)")) << c.name << ": " << record[0];
    }
}

TEST_F(ProxyConnection, RefusalsGiveTheirResultCodes)
{
    // Serves in two roles: as the target behind a working proxy it gives PROXY_ERROR_REFUSED, as
    // the proxy's own port it gives PROXY_ERROR_CONNECT. The two codes tell a refusing proxy from
    // an absent one.
    const int closed = UnusedLoopbackPort();
    const struct {
        const char* name;
        int type;
        int proxyPort;
        std::string user, password;
        int targetPort;
        int result;
    } cases[] = {
        {"wrong SOCKS5 password", PROXY_SOCKS5, PeerPort("LUMO_SOCKS_AUTH_PORT"), User(), "wrong",
         PeerPort("LUMO_ROOM_PORT"), PROXY_ERROR_AUTH_FAILED},
        {"SOCKS5 credentials required, none given", PROXY_SOCKS5, PeerPort("LUMO_SOCKS_AUTH_PORT"), "", "",
         PeerPort("LUMO_ROOM_PORT"), PROXY_ERROR_NO_METHOD},
        {"SOCKS4 to a closed port", PROXY_SOCKS4, PeerPort("LUMO_SOCKS_PORT"), "", "", closed, PROXY_ERROR_REFUSED},
        {"SOCKS5 to a closed port", PROXY_SOCKS5, PeerPort("LUMO_SOCKS_PORT"), "", "", closed, PROXY_ERROR_REFUSED},
        {"wrong HTTP password", PROXY_HTTP, PeerPort("LUMO_HTTP_PROXY_AUTH_PORT"), User(), "wrong",
         PeerPort("LUMO_ROOM_PORT"), PROXY_ERROR_REFUSED},
        {"HTTP proxy answering 407", PROXY_HTTP, PeerPort("LUMO_REFUSING_PROXY_PORT"), User(), Password(),
         PeerPort("LUMO_ROOM_PORT"), PROXY_ERROR_REFUSED},
        {"HTTP CONNECT to a closed port", PROXY_HTTP, PeerPort("LUMO_HTTP_PROXY_PORT"), "", "", closed,
         PROXY_ERROR_REFUSED},
        {"wrong Squid password", PROXY_HTTP, PeerPort("LUMO_SQUID_PORT"), User(), "wrong", PeerPort("LUMO_ROOM_PORT"),
         PROXY_ERROR_REFUSED},
        {"Squid without credentials", PROXY_HTTP, PeerPort("LUMO_SQUID_PORT"), "", "", PeerPort("LUMO_ROOM_PORT"),
         PROXY_ERROR_REFUSED},
        {"Squid to a closed port", PROXY_HTTP, PeerPort("LUMO_SQUID_PORT"), User(), Password(), closed,
         PROXY_ERROR_REFUSED},
        {"no proxy listening", PROXY_SOCKS5, closed, "", "", PeerPort("LUMO_ROOM_PORT"), PROXY_ERROR_CONNECT},
        {"no HTTP proxy listening", PROXY_HTTP, closed, "", "", PeerPort("LUMO_ROOM_PORT"), PROXY_ERROR_CONNECT},
    };
    for (const auto& c : cases) {
        // Authorisation is switched on when either credential is given. With both empty the SOCKS5
        // greeting offers just "no authentication", so the proxy that requires a password finds no
        // method it accepts and the result is PROXY_ERROR_NO_METHOD, not PROXY_ERROR_AUTH_FAILED.
        SetProxyConfig(c.type, "127.0.0.1", c.proxyPort, c.user, c.password, !c.user.empty() || !c.password.empty(),
                       "");
        EXPECT_EQ(c.result, ProxyErrorOfConnect(c.targetPort, c.name)) << c.name;
    }
}

TEST_F(ProxyConnection, ASilentProxyEndsAfterItsWaitWhileTheWindowAnswers)
{
    SilentListener silent;
    // Shortens the wait for the proxy's answer to 1500 ms, as the loop sits through it three
    // times, once for each proxy type.
    SetProxyExchangeTimeout(1500);
    for (int type : {PROXY_SOCKS4, PROXY_SOCKS5, PROXY_HTTP}) {
        SetProxyConfig(type, "127.0.0.1", silent.Port(), "", "", false, "");
        CZSocket socket;
        ASSERT_TRUE(socket.ConnectHost("127.0.0.1", PeerPort("LUMO_ROOM_PORT"), window)) << type;
        // A thread timer stands for the user's clicks and the window's paints.
        static int ticks;
        // The timer callback is a plain function pointer, so its lambda can capture nothing and
        // has to count in a static. A static keeps its value between passes, hence the reset.
        ticks = 0;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
        EXPECT_TRUE(PumpUntil([&] { return window.errors.count(socket.GetHandle()) != 0; })) << type;
        ::KillTimer(nullptr, timer);
        // WM_TIMER reaches the callback through the message loop, so a handshake that blocked this
        // thread would leave the count near 0. A 50 ms timer could fire about 30 times in 1500 ms;
        // asking for 5 leaves room for a slow machine.
        EXPECT_GE(ticks, 5) << type << ": the window answered during the wait";
        // The event's error tells a timeout apart. The proxy result below does not: silence gives
        // the same PROXY_ERROR_REFUSED as a refusal.
        EXPECT_EQ(WSAETIMEDOUT, window.errors[socket.GetHandle()]) << type;
        EXPECT_EQ(PROXY_ERROR_REFUSED, socket.GetProxyError()) << type;
        window.errors.clear();
    }
    // The timeout outlives the test, so the default is put back for those that follow.
    SetProxyExchangeTimeout(kProxyExchangeTimeout);
}

TEST_F(ProxyConnection, ASocketGoneDuringItsHandshakeHearsNothingMore)
{
    SilentListener silent;
    SetProxyConfig(PROXY_SOCKS5, "127.0.0.1", silent.Port(), "", "", false, "");
    // A copy of the handle, because the socket object is destroyed before the check.
    SOCKET handle = INVALID_SOCKET;
    {
        CZSocket socket;
        ASSERT_TRUE(socket.ConnectHost("127.0.0.1", PeerPort("LUMO_ROOM_PORT"), window));
        handle = socket.GetHandle();
        // Gives the connection time to reach the silent listener, so that the socket is destroyed
        // while its handshake still waits for an answer.
        PumpFor(200);
    }
    // Time for a late event to arrive; without it the check would pass before anything could go
    // wrong.
    PumpFor(1000);
    EXPECT_EQ(0u, window.errors.count(handle)) << "no event for a socket whose owner let go";
}

TEST_F(ProxyConnection, TheProxyTestSocketRunsTheSocksExchanges)
{
    const struct {
        const char* name;
        int type;
        const char* portVariable;
        std::string user, password;
        BOOL connected;
        int result;
    } cases[] = {
        {"SOCKS4", PROXY_SOCKS4, "LUMO_SOCKS_PORT", "", "", TRUE, PROXY_ERROR_NONE},
        {"SOCKS5", PROXY_SOCKS5, "LUMO_SOCKS_PORT", "", "", TRUE, PROXY_ERROR_NONE},
        {"SOCKS5 with password", PROXY_SOCKS5, "LUMO_SOCKS_AUTH_PORT", User(), Password(), TRUE, PROXY_ERROR_NONE},
        {"SOCKS5 wrong password", PROXY_SOCKS5, "LUMO_SOCKS_AUTH_PORT", User(), "wrong", FALSE,
         PROXY_ERROR_AUTH_FAILED},
    };
    for (const auto& c : cases) {
        // This socket gets its proxy through SetProxy, not from the configuration of the process.
        // Connect returns the outcome itself, so no messages are pumped and GetResult can be read
        // straight after it.
        CProxyTestSocket test;
        test.SetProxy(c.type, "127.0.0.1", PeerPort(c.portVariable), c.user, c.password, !c.user.empty());
        ASSERT_TRUE(test.Create());
        EXPECT_EQ(c.connected, test.Connect("127.0.0.1", PeerPort("LUMO_ROOM_PORT"))) << c.name;
        EXPECT_EQ(c.result, test.GetResult()) << c.name;
    }
}
