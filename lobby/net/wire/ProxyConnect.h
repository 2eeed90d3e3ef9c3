// The connect of a lobby socket through the configured proxy. It runs on a
// thread of its own, where a direct connect's wait runs in the system, so
// that the window keeps answering while a proxy is slow, down or silent:
// the thread connects the socket to the proxy, blocking, runs the
// handshake, and then tells the socket's window with FD_CONNECT exactly as
// a direct connect would: error 0 with the socket selected for its events
// again, or the error that ended it (the socket then stays open and not
// selected). Until then the thread alone uses the socket; a socket whose
// owner lets go before the end is closed by the thread, so that a handle
// number the system hands out again is never touched by it.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "net/wire/ProxyConfig.h"
#include "net/wire/ProxyHandshake.h"

class CProxyConnect
{
public:
    // Starts the thread for a socket that is neither connected nor
    // selected; null when no thread could be started.
    static std::shared_ptr<CProxyConnect> Start(SOCKET socket, HWND window, long events, const sockaddr_in& target,
                                                const stProxyConfig& proxy);

    CProxyConnect(SOCKET socket, HWND window, long events, const sockaddr_in& target, const stProxyConfig& proxy);
    CProxyConnect(const CProxyConnect&) = delete;
    CProxyConnect& operator=(const CProxyConnect&) = delete;

    // The handshake's result code; 0 until it ended.
    int GetProxyError() const { return m_nProxyError; }
    // The socket's owner lets go. True while the thread still runs: it then
    // closes the socket itself, woken early by a shutdown of the socket.
    bool Abandon();

private:
    void Run();
    // Resolves and connects to the proxy server; false with `error` set.
    bool ConnectProxy(int& error);
    void Finish(int proxyError, int error);

    const SOCKET m_socket;
    const HWND m_hWindow;
    const long m_lEvents;
    const sockaddr_in m_target;
    const stProxyConfig m_proxy;  // as it was when the connect began
    std::atomic<int> m_nProxyError{PROXY_ERROR_NONE};
    std::mutex m_lock;  // guards the two flags and the thread's last steps
    bool m_bDone = false;
    bool m_bAbandoned = false;
};

// How long one send or receive of a proxy handshake may wait, in
// milliseconds: a proxy that takes the connection and then stays silent
// ends as a failed connect after it. Tests shorten it.
constexpr DWORD kProxyExchangeTimeout = 30000;
void SetProxyExchangeTimeout(DWORD milliseconds);
// Gives a blocking socket the current wait for its sends and receives.
void SetProxyExchangeTimeouts(SOCKET socket);
// Connects a blocking socket to a proxy within the exchange's wait and what
// is left of the thread's step (CStepBound), and gives its sends and
// receives the exchange's wait, or what is left of the step if less. False
// with the socket's error (WSAETIMEDOUT when the time ran out).
bool ConnectWithinStep(SOCKET socket, const sockaddr_in& server);
