#include "hall/login/ProxyTester.h"

#include <winsock2.h>
#include <windows.h>

#include "net/wire/Package.h"
#include "net/wire/ProxyConfig.h"
#include "net/wire/ProxyTestSocket.h"
#include "net/wire/ZSocket.h"

namespace {

constexpr int32_t kTestPackageType = 101;
constexpr int32_t kTestPackageValue = 1999;
constexpr int kMostReplyBytes = 1024;

class CSocketHandle
{
public:
    CSocketHandle() : m_socket(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)) {}
    ~CSocketHandle()
    {
        if (m_socket != INVALID_SOCKET)
            ::closesocket(m_socket);
    }
    CSocketHandle(const CSocketHandle&) = delete;
    CSocketHandle& operator=(const CSocketHandle&) = delete;
    SOCKET Get() const { return m_socket; }

private:
    SOCKET m_socket;
};

bool SendAll(SOCKET socket, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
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

enProxyTestResult CProxyTester::Run(const stProxyTestSettings& settings, const stProxyTestTargets& targets)
{
    if (settings.typeIndex == PROXY_TEST_HTTP)
        return RunHttp(settings, targets);
    return RunSocks(settings, targets.socks);
}

enProxyTestResult CProxyTester::RunSocks(const stProxyTestSettings& settings, const stProxyTestTarget& target)
{
    CProxyTestSocket socket;
    const bool socks5 = settings.typeIndex == PROXY_TEST_SOCKS5;
    const bool withAuth = socks5 && (!settings.user.empty() || !settings.password.empty());
    socket.SetProxy(socks5 ? PROXY_SOCKS5 : PROXY_SOCKS4, settings.server, settings.port,
                    withAuth ? settings.user : std::string(), withAuth ? settings.password : std::string(), withAuth);
    in_addr address = {};
    if (!ResolveHost(target.host.c_str(), address) || !socket.Create())
        return PROXY_TEST_NOT_RUN;
    return socket.ConnectHelper(address.s_addr, target.port) ? PROXY_TEST_PASSED : PROXY_TEST_FAILED;
}

enProxyTestResult CProxyTester::RunHttp(const stProxyTestSettings& settings, const stProxyTestTargets& targets)
{
    CSocketHandle socket;
    if (socket.Get() == INVALID_SOCKET)
        return PROXY_TEST_NOT_RUN;
    sockaddr_in proxy = {};
    proxy.sin_family = AF_INET;
    proxy.sin_port = htons(static_cast<u_short>(settings.port));
    if (!ResolveHost(settings.server.c_str(), proxy.sin_addr) ||
        ::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&proxy), sizeof proxy) != 0)
        return PROXY_TEST_FAILED;
    // A proxy that never answers must not hold the dialog for good.
    SetProxyExchangeTimeouts(socket.Get());

    std::string request = BuildProxyTestRequest(targets.tunnel, targets.socks, settings.user, settings.password);
    const bool sent = SendAll(socket.Get(), request.data(), request.size());
    ::SecureZeroMemory(&request[0], request.size());  // it may carry the proxy password
    if (!sent)
        return PROXY_TEST_FAILED;
    char reply[kMostReplyBytes + 1] = {};
    const int received = ::recv(socket.Get(), reply, kMostReplyBytes, 0);
    if (received <= 0 || !IsProxyTunnelOpen(std::string(reply, static_cast<size_t>(received))))
        return PROXY_TEST_FAILED;

    CPackage package(kTestPackageType, 1024);
    package.WriteInt(kTestPackageValue);
    package.SetChecksum();
    SendAll(socket.Get(), package.GetBuffer(), package.GetLength());
    return PROXY_TEST_PASSED;
}
