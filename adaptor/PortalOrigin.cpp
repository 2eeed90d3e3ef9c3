#include "PortalOrigin.h"

#include <cctype>

#include "net/http/UrlAuthority.h"

namespace {

std::string Lower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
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

    const std::optional<stUrlAuthority> read = ReadUrlAuthority(authority, defaultPort);
    if (!read)
        return std::nullopt;
    origin.host = read->host;
    origin.port = read->port;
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
