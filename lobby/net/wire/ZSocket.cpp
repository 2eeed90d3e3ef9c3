#include "net/wire/ZSocket.h"

#include <algorithm>
#include <cstring>

#include "net/http/NameLookup.h"

namespace {

constexpr long kConnectEvents = FD_READ | FD_ACCEPT | FD_CONNECT | FD_CLOSE;
constexpr long kTunnelEvents = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE;
constexpr long kListenEvents = FD_READ | FD_WRITE | FD_ACCEPT | FD_CLOSE;
constexpr long kAcceptedEvents = FD_READ | FD_CLOSE;
// One receive takes at most this much; the rest stays for the next FD_READ.
constexpr int kReadAheadBytes = 64 * 1024;

// The lobby gathers what it sends itself (a whole package, or every
// package relayed from one receive): the system is not to hold a small send
// back until the peer acknowledges the previous one, which a peer that only
// reads may delay for tens of milliseconds.
void SendWithoutDelay(SOCKET socket)
{
    const BOOL noDelay = TRUE;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
}

}  // namespace

CZSocket::~CZSocket()
{
    // A handshake still running keeps the socket and closes it when it ends.
    if (m_pProxyConnect && m_pProxyConnect->Abandon())
        m_hSocket = INVALID_SOCKET;
    if (m_hSocket != INVALID_SOCKET) {
        if (!m_bClosing)
            FlushQueued();
        ::closesocket(m_hSocket);
    }
}

BOOL CZSocket::CreateSocket(HWND window)
{
    m_hWindow = window;
    m_hSocket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_hSocket == INVALID_SOCKET)
        return FALSE;
    SendWithoutDelay(m_hSocket);
    return TRUE;
}

BOOL CZSocket::CreateSelected(HWND window, long events)
{
    return CreateSocket(window) && ::WSAAsyncSelect(m_hSocket, window, WM_NET_SOCKET, events) == 0;
}

BOOL CZSocket::ConnectHost(const char* host, int port, HWND window)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = ::htons(static_cast<u_short>(port));
    if (!ResolveHost(host, address.sin_addr))
        return FALSE;
    return ConnectAddr(address, window);
}

BOOL CZSocket::ConnectAddr(const sockaddr_in& address, HWND window)
{
    if (m_hSocket != INVALID_SOCKET)
        return FALSE;
    const stProxyConfig& proxy = GetProxyConfig();
    if (proxy.nType == PROXY_NONE) {
        if (!CreateSelected(window, kConnectEvents))
            return FALSE;
        m_bConnecting = ::connect(m_hSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
                        ::WSAGetLastError() == WSAEWOULDBLOCK;
        return m_bConnecting;
    }
    // Not selected and so blocking until the handshake is done.
    if (!CreateSocket(window))
        return FALSE;
    m_pProxyConnect = CProxyConnect::Start(m_hSocket, window, kTunnelEvents, address, proxy);
    m_bConnecting = m_pProxyConnect != nullptr;
    return m_bConnecting;
}

void CZSocket::OnConnect(int error)
{
    m_bConnecting = false;
    if (error)
        m_held.clear();
}

int CZSocket::GetProxyError() const
{
    return m_pProxyConnect ? m_pProxyConnect->GetProxyError() : PROXY_ERROR_NONE;
}

BOOL CZSocket::Listen(HWND window, uint16_t& port)
{
    port = 0;
    if (m_hSocket != INVALID_SOCKET || !CreateSelected(window, kListenEvents))
        return FALSE;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = INADDR_ANY;
    int size = sizeof address;
    if (::bind(m_hSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(m_hSocket, 5) == 0 && ::getsockname(m_hSocket, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = address.sin_port;
    return TRUE;
}

BOOL CZSocket::Accept(CZSocket& target)
{
    target.m_hSocket = ::accept(m_hSocket, nullptr, nullptr);
    if (target.m_hSocket == INVALID_SOCKET)
        return FALSE;
    SendWithoutDelay(target.m_hSocket);
    return TRUE;
}

BOOL CZSocket::AsyncSelect(HWND window)
{
    m_hWindow = window;
    return ::WSAAsyncSelect(m_hSocket, window, WM_NET_SOCKET, kAcceptedEvents) == 0;
}

uint32_t CZSocket::GetPeerAddress() const
{
    sockaddr_in peer = {};
    int size = sizeof peer;
    if (::getpeername(m_hSocket, reinterpret_cast<sockaddr*>(&peer), &size) != 0)
        return 0;
    return peer.sin_addr.s_addr;
}

const char* CZSocket::GetLocalAddressText() const
{
    sockaddr_in local = {};
    int size = sizeof local;
    ::getsockname(m_hSocket, reinterpret_cast<sockaddr*>(&local), &size);
    return ::inet_ntoa(local.sin_addr);
}

void CZSocket::OnReceive()
{
    // The framer is served from one receive of what the socket holds; it
    // asks for no second one in the same event.
    bool received = false;
    const auto fromReadAhead = [this, &received](uint8_t* buffer, int size) -> int {
        if (m_nReadAheadAt == m_nReadAheadSize) {
            if (received) {
                ::WSASetLastError(WSAEWOULDBLOCK);
                return -1;
            }
            received = true;
            // Kept between receives: filling a fresh block each time would
            // cost more than the receive of a small package.
            if (!m_readAhead)
                m_readAhead = std::make_unique<uint8_t[]>(kReadAheadBytes);
            const int got = ::recv(m_hSocket, reinterpret_cast<char*>(m_readAhead.get()), kReadAheadBytes, 0);
            m_nReadAheadSize = got > 0 ? static_cast<size_t>(got) : 0;
            m_nReadAheadAt = 0;
            if (got <= 0)
                return got;
        }
        const int count = std::min(size, static_cast<int>(m_nReadAheadSize - m_nReadAheadAt));
        std::memcpy(buffer, m_readAhead.get() + m_nReadAheadAt, static_cast<size_t>(count));
        m_nReadAheadAt += static_cast<size_t>(count);
        return count;
    };
    // The packages are posted once the receive is framed, so that the last
    // one can say so; any error is posted after them.
    std::vector<std::pair<uint8_t*, uint32_t>> packages;
    for (;;) {
        switch (m_framer.Receive(fromReadAhead)) {
        case CPackageFramer::INCOMPLETE:
            PostPackages(packages);
            return;
        case CPackageFramer::RECEIVE_ERROR: {
            const int error = ::WSAGetLastError();
            PostPackages(packages);
            if (error != WSAEWOULDBLOCK)
                ShutdownAndPostClose(error);
            return;
        }
        case CPackageFramer::BAD_LENGTH:
            PostPackages(packages);
            ShutdownAndPostClose(WSAECONNABORTED);
            return;
        case CPackageFramer::COMPLETE:
            break;
        }
        uint32_t length = 0;
        uint8_t* package = m_framer.TakePackage(length);
        packages.emplace_back(package, length);
        if (m_nReadAheadAt == m_nReadAheadSize) {
            PostPackages(packages);
            return;  // the next FD_READ brings more
        }
    }
}

void CZSocket::PostPackages(std::vector<std::pair<uint8_t*, uint32_t>>& packages)
{
    // Once one is posted, those behind it are too: the order holds.
    bool relayed = false;
    for (size_t i = 0; i < packages.size(); ++i) {
        auto [package, length] = packages[i];
        if (m_pRelay && m_nPosted == 0 && m_pRelay->RelayNow(*this, package, length)) {
            delete[] package;
            relayed = true;
            continue;
        }
        const int32_t last = i + 1 == packages.size();
        auto* notify = new stPackageNotify{length, m_nRoomId, this, m_bFromServer, last};
        if (::PostMessageA(m_hWindow, WM_NET_PACKAGE, reinterpret_cast<WPARAM>(notify),
                           reinterpret_cast<LPARAM>(package))) {
            ++m_nPosted;
        } else {
            delete notify;
            delete[] package;
        }
    }
    packages.clear();
    if (relayed)
        m_pRelay->FlushRelayed();
}

BOOL CZSocket::SendData(const void* data, int length)
{
    if (m_bConnecting) {
        QueueData(data, length);
        return TRUE;
    }
    if (m_queued.empty() && m_held.empty())
        return SendBytes(static_cast<const char*>(data), length);
    // Behind what is queued, and what was held for after the connect behind
    // it, in one send.
    std::vector<char> held;
    held.swap(m_held);
    QueueData(data, length);
    QueueData(held.data(), static_cast<int>(held.size()));
    return FlushQueued();
}

void CZSocket::QueueData(const void* data, int length)
{
    std::vector<char>& queue = m_bConnecting ? m_held : m_queued;
    if (length > 0)
        queue.insert(queue.end(), static_cast<const char*>(data), static_cast<const char*>(data) + length);
}

BOOL CZSocket::FlushQueued()
{
    if (m_queued.empty() || m_bConnecting)
        return TRUE;
    const BOOL sent = SendBytes(m_queued.data(), static_cast<int>(m_queued.size()));
    m_queued.clear();
    return sent;
}

BOOL CZSocket::SendBytes(const char* bytes, int length)
{
    int sent = 0, calls = 0, retries = 0;
    while (sent < length && calls < kMaxSendCalls) {
        if (m_bClosing) {
            // The first send after Shutdown reports success: the owners'
            // teardown sends a last package without caring for its fate.
            m_bClosing = false;
            return TRUE;
        }
        const int result = ::send(m_hSocket, bytes + sent, length - sent, 0);
        if (result != SOCKET_ERROR) {
            sent += result;
            ++calls;
        } else if (::WSAGetLastError() == WSAEWOULDBLOCK && retries < kMaxSendRetries) {
            ++retries;
            ::Sleep(10);
        } else {
            return FALSE;
        }
    }
    return sent == length;
}

void CZSocket::ShutdownAndPostClose(int error)
{
    Shutdown();
    if (m_bClosePosted || !m_hWindow)
        return;
    m_bClosePosted = true;
    // The system need not report the end of a connection that this side shut
    // down (Wine never does), and the owner would keep a dead connection: the
    // system's events stop here and the owner gets one FD_CLOSE from us.
    ::WSAAsyncSelect(m_hSocket, m_hWindow, 0, 0);
    ::PostMessageA(m_hWindow, WM_NET_SOCKET, m_hSocket, WSAMAKESELECTREPLY(FD_CLOSE, error));
}

void CZSocket::Shutdown()
{
    // A connection that never came up takes nothing more.
    m_held.clear();
    FlushQueued();
    m_bClosing = true;
    if (m_hSocket != INVALID_SOCKET)
        ::shutdown(m_hSocket, SD_BOTH);
}
