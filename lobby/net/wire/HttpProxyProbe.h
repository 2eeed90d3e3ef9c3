// The HTTP proxy's part of the login dialog's proxy test, over a blocking
// socket of the lobby's network layer. It blocks the thread that runs it:
// the lookup, the connect, each send and the receive end by the proxy
// exchange's wait and by what is left of the thread's step (CStepBound).
// The login dialog runs it on a gate thread within the proxy test's bound
// (GateThread.h), so the dialog answers meanwhile.
#pragma once

#include <functional>
#include <string>

enum class ProxyProbeResult {
    kNoSocket,  // no socket could be made
    kFailed,    // the proxy could not be reached, or refused the tunnel
    kOpened,    // the tunnel stands and the bytes after it were sent
};

struct stHttpProxyProbe
{
    std::string server;
    int port = 0;
    std::string request;    // wiped once sent: it may carry the proxy password
    std::string afterOpen;  // sent once the tunnel stands
};

// Connects to the proxy, sends the request and reads the proxy's first
// reply (at most kMostProxyReplyBytes); when opened(reply) holds, sends the
// bytes after it.
ProxyProbeResult ProbeHttpProxy(stHttpProxyProbe& probe, const std::function<bool(const std::string& reply)>& opened);

constexpr int kMostProxyReplyBytes = 1024;
