/*
 * Runs one proxy exchange in a fixed order: look up and connect, send the request, read one reply,
 * let the caller's opened judge it, then send the follow-up bytes. Each step is reached only when
 * the one before succeeded, and CSocketOwner holds the socket throughout.
 */
#include "net/wire/HttpProxyProbe.h"

#include <winsock2.h>
#include <windows.h>

#include "net/http/NameLookup.h"
#include "net/wire/ProxyConnect.h"
#include "net/wire/SocketOwner.h"

namespace {

bool SendAll(SOCKET socket, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    // A stream socket may take fewer bytes than offered, so the loop goes on from where the last
    // send stopped.
    while (size > 0) {
        const int sent = ::send(socket, bytes, static_cast<int>(size), 0);
        if (sent <= 0)
            return false;
        bytes += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

} // namespace

ProxyProbeResult ProbeHttpProxy(stHttpProxyProbe& probe, const std::function<bool(const std::string& reply)>& opened)
{
    CSocketOwner socket(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (socket.Get() == INVALID_SOCKET)
        return ProxyProbeResult::kNoSocket;
    sockaddr_in proxy = {};
    proxy.sin_family = AF_INET;
    proxy.sin_port = htons(static_cast<u_short>(probe.port));
    // A proxy that never takes the connection, or never answers, ends the
    // probe by the thread's step.
    if (!ResolveHost(probe.server.c_str(), proxy.sin_addr) || !ConnectWithinStep(socket.Get(), proxy))
        return ProxyProbeResult::kFailed;

    const bool sent = SendAll(socket.Get(), probe.request.data(), probe.request.size());
    // Wiped before the send's result is looked at, so a failed send leaves no copy in the probe
    // either, and before clear, which need not overwrite the characters. The guard keeps
    // &request[0] off an empty string. Another probe needs the request filled in again.
    if (!probe.request.empty())
        ::SecureZeroMemory(&probe.request[0], probe.request.size());
    probe.request.clear();
    if (!sent)
        return ProxyProbeResult::kFailed;
    char reply[kMostProxyReplyBytes + 1] = {};
    const int received = ::recv(socket.Get(), reply, kMostProxyReplyBytes, 0);
    if (received <= 0 || !opened(std::string(reply, static_cast<size_t>(received))))
        return ProxyProbeResult::kFailed;
    SendAll(socket.Get(), probe.afterOpen.data(), probe.afterOpen.size());
    return ProxyProbeResult::kOpened;
}
