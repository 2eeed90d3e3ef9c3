#include "net/wire/ProxyConnect.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "net/http/NameLookup.h"
#include "net/http/StepBound.h"
#include "net/wire/ZSocket.h"

namespace {

DWORD g_dwProxyExchangeTimeout = kProxyExchangeTimeout;

// What is left of the exchange's wait and of the thread's step.
unsigned long long ExchangeWaitLeft()
{
    return std::min<unsigned long long>(g_dwProxyExchangeTimeout, CStepBound::RemainingMs());
}

// The systems whose Winsock posts FD_CONNECT for a socket that was
// connected while blocking: 95, 98 and Me.
bool IsWindows9x()
{
    const DWORD version = ::GetVersion();
    const DWORD major = LOBYTE(LOWORD(version)), minor = HIBYTE(LOWORD(version));
    return major == 4 && (minor == 0 || minor == 10 || minor == 90);
}

}  // namespace

void SetProxyExchangeTimeout(DWORD milliseconds)
{
    g_dwProxyExchangeTimeout = milliseconds;
}

void SetProxyExchangeTimeouts(SOCKET socket)
{
    const DWORD timeout = g_dwProxyExchangeTimeout;
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
}

bool ConnectWithinStep(SOCKET socket, const sockaddr_in& server)
{
    // The wait of a blocking connect is the system's (a host that never
    // answers holds it for minutes): the connect does not block, and select
    // waits what is left.
    u_long nonBlocking = 1;
    if (::ioctlsocket(socket, FIONBIO, &nonBlocking) != 0)
        return false;
    bool connected = ::connect(socket, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0;
    int error = connected ? 0 : ::WSAGetLastError();
    if (!connected && error == WSAEWOULDBLOCK) {
        const unsigned long long wait = ExchangeWaitLeft();
        timeval left = {static_cast<long>(wait / 1000), static_cast<long>(wait % 1000 * 1000)};
        fd_set written, failed;
        FD_ZERO(&written);
        FD_ZERO(&failed);
        FD_SET(socket, &written);
        FD_SET(socket, &failed);
        const int count = ::select(0, nullptr, &written, &failed, &left);
        connected = count > 0 && FD_ISSET(socket, &written) && !FD_ISSET(socket, &failed);
        error = connected ? 0 : count == 0 ? WSAETIMEDOUT : WSAECONNREFUSED;
    }
    nonBlocking = 0;
    ::ioctlsocket(socket, FIONBIO, &nonBlocking);
    if (!connected) {
        ::WSASetLastError(error);
        return false;
    }
    // SO_RCVTIMEO of 0 waits for ever: at least a millisecond.
    const DWORD timeout = static_cast<DWORD>(std::max<unsigned long long>(1, ExchangeWaitLeft()));
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    return true;
}

CProxyConnect::CProxyConnect(SOCKET socket, HWND window, long events, const sockaddr_in& target,
                             const stProxyConfig& proxy)
    : m_socket(socket), m_hWindow(window), m_lEvents(events), m_target(target), m_proxy(proxy)
{
}

std::shared_ptr<CProxyConnect> CProxyConnect::Start(SOCKET socket, HWND window, long events,
                                                    const sockaddr_in& target, const stProxyConfig& proxy)
{
    auto connect = std::make_shared<CProxyConnect>(socket, window, events, target, proxy);
    try {
        std::thread([connect] { connect->Run(); }).detach();
    } catch (const std::system_error&) {
        return nullptr;
    }
    return connect;
}

bool CProxyConnect::Abandon()
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_bDone)
        return false;
    m_bAbandoned = true;
    ::shutdown(m_socket, SD_BOTH);
    return true;
}

void CProxyConnect::Run()
{
    int error = 0;
    if (!ConnectProxy(error)) {
        Finish(PROXY_ERROR_CONNECT, error);
        return;
    }
    CBlockingSocketStream stream(m_socket);
    const stProxyTarget target = {ntohl(m_target.sin_addr.s_addr), ntohs(m_target.sin_port)};
    ::WSASetLastError(0);
    const int result = RunProxyHandshake(stream, target, m_proxy);
    // A proxy that stays silent ends with the wait; every other failure is
    // the proxy's refusal.
    const int lastError = ::WSAGetLastError();
    Finish(result, result == PROXY_ERROR_NONE ? 0 : lastError == WSAETIMEDOUT ? WSAETIMEDOUT : WSAECONNREFUSED);
}

bool CProxyConnect::ConnectProxy(int& error)
{
    sockaddr_in server = {};
    server.sin_family = AF_INET;
    server.sin_port = ::htons(static_cast<u_short>(m_proxy.nPort));
    if (!ResolveHost(m_proxy.strServer.c_str(), server.sin_addr)) {
        error = WSAHOST_NOT_FOUND;
        return false;
    }
    SetProxyExchangeTimeouts(m_socket);
    if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0) {
        error = ::WSAGetLastError();
        if (error == 0)
            error = WSAECONNREFUSED;
        return false;
    }
    return true;
}

void CProxyConnect::Finish(int proxyError, int error)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_bDone = true;
    if (m_bAbandoned) {
        ::closesocket(m_socket);
        return;
    }
    if (proxyError == PROXY_ERROR_NONE && ::WSAAsyncSelect(m_socket, m_hWindow, WM_NET_SOCKET, m_lEvents) != 0) {
        proxyError = PROXY_ERROR_REFUSED;
        error = ::WSAGetLastError();
    }
    if (proxyError != PROXY_ERROR_NONE && error == 0)
        error = WSAECONNREFUSED;
    m_nProxyError = proxyError;
    // The system says nothing of a connect made while blocking (except on
    // 95, 98 and Me): the owner hears of it from here, like of any connect.
    if (proxyError != PROXY_ERROR_NONE || !IsWindows9x())
        ::PostMessageA(m_hWindow, WM_NET_SOCKET, m_socket, WSAMAKESELECTREPLY(FD_CONNECT, error));
}
