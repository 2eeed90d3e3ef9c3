#include "hall/login/ProxyTester.h"

#include <winsock2.h>
#include <windows.h>

#include "net/wire/HttpProxyProbe.h"
#include "net/wire/Package.h"
#include "net/wire/ProxyConfig.h"
#include "net/wire/ProxyTestSocket.h"
#include "net/wire/ZSocket.h"

namespace {

constexpr int32_t kTestPackageType = 101;
constexpr int32_t kTestPackageValue = 1999;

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
    CPackage package(kTestPackageType, 1024);
    package.WriteInt(kTestPackageValue);
    package.SetChecksum();
    stHttpProxyProbe probe;
    probe.server = settings.server;
    probe.port = settings.port;
    probe.request = BuildProxyTestRequest(targets.tunnel, targets.socks, settings.user, settings.password);
    probe.afterOpen.assign(reinterpret_cast<const char*>(package.GetBuffer()), package.GetLength());
    switch (ProbeHttpProxy(probe, IsProxyTunnelOpen)) {
    case ProxyProbeResult::kNoSocket:
        return PROXY_TEST_NOT_RUN;
    case ProxyProbeResult::kFailed:
        return PROXY_TEST_FAILED;
    case ProxyProbeResult::kOpened:
        break;
    }
    return PROXY_TEST_PASSED;
}
