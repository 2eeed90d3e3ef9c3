/*
 * Runs one proxy test on a worker thread and reduces its outcome to three results. Run copies the
 * settings and targets into a shared block; the worker picks the HTTP or SOCKS path by type index,
 * stores its result in that block and wipes the block's password. The caller reads the result only
 * if the worker ended within the bound.
 */
#include "hall/login/ProxyTester.h"

#include <winsock2.h>
#include <windows.h>

#include <memory>

#include "net/http/BoundedRequest.h"
#include "net/http/GateThread.h"
#include "net/http/NameLookup.h"
#include "net/wire/HttpProxyProbe.h"
#include "net/wire/Package.h"
#include "net/wire/ProxyConfig.h"
#include "net/wire/ProxyTestSocket.h"

namespace {

constexpr int32_t kTestPackageType = 101;
constexpr int32_t kTestPackageValue = 1999;

enProxyTestResult RunSocks(const stProxyTestSettings& settings, const stProxyTestTarget& target)
{
    CProxyTestSocket socket;
    const bool socks5 = settings.typeIndex == PROXY_TEST_SOCKS5;
    // SOCKS 4 gets no credentials even when the fields are filled; SOCKS 5 gets them when either
    // one is.
    const bool withAuth = socks5 && (!settings.user.empty() || !settings.password.empty());
    socket.SetProxy(socks5 ? PROXY_SOCKS5 : PROXY_SOCKS4, settings.server, settings.port,
                    withAuth ? settings.user : std::string(), withAuth ? settings.password : std::string(), withAuth);
    in_addr address = {};
    // The name is resolved locally, before the proxy is contacted, so a failure here says nothing
    // about the proxy and counts as not run.
    if (!ResolveHost(target.host.c_str(), address) || !socket.Create())
        return PROXY_TEST_NOT_RUN;
    return socket.ConnectHelper(address.s_addr, target.port) ? PROXY_TEST_PASSED : PROXY_TEST_FAILED;
}

enProxyTestResult RunHttp(const stProxyTestSettings& settings, const stProxyTestTargets& targets)
{
    CPackage package(kTestPackageType, 1024);
    package.WriteInt(kTestPackageValue);
    package.SetChecksum();
    stHttpProxyProbe probe;
    probe.server = settings.server;
    probe.port = settings.port;
    probe.request = BuildProxyTestRequest(targets.tunnel, targets.socks, settings.user, settings.password);
    // Copied by length, because the package is binary and a zero byte would end a C string early.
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

// What the dialog and the test's thread share; the thread may outlive the wait.
struct stProxyTestRun
{
    stProxyTestSettings settings;
    stProxyTestTargets targets;
    // Needs no lock: the caller reads it only after the worker has ended.
    enProxyTestResult result = PROXY_TEST_FAILED;
};

} // namespace

enProxyTestResult CProxyTester::Run(const stProxyTestSettings& settings, const stProxyTestTargets& targets)
{
    // The closure below holds its own reference, so a worker that outlasts the bound still writes
    // into live memory after this method has returned.
    auto run = std::make_shared<stProxyTestRun>();
    run->settings = settings;
    run->targets = targets;
    const bool ended = RunWithinStep(
        [run] {
            run->result = run->settings.typeIndex == PROXY_TEST_HTTP ? RunHttp(run->settings, run->targets)
                                                                     : RunSocks(run->settings, run->targets.socks);
            ::SecureZeroMemory(&run->settings.password[0], run->settings.password.size());
        },
        g_FetchTimings.proxyTestMs);
    // A proxy that never takes the connection or never answers fails the
    // test once its bound is up.
    return ended ? run->result : PROXY_TEST_FAILED;
}
