// The lobby's TCP socket: non-blocking, its events posted to a window with
// WSAAsyncSelect. It connects directly or through the process's proxy
// setting, listens for local game clients, cuts the received stream into
// whole packages that it posts to its window (or hands to a relay at once),
// and sends with a short loop.
// Every call and every event runs on the user-interface thread; only a
// proxy's handshake runs on a thread of its own (ProxyConnect.h), and a host
// name's lookup on one of the gate's (NameLookup.h). A socket
// that connects sends nothing before its connect event, which the owner
// hands it (OnConnect): a proxy's handshake may still be running on the
// socket. What the owner sends before is held and goes out right behind the
// first package sent after a successful connect (the login or enter-room
// request that opens every connection); a failed connect, or the end of the
// socket before its connect event, drops it.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "net/wire/PackageFramer.h"
#include "net/wire/ProxyConnect.h"
#include "net/wire/ProxyHandshake.h"

class CZSocket;

// Socket events: wParam the socket handle, lParam WSAMAKESELECTREPLY(event, error).
constexpr UINT WM_NET_SOCKET = WM_USER + 1;
// A complete package: wParam a new stPackageNotify, lParam the package
// buffer (new[]); the window that handles it deletes both.
constexpr UINT WM_NET_PACKAGE = WM_USER + 3;

// Takes a complete package of a socket's receive on the spot instead of
// posting it: the relay of game packages between a room's two connections,
// which runs no handler and so needs no trip through the window's queue.
class IPackageRelay
{
public:
    // True when the package was taken (queued for sending elsewhere); the
    // caller still owns the bytes.
    virtual bool RelayNow(CZSocket& from, uint8_t* package, uint32_t length) = 0;
    // Sends what the packages taken from one receive queued.
    virtual void FlushRelayed() = 0;

protected:
    ~IPackageRelay() = default;
};

struct stPackageNotify
{
    uint32_t dwLength;  // total length, header included
    int32_t nRoomId;    // the socket's room id when the package was complete
    CZSocket* pSocket;  // the connection it came from; may be gone by the time the message is handled
    int32_t bFromServer;
    // The last complete package of its receive: what was queued for sending
    // while its receive's packages were handled goes out after it.
    int32_t bLastOfReceive;
};

class CZSocket
{
public:
    // How often one SendData tries again, 10 ms apart, when the system's
    // send buffer is full (WSAEWOULDBLOCK): about two seconds, long enough
    // for any live connection to drain and short enough not to hang the
    // user interface, which waits meanwhile.
    static constexpr int kMaxSendRetries = 200;
    // Successful send calls one SendData makes before it gives up on the rest.
    static constexpr int kMaxSendCalls = 20;

    CZSocket() = default;
    CZSocket(const CZSocket&) = delete;
    CZSocket& operator=(const CZSocket&) = delete;
    virtual ~CZSocket();

    // A dotted address or a host name, looked up on the gate's clock
    // (NameLookup.h: the window waits as a handler waits); false with
    // WSAEINVAL when the name does not resolve in time.
    BOOL ConnectHost(const char* host, int port, HWND window);
    // Starts a connect whose outcome arrives as FD_CONNECT with its error;
    // false only when it cannot be started. Direct: a non-blocking connect.
    // Through a proxy: the connect to the proxy and the handshake, which
    // post FD_CONNECT when they end, refused and silent proxies included.
    BOOL ConnectAddr(const sockaddr_in& address, HWND window);
    // Listens on an ephemeral port; `port` receives it in network byte
    // order, exactly as getsockname gives it (0 when binding failed).
    BOOL Listen(HWND window, uint16_t& port);
    BOOL Accept(CZSocket& target);
    // For accepted sockets: FD_READ and FD_CLOSE to the window.
    BOOL AsyncSelect(HWND window);
    // Called by the owner for FD_CONNECT: the socket may send from now on;
    // with an error, what was held for after the connect is dropped.
    void OnConnect(int error);

    // One receive per FD_READ, of every byte the socket holds (up to a
    // read-ahead block); each complete package in it is posted on its own,
    // in order, the last one marked. With a relay, packages it takes go at
    // once while none of this socket waits in the queue before them. A
    // stream that cannot be framed, or a failed receive, shuts the socket
    // down and posts FD_CLOSE to the window once, with the error
    // (WSAECONNABORTED for a refused header).
    void OnReceive();
    // True when every byte (with any queued before) was handed to the
    // system, or held while the connect runs.
    BOOL SendData(const void* data, int length);
    // Keeps the bytes for the next FlushQueued or SendData, so the packages
    // relayed while one receive's packages are handled leave in one send.
    void QueueData(const void* data, int length);
    // Sends what was queued; true when every byte was handed to the system.
    BOOL FlushQueued();
    void Shutdown();

    void SetRelay(IPackageRelay* relay) { m_pRelay = relay; }
    // A posted package of this socket was taken from the queue.
    void OnPackageHandled()
    {
        if (m_nPosted > 0)
            --m_nPosted;
    }

    void SetRoomId(int roomId) { m_nRoomId = roomId; }
    int GetRoomId() const { return m_nRoomId; }
    SOCKET GetHandle() const { return m_hSocket; }
    // The proxy handshake's result code (0 also while it runs).
    int GetProxyError() const;
    void SetFromServer(BOOL fromServer) { m_bFromServer = fromServer; }
    BOOL IsFromServer() const { return m_bFromServer; }
    // The peer's IPv4 address in network order; 0 when unknown.
    uint32_t GetPeerAddress() const;
    // This end's IPv4 address as dotted text.
    const char* GetLocalAddressText() const;

private:
    BOOL CreateSocket(HWND window);
    BOOL CreateSelected(HWND window, long events);
    void ShutdownAndPostClose(int error);
    void PostPackages(std::vector<std::pair<uint8_t*, uint32_t>>& packages);
    BOOL SendBytes(const char* bytes, int length);

    SOCKET m_hSocket = INVALID_SOCKET;
    HWND m_hWindow = nullptr;
    int m_nRoomId = 0;
    CPackageFramer m_framer;
    std::unique_ptr<uint8_t[]> m_readAhead;  // received; from m_nReadAheadAt on not yet framed
    size_t m_nReadAheadSize = 0;
    std::vector<char> m_queued;        // to be sent by FlushQueued
    std::vector<char> m_held;          // sent before the connect event, in order
    bool m_bConnecting = false;        // a connect is under way: nothing is sent
    size_t m_nReadAheadAt = 0;
    BOOL m_bFromServer = TRUE;
    std::shared_ptr<CProxyConnect> m_pProxyConnect;  // the proxy's handshake, while it runs and after
    bool m_bClosing = false;
    bool m_bClosePosted = false;
    IPackageRelay* m_pRelay = nullptr;
    int m_nPosted = 0;  // posted packages not yet handled
};

// A blocking socket as the stream of a proxy handshake.
class CBlockingSocketStream : public IProxyStream
{
public:
    explicit CBlockingSocketStream(SOCKET socket) : m_socket(socket) {}
    int Send(const void* data, int size) override
    {
        return ::send(m_socket, static_cast<const char*>(data), size, 0);
    }
    int Receive(void* buffer, int size) override { return ::recv(m_socket, static_cast<char*>(buffer), size, 0); }

private:
    SOCKET m_socket;
};
