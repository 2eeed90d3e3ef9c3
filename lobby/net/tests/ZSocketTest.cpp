// The lobby's socket over real TCP on 127.0.0.1, with a plain blocking peer
// on a thread of the test: framing of what arrives, the send loop after
// Shutdown, and the listening port.
#include <atomic>
#include <thread>

#include "NetTestSupport.h"
#include "net/wire/Package.h"
#include "net/wire/ZSocket.h"

namespace {

// Receives the socket's events and packages like a network-manager window.
class SocketWindow : public CWindow
{
public:
    CZSocket* socket = nullptr;
    std::vector<std::vector<uint8_t>> packages;
    std::vector<int> connectErrors;
    int accepts = 0;
    std::vector<int> closeErrors;
    std::vector<int> lastOfReceive;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_NET_SOCKET) {
            switch (WSAGETSELECTEVENT(lParam)) {
            case FD_READ:
                socket->OnReceive();
                break;
            case FD_CONNECT:
                socket->OnConnect(WSAGETSELECTERROR(lParam));
                connectErrors.push_back(WSAGETSELECTERROR(lParam));
                break;
            case FD_ACCEPT:
                ++accepts;
                break;
            case FD_CLOSE:
                closeErrors.push_back(WSAGETSELECTERROR(lParam));
                break;
            }
            return 0;
        }
        if (msg == WM_NET_PACKAGE) {
            auto* notify = reinterpret_cast<stPackageNotify*>(wParam);
            auto* buffer = reinterpret_cast<uint8_t*>(lParam);
            EXPECT_EQ(socket, notify->pSocket);
            packages.emplace_back(buffer, buffer + notify->dwLength);
            lastOfReceive.push_back(notify->bLastOfReceive);
            socket->OnPackageHandled();
            delete notify;
            delete[] buffer;
            return 0;
        }
        return CWindow::OnMessage(msg, wParam, lParam);
    }
};

// One connection accepted on a loopback port, served by `script` on its own thread.
class Peer
{
public:
    explicit Peer(std::function<void(SOCKET)> script)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof address;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listen, 1);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        m_thread = std::thread([this, script] {
            SOCKET client = ::accept(m_listen, nullptr, nullptr);
            BOOL noDelay = TRUE;
            ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<char*>(&noDelay), sizeof noDelay);
            DWORD timeout = 5000;
            ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<char*>(&timeout), sizeof timeout);
            script(client);
            ::closesocket(client);
        });
    }
    ~Peer()
    {
        m_thread.join();
        ::closesocket(m_listen);
    }

    int port = 0;

private:
    SOCKET m_listen;
    std::thread m_thread;
};

std::vector<uint8_t> PackageBytes(int32_t type, int fieldCount)
{
    CPackage package(type, 1024);
    for (int i = 0; i < fieldCount; ++i)
        package.WriteInt(1000 + i);
    package.SetChecksum();
    return std::vector<uint8_t>(package.GetBuffer(), package.GetBuffer() + package.GetLength());
}

class ZSocketTest : public WinsockTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateHiddenWindow(window));
        window.socket = &socket;
    }

    // Connects to the peer and waits for the connection.
    void Connect(const Peer& peer)
    {
        ASSERT_TRUE(socket.ConnectHost("127.0.0.1", peer.port, window));
        ASSERT_TRUE(PumpUntil([&] { return !window.connectErrors.empty(); }));
        ASSERT_EQ(0, window.connectErrors[0]);
    }

    SocketWindow window;
    CZSocket socket;
};

}  // namespace

TEST_F(ZSocketTest, APackageArrivingOneBytePerSegmentIsPostedOnceWhole)
{
    const std::vector<uint8_t> sent = PackageBytes(1001, 4);
    Peer peer([&](SOCKET client) {
        for (uint8_t byte : sent) {
            ::send(client, reinterpret_cast<const char*>(&byte), 1, 0);
            ::Sleep(5);
        }
        char end;
        ::recv(client, &end, 1, 0);  // until the lobby side closes
    });
    Connect(peer);
    ASSERT_TRUE(PumpUntil([&] { return !window.packages.empty(); }));
    PumpFor(100);
    ASSERT_EQ(1u, window.packages.size());
    EXPECT_EQ(sent, window.packages[0]);
    socket.Shutdown();
}

TEST_F(ZSocketTest, TwoPackagesInOneSegmentArePostedAsTwo)
{
    const std::vector<uint8_t> first = PackageBytes(7, 1), second = PackageBytes(9, 0);
    std::vector<uint8_t> both = first;
    both.insert(both.end(), second.begin(), second.end());
    Peer peer([&](SOCKET client) {
        ::send(client, reinterpret_cast<const char*>(both.data()), int(both.size()), 0);
        char end;
        ::recv(client, &end, 1, 0);
    });
    Connect(peer);
    ASSERT_TRUE(PumpUntil([&] { return window.packages.size() >= 2; }));
    EXPECT_EQ(first, window.packages[0]);
    EXPECT_EQ(second, window.packages[1]);
    EXPECT_EQ((std::vector<int>{0, 1}), window.lastOfReceive) << "only the last of a receive is marked";
    socket.Shutdown();
}

// Takes game packages (type 1000 and above) as a room's relay does.
class GameRelay : public IPackageRelay
{
public:
    bool RelayNow(CZSocket&, uint8_t* package, uint32_t length) override
    {
        CPackage read(package);
        if (read.GetType() < 1000)
            return false;
        taken.emplace_back(package, package + length);
        return true;
    }
    void FlushRelayed() override { ++flushes; }

    std::vector<std::vector<uint8_t>> taken;
    int flushes = 0;
};

TEST_F(ZSocketTest, ARelayTakesPackagesAtOnceUntilOneWaitsInTheQueue)
{
    const std::vector<uint8_t> game1 = PackageBytes(1001, 1), room = PackageBytes(7, 1), game2 = PackageBytes(1002, 0),
                               game3 = PackageBytes(1003, 2);
    std::vector<uint8_t> together = game1;
    for (const auto* more : {&room, &game2})
        together.insert(together.end(), more->begin(), more->end());
    Peer peer([&](SOCKET client) {
        ::send(client, reinterpret_cast<const char*>(together.data()), int(together.size()), 0);
        char go;
        if (::recv(client, &go, 1, 0) == 1)
            ::send(client, reinterpret_cast<const char*>(game3.data()), int(game3.size()), 0);
        ::recv(client, &go, 1, 0);
    });
    GameRelay relay;
    socket.SetRelay(&relay);
    Connect(peer);
    // The room package is posted, so the game package behind it is too.
    ASSERT_TRUE(PumpUntil([&] { return window.packages.size() >= 2; }));
    EXPECT_EQ((std::vector<std::vector<uint8_t>>{game1}), relay.taken);
    EXPECT_EQ(1, relay.flushes);
    EXPECT_EQ((std::vector<std::vector<uint8_t>>{room, game2}), window.packages);
    // Both handled: the next receive's game package goes at once again.
    ASSERT_TRUE(socket.SendData("!", 1));
    ASSERT_TRUE(PumpUntil([&] { return relay.taken.size() >= 2; }));
    EXPECT_EQ(game3, relay.taken[1]);
    EXPECT_EQ(2, relay.flushes);
    EXPECT_EQ(2u, window.packages.size());
    socket.Shutdown();
}

TEST_F(ZSocketTest, QueuedBytesLeaveWithTheFlushOrTheNextSendInOrder)
{
    const std::vector<uint8_t> a = PackageBytes(1200, 1), b = PackageBytes(1201, 2), c = PackageBytes(5, 0),
                               d = PackageBytes(1202, 3), e = PackageBytes(6, 1);
    std::vector<uint8_t> expected;
    for (const auto* part : {&a, &b, &c, &d, &e})
        expected.insert(expected.end(), part->begin(), part->end());
    std::vector<uint8_t> received;
    std::atomic<bool> done{false};
    Peer peer([&](SOCKET client) {
        char bytes[256];
        for (int got; received.size() < expected.size() && (got = ::recv(client, bytes, sizeof bytes, 0)) > 0;)
            received.insert(received.end(), bytes, bytes + got);
        done = true;
    });
    Connect(peer);
    socket.QueueData(a.data(), int(a.size()));
    socket.QueueData(b.data(), int(b.size()));
    EXPECT_TRUE(socket.FlushQueued());
    EXPECT_TRUE(socket.FlushQueued()) << "nothing left to send";
    EXPECT_TRUE(socket.SendData(c.data(), int(c.size())));
    socket.QueueData(d.data(), int(d.size()));
    EXPECT_TRUE(socket.SendData(e.data(), int(e.size()))) << "behind what was queued";
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }));
    EXPECT_EQ(expected, received);
    socket.Shutdown();
}

TEST_F(ZSocketTest, AHeaderThatCannotBeFramedShutsTheConnectionAndPostsOneClose)
{
    const uint32_t lengths[] = {5, 0, 0xFFFFFFFF, CPackageFramer::MAX_PACKAGE_SIZE + 1};
    for (uint32_t length : lengths) {
        CZSocket refusing;
        window.socket = &refusing;
        window.packages.clear();
        window.connectErrors.clear();
        window.closeErrors.clear();
        std::atomic<bool> peerSawClose{false};
        Peer peer([&](SOCKET client) {
            uint8_t header[] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0xAA, 0xBB};
            memcpy(header, &length, sizeof length);
            ::send(client, reinterpret_cast<const char*>(header), sizeof header, 0);
            char byte;
            peerSawClose = ::recv(client, &byte, 1, 0) == 0;
        });
        ASSERT_TRUE(refusing.ConnectHost("127.0.0.1", peer.port, window));
        ASSERT_TRUE(PumpUntil([&] { return !window.closeErrors.empty(); })) << length;
        PumpUntil([&] { return peerSawClose.load(); }, 2000);
        PumpFor(200);  // nothing more comes, also after the peer's close
        EXPECT_TRUE(window.packages.empty()) << length;
        EXPECT_EQ(std::vector<int>{WSAECONNABORTED}, window.closeErrors) << length;
        EXPECT_TRUE(peerSawClose) << length;
    }
    window.socket = &socket;
}

TEST_F(ZSocketTest, AFailedReceivePostsOneCloseWithItsError)
{
    // A socket that has no connection: every receive fails.
    CZSocket unconnected;
    window.socket = &unconnected;
    uint16_t port = 0;
    ASSERT_TRUE(unconnected.Listen(window, port));
    unconnected.OnReceive();
    unconnected.OnReceive();
    PumpFor(200);
    EXPECT_EQ(std::vector<int>{WSAENOTCONN}, window.closeErrors);
    window.socket = &socket;
}

TEST_F(ZSocketTest, TheFirstSendAfterShutdownReportsSuccessAndSendsNothing)
{
    std::atomic<int> received{-1};
    Peer peer([&](SOCKET client) {
        char bytes[64];
        received = ::recv(client, bytes, sizeof bytes, 0);
    });
    Connect(peer);
    socket.Shutdown();
    const std::vector<uint8_t> package = PackageBytes(5, 1);
    EXPECT_TRUE(socket.SendData(package.data(), int(package.size())));
    EXPECT_FALSE(socket.SendData(package.data(), int(package.size())));
    PumpFor(100);
    // joined by the test's end: the peer saw the close, not the package
    window.socket = nullptr;
    PumpUntil([&] { return received != -1; }, 2000);
    EXPECT_EQ(0, received.load());
}

TEST_F(ZSocketTest, ListenGivesThePortInNetworkByteOrder)
{
    CZSocket listener;
    window.socket = &listener;
    uint16_t port = 0;
    ASSERT_TRUE(listener.Listen(window, port));
    ASSERT_NE(0, port);

    SOCKET client = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = port;  // already in network order
    ASSERT_EQ(0, ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address));
    EXPECT_TRUE(PumpUntil([&] { return window.accepts > 0; }));
    CZSocket accepted;
    EXPECT_TRUE(listener.Accept(accepted));
    EXPECT_EQ(htonl(INADDR_LOOPBACK), accepted.GetPeerAddress());
    ::closesocket(client);
}

TEST_F(ZSocketTest, AnUnresolvableHostFailsWithInvalidArgument)
{
    EXPECT_FALSE(socket.ConnectHost("no-such-host.invalid", 80, window));
    EXPECT_EQ(WSAEINVAL, ::WSAGetLastError());
}
