#include "net/http/UrlAuthority.h"

#include <cctype>

namespace {

bool IsHostText(std::string_view host)
{
    if (host.empty())
        return false;
    for (unsigned char c : host) {
        if (c <= 0x20 || c >= 0x7F || c == '%')
            return false;
    }
    return true;
}

std::optional<int> ReadPort(std::string_view text, int defaultPort)
{
    if (text.empty())
        return defaultPort;
    if (text.size() > 5)
        return std::nullopt;
    int port = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port == 0 || port > 65535)
        return std::nullopt;
    return port;
}

} // namespace

std::optional<stUrlAuthority> ReadUrlAuthority(std::string_view authority, int defaultPort)
{
    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        host = authority.substr(0, close + 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':')
                return std::nullopt;
            port = after.substr(1);
        }
    } else if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
        // One port, after a host that holds no colon: "a:b:80" names none.
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    const std::optional<int> number = ReadPort(port, defaultPort);
    if (!IsHostText(host) || !number)
        return std::nullopt;
    stUrlAuthority result;
    result.host.assign(host);
    for (char& c : result.host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    result.port = *number;
    return result;
}
