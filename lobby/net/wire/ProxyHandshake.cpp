/*
 * Opens a tunnel to the target through a proxy, over a stream already connected to it.
 * RunProxyHandshake picks the protocol by nType; each protocol's function sends what the builders
 * return, judges the outcome by the proxy's replies and returns a PROXY_ERROR_ code. The builders
 * that take credentials return an empty message when these exceed their limit. Address and port
 * are held in host byte order and put in network order when written.
 */
#include "net/wire/ProxyHandshake.h"

#include <cctype>
#include <cstdio>

#include "net/codec/Base64.h"

namespace {

// Highest byte first, the network order: 0x01020304 gives 01 02 03 04.
void AppendAddress(std::vector<uint8_t>& bytes, uint32_t address)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(uint8_t(address >> shift));
}

void AppendPort(std::vector<uint8_t>& bytes, uint16_t port)
{
    // 8080 is 0x1F90 and goes out as 1F 90.
    bytes.push_back(uint8_t(port >> 8));
    bytes.push_back(uint8_t(port));
}

std::string DottedAddress(uint32_t address)
{
    // Fits the longest address, 15 characters, and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xff, (address >> 8) & 0xff,
                  address & 0xff);
    return text;
}

int SendAll(IProxyStream& stream, const std::vector<uint8_t>& bytes)
{
    return stream.Send(bytes.data(), int(bytes.size()));
}

}  // namespace

std::vector<uint8_t> BuildSocks4Request(const stProxyTarget& target)
{
    // Version 4, command connect. SOCKS4 puts the port before the address, SOCKS5 the other way
    // round.
    std::vector<uint8_t> bytes = {0x04, 0x01};
    AppendPort(bytes, target.port);
    AppendAddress(bytes, target.address);
    bytes.push_back(0x00);  // empty user id
    return bytes;
}

std::vector<uint8_t> BuildSocks5Greeting(bool useAuth)
{
    // Offers a single method, user name and password (2) or no authentication (0), which leaves
    // the proxy nothing to choose.
    return {0x05, 0x01, uint8_t(useAuth ? 0x02 : 0x00)};
}

std::vector<uint8_t> BuildSocks5Auth(const std::string& user, const std::string& password)
{
    // Each length has one byte in the message. A valid message has at least three bytes, so an
    // empty one can only mean refusal.
    if (user.size() > 255 || password.size() > 255)
        return {};
    std::vector<uint8_t> bytes = {0x01, uint8_t(user.size())};
    bytes.insert(bytes.end(), user.begin(), user.end());
    bytes.push_back(uint8_t(password.size()));
    bytes.insert(bytes.end(), password.begin(), password.end());
    return bytes;
}

std::vector<uint8_t> BuildSocks5Connect(const stProxyTarget& target)
{
    // Version 5, command connect, a reserved zero, address type IPv4.
    std::vector<uint8_t> bytes = {0x05, 0x01, 0x00, 0x01};
    AppendAddress(bytes, target.address);
    AppendPort(bytes, target.port);
    return bytes;
}

std::string BuildHttpConnectRequest(const stProxyTarget& target, const stProxyConfig& config)
{
    const std::string where = DottedAddress(target.address) + ":" + std::to_string(target.port);
    std::string request = "CONNECT " + where + " HTTP/1.0\r\nhost: " + where + "\r\n";
    if (config.bUseAuth) {
        const std::string credentials = config.strUser + ":" + config.strPassword;
        if (credentials.size() > kMaxHttpCredentials)
            return {};
        request += "Proxy-Authorization: Basic " + Base64EncodeBytes(credentials.data(), credentials.size()) + "\r\n";
    }
    return request + "\r\n";
}

bool IsHttpConnectAccepted(const std::string& answer)
{
    // "HTTP/1.x 2xx ...": the code must stand on the status line itself, not
    // in a header line after it.
    const std::string line = answer.substr(0, answer.find("\r\n"));
    if (line.compare(0, 5, "HTTP/") != 0)
        return false;
    const size_t space = line.find(' ');
    // In "HTTP/1.0 200 OK" the space is at 8 and the code at 9 to 11. A line cut to "HTTP/1.0 20"
    // has 11 characters, so the size test fails before index 11 is read.
    return space != std::string::npos && space + 3 < line.size() && line[space + 1] == '2' &&
           isdigit(static_cast<unsigned char>(line[space + 2])) &&
           isdigit(static_cast<unsigned char>(line[space + 3]));
}

// Each SOCKS reply is taken from one receive call and must have exactly its
// length: the proxy sends it whole.
int RunSocks4Handshake(IProxyStream& stream, const stProxyTarget& target)
{
    SendAll(stream, BuildSocks4Request(target));
    uint8_t reply[8];
    // Byte 1 holds the SOCKS4 result; 90 means granted.
    if (stream.Receive(reply, sizeof reply) != 8 || reply[1] != 90)
        return PROXY_ERROR_REFUSED;
    return PROXY_ERROR_NONE;
}

int RunSocks5Handshake(IProxyStream& stream, const stProxyTarget& target, const stProxyConfig& config)
{
    SendAll(stream, BuildSocks5Greeting(config.bUseAuth));
    uint8_t reply[262];  // room for the longest SOCKS5 reply, so that a long one is seen as such
    // Asks for 8 bytes where 2 are due, so that a longer answer is noticed and refused.
    if (stream.Receive(reply, 8) != 2)
        return PROXY_ERROR_REFUSED;
    switch (reply[1]) {
    case 0xFF:
        return PROXY_ERROR_NO_METHOD;
    case 0x00:
        break;
    case 0x02: {
        // The proxy picked a method that was not offered.
        if (!config.bUseAuth)
            return PROXY_ERROR_AUTH_MISSING;
        const std::vector<uint8_t> auth = BuildSocks5Auth(config.strUser, config.strPassword);
        if (auth.empty())
            return PROXY_ERROR_AUTH_FAILED;  // refused rather than cut to the protocol's 255 bytes
        SendAll(stream, auth);
        if (stream.Receive(reply, 10) != 2 || reply[1] != 0)
            return PROXY_ERROR_AUTH_FAILED;
        break;
    }
    default:
        return PROXY_ERROR_BAD_METHOD;
    }
    SendAll(stream, BuildSocks5Connect(target));
    // Ten bytes are 4 of head, an IPv4 address and a port; a reply of another length, such as 22
    // with an IPv6 address, counts as a refusal.
    if (stream.Receive(reply, sizeof reply) != 10 || reply[1] != 0)
        return PROXY_ERROR_REFUSED;
    return PROXY_ERROR_NONE;
}

int RunHttpConnectHandshake(IProxyStream& stream, const stProxyTarget& target, const stProxyConfig& config)
{
    const std::string request = BuildHttpConnectRequest(target, config);
    if (request.empty())
        return PROXY_ERROR_REFUSED;
    stream.Send(request.data(), int(request.size()));

    // Byte by byte: the tunnel's first bytes may follow the blank line at once.
    std::string answer;
    while (answer.size() < size_t(kMaxHttpProxyAnswer)) {
        char c;
        if (stream.Receive(&c, 1) != 1)
            return PROXY_ERROR_REFUSED;
        answer += c;
        // The size test also keeps size() - 4 from wrapping on a short answer.
        if (answer.size() >= 4 && answer.compare(answer.size() - 4, 4, "\r\n\r\n") == 0)
            return IsHttpConnectAccepted(answer) ? PROXY_ERROR_NONE : PROXY_ERROR_REFUSED;
    }
    return PROXY_ERROR_REFUSED;  // no end of the header within the bound
}

int RunProxyHandshake(IProxyStream& stream, const stProxyTarget& target, const stProxyConfig& config)
{
    switch (config.nType) {
    case PROXY_SOCKS4:
        return RunSocks4Handshake(stream, target);
    case PROXY_SOCKS5:
        return RunSocks5Handshake(stream, target, config);
    case PROXY_HTTP:
        return RunHttpConnectHandshake(stream, target, config);
    // No proxy, or an unknown type: nothing is exchanged and the stream counts as ready.
    default:
        return PROXY_ERROR_NONE;
    }
}
