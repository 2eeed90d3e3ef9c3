// The login dialog's test of an HTTP proxy: the CONNECT request it sends and
// the reading of the proxy's reply. No Win32 here.
#pragma once

#include <string>

// The target of a proxy test: a host and port the proxy is asked to reach.
struct stProxyTestTarget
{
    std::string host;
    int port = 0;
};

// "CONNECT tunnel HTTP/1.1" and, without a user name and password, plain
// headers; with either, a host line naming `hostLine` and Basic
// authorisation of "user:password". Every header precedes the empty line.
std::string BuildProxyTestRequest(const stProxyTestTarget& tunnel, const stProxyTestTarget& hostLine,
                                  const std::string& user, const std::string& password);

// True when the reply holds an HTTP/1.0 or HTTP/1.1 status 200.
bool IsProxyTunnelOpen(const std::string& reply);
