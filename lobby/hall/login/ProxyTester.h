// The login dialog's proxy connection test: through a SOCKS 4 or SOCKS 5
// proxy to a test target, or a CONNECT tunnel through an HTTP proxy over
// which one small package is sent. It runs on a thread of the network
// gate within g_FetchTimings.proxyTestMs while the calling thread waits as a
// handler waits (its windows paint and answer what is sent to them).
#pragma once

#include <string>

#include "hall/login/ProxyTestRequest.h"

enum enProxyTestResult
{
    PROXY_TEST_NOT_RUN,  // the test target's name did not resolve, or no socket
    PROXY_TEST_PASSED,
    PROXY_TEST_FAILED,
};

// Type index of the login dialog's list: 0 SOCKS 4, 1 SOCKS 5, 2 HTTP.
enum enProxyTestType
{
    PROXY_TEST_SOCKS4 = 0,
    PROXY_TEST_SOCKS5 = 1,
    PROXY_TEST_HTTP = 2,
};

struct stProxyTestSettings
{
    int typeIndex = PROXY_TEST_SOCKS4;
    std::string server;
    int port = 0;
    std::string user;
    std::string password;
};

// The two targets of the test: SOCKS connects to the first; the HTTP tunnel
// goes to the second, with the first in its host line.
struct stProxyTestTargets
{
    stProxyTestTarget socks{"", 3501};
    stProxyTestTarget tunnel{"", 443};
};

class CProxyTester
{
public:
    // PROXY_TEST_FAILED too when the test's bound ran out.
    enProxyTestResult Run(const stProxyTestSettings& settings, const stProxyTestTargets& targets);
};
