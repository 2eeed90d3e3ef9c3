#include "PortalOrigin.h"

#include "net/http/HttpAddress.h"

std::optional<stUrlOrigin> ParseUrlOrigin(std::string_view url)
{
    stHttpAddress address;
    if (!ParseHttpAddress(std::string(url), address))
        return std::nullopt;
    stUrlOrigin origin;
    origin.scheme = address.secure ? "https" : "http";
    origin.host = address.host;
    origin.port = address.port;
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
