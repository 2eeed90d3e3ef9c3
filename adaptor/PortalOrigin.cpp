#include "PortalOrigin.h"

#include <cctype>

namespace {

std::string Lower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

std::optional<int> ParsePort(std::string_view text)
{
    if (text.empty() || text.size() > 5)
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

std::optional<stUrlOrigin> ParseUrlOrigin(std::string_view url)
{
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    stUrlOrigin origin;
    origin.scheme = Lower(url.substr(0, colon));
    int defaultPort;
    if (origin.scheme == "http")
        defaultPort = 80;
    else if (origin.scheme == "https")
        defaultPort = 443;
    else
        return std::nullopt;

    std::string_view rest = url.substr(colon + 1);
    // Browsers read a backslash after the scheme as a slash.
    if (rest.size() < 2 || (rest[0] != '/' && rest[0] != '\\') || (rest[1] != '/' && rest[1] != '\\'))
        return std::nullopt;
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/\\?#"));
    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos)
        authority.remove_prefix(at + 1);

    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':')
                return std::nullopt;
            port = after.substr(1);
        }
    } else if (const size_t portColon = authority.rfind(':'); portColon != std::string_view::npos) {
        host = authority.substr(0, portColon);
        port = authority.substr(portColon + 1);
    }
    if (host.empty())
        return std::nullopt;
    for (unsigned char c : host) {
        if (c <= 0x20 || c >= 0x7F || c == '%')
            return std::nullopt;
    }
    origin.host = Lower(host);
    if (port.empty()) {
        origin.port = defaultPort;
    } else {
        const std::optional<int> number = ParsePort(port);
        if (!number)
            return std::nullopt;
        origin.port = *number;
    }
    return origin;
}

bool IsPageFromWebBases(std::string_view pageUrl, const std::vector<std::string>& webBases)
{
    const std::optional<stUrlOrigin> page = ParseUrlOrigin(pageUrl);
    if (!page)
        return false;
    for (const std::string& base : webBases) {
        const std::optional<stUrlOrigin> origin = ParseUrlOrigin(base);
        if (origin && *origin == *page)
            return true;
    }
    return false;
}
