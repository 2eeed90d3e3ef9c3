/*
 * Composes the CONNECT text of the proxy test and recognises success in the answer; both are plain
 * string work, and sending is left to the caller.
 */
#include "hall/login/ProxyTestRequest.h"

#include "net/codec/Base64.h"

std::string BuildProxyTestRequest(const stProxyTestTarget& tunnel, const stProxyTestTarget& hostLine,
                                  const std::string& user, const std::string& password)
{
    std::string request = "CONNECT " + tunnel.host + ":" + std::to_string(tunnel.port) + " HTTP/1.1\r\n";
    // One filled field is enough for the authorised form: user "bob" without a password encodes
    // "bob:".
    if (user.empty() && password.empty())
        return request + "Accept:*/*\r\nContent-Type:text/html\r\nProxy-Connection:Keep-Alive\r\nContent-length:0\r\n\r\n";
    const std::string credentials = user + ":" + password;
    request += "host: " + hostLine.host + ":" + std::to_string(hostLine.port) + "\r\n";
    request += "Proxy-Authorization: Basic " + Base64EncodeBytes(credentials.data(), credentials.size()) + "\r\n";
    return request + "\r\n";
}

bool IsProxyTunnelOpen(const std::string& reply)
{
    // The whole text is searched, so the status line need not come first.
    return reply.find("HTTP/1.0 200") != std::string::npos || reply.find("HTTP/1.1 200") != std::string::npos;
}
