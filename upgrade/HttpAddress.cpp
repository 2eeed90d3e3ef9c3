/*
 * Splits an http or https address into scheme, port, host and target, and builds the connect host
 * and the origin from those parts. ParseHttpAddress resets the result and then fills it step by
 * step, so after a false return it may be half filled and is not to be used.
 */
#include "HttpAddress.h"

#include <cctype>

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    // Only the text is lowered, so the prefix must be given in lower case.
    for (std::size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

bool ReadPort(const std::string& text, unsigned short& port)
{
    if (text.empty())
        return true;  // "host:" keeps the default
    // Five digits keep the number below 100000, so it cannot overflow: "00080" reads as 80,
    // "000080" is refused.
    if (text.size() > 5)
        return false;
    unsigned number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + static_cast<unsigned>(c - '0');
    }
    if (number == 0 || number > 65535)
        return false;
    port = static_cast<unsigned short>(number);
    return true;
}

bool IsHostText(const std::string& host)
{
    if (host.empty())
        return false;
    for (unsigned char c : host) {
        if (c <= 0x20 || c >= 0x7F || c == '%')
            return false;
    }
    return true;
}

} // namespace

bool ParseHttpAddress(const std::string& url, stHttpAddress& address)
{
    address = stHttpAddress();
    std::size_t start;
    if (StartsWithNoCase(url, "http://")) {
        start = 7;
        address.port = 80;
    } else if (StartsWithNoCase(url, "https://")) {
        start = 8;
        address.secure = true;
        address.port = 443;
    } else {
        return false;
    }
    // Up to the first "/" every reader still takes "@" for a user part or
    // "\" for a path, whatever stands between.
    const std::size_t path = url.find('/', start);
    if (url.find_first_of("@\\", start) < path)
        return false;

    const std::size_t end = url.find_first_of("/?#", start);
    const std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string host = authority, port;
    if (!authority.empty() && authority[0] == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos)
            return false;
        // "[::1]:8080" gives the host "[::1]" and leaves ":8080"; the colons inside the brackets
        // are never searched for a port.
        host = authority.substr(0, close + 1);
        const std::string after = authority.substr(close + 1);
        if (!after.empty() && after[0] != ':')
            return false;
        port = after.empty() ? after : after.substr(1);
    } else if (const std::size_t colon = authority.rfind(':'); colon != std::string::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (!IsHostText(host) || !ReadPort(port, address.port))
        return false;
    for (char& c : host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    address.host = host;

    // The target: what follows the authority, without the fragment, which
    // stays with the client.
    std::string target = end == std::string::npos ? std::string() : url.substr(end);
    target = target.substr(0, target.find('#'));
    if (target.empty() || target[0] != '/')
        target = "/" + target;
    address.target = target;
    return true;
}

std::string AddressOrigin(const stHttpAddress& address)
{
    return std::string(address.secure ? "https://" : "http://") + address.host + ":" + std::to_string(address.port);
}

std::string ConnectHost(const stHttpAddress& address)
{
    const std::string& host = address.host;
    if (host.size() > 2 && host.front() == '[')
        return host.substr(1, host.size() - 2);
    return host;
}
