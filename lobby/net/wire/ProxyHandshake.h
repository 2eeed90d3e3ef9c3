// The exchanges that open a tunnel through a proxy to a server: SOCKS4,
// SOCKS5 (with user name and password) and HTTP CONNECT. They run over a
// blocking stream that is already connected to the proxy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/wire/ProxyConfig.h"

// Result codes of a handshake.
enum enProxyError
{
    PROXY_ERROR_NONE = 0,
    PROXY_ERROR_CONNECT = 1,        // the connection to the proxy itself failed
    PROXY_ERROR_REFUSED = 2,        // the proxy refused or broke the request
    PROXY_ERROR_NO_METHOD = 3,      // SOCKS5: none of the offered methods is accepted
    PROXY_ERROR_BAD_METHOD = 4,     // SOCKS5: a method other than 0 and 2 was chosen
    PROXY_ERROR_AUTH_FAILED = 5,    // SOCKS5: user name and password refused (or too long to send)
    PROXY_ERROR_AUTH_MISSING = 6,   // SOCKS5: credentials asked for, none configured
};

// A connected blocking stream. Both return the byte count, or a negative
// number on error (0 from Receive: the peer closed).
class IProxyStream
{
public:
    virtual ~IProxyStream() = default;
    virtual int Send(const void* data, int size) = 0;
    virtual int Receive(void* buffer, int size) = 0;
};

// The target of the tunnel: an IPv4 address and a port, both in host order.
struct stProxyTarget
{
    uint32_t address;
    uint16_t port;
};

// The largest answer header read from an HTTP proxy.
constexpr int kMaxHttpProxyAnswer = 4096;
// The longest "user:password" an HTTP proxy is sent (100 characters of base64).
constexpr size_t kMaxHttpCredentials = 75;

std::vector<uint8_t> BuildSocks4Request(const stProxyTarget& target);
std::vector<uint8_t> BuildSocks5Greeting(bool useAuth);
// Empty when the user name or the password exceeds 255 bytes.
std::vector<uint8_t> BuildSocks5Auth(const std::string& user, const std::string& password);
std::vector<uint8_t> BuildSocks5Connect(const stProxyTarget& target);
// Empty when the credentials exceed kMaxHttpCredentials.
std::string BuildHttpConnectRequest(const stProxyTarget& target, const stProxyConfig& config);
// True when an HTTP answer header starts with a 2xx status line.
bool IsHttpConnectAccepted(const std::string& answer);

// Run the exchange for the configured type; the result code.
int RunSocks4Handshake(IProxyStream& stream, const stProxyTarget& target);
int RunSocks5Handshake(IProxyStream& stream, const stProxyTarget& target, const stProxyConfig& config);
// Reads the answer up to its blank line and no further, so that nothing of
// the proxy's answer reaches the tunnelled stream.
int RunHttpConnectHandshake(IProxyStream& stream, const stProxyTarget& target, const stProxyConfig& config);
int RunProxyHandshake(IProxyStream& stream, const stProxyTarget& target, const stProxyConfig& config);
