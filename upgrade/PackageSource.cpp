#include "PackageSource.h"

#include <cctype>

std::string PackageUrl(const std::string& packageBase, int version)
{
    std::string url = packageBase;
    if (url.empty() || url.back() != '/')
        url += '/';
    return url + std::to_string(version) + ".cab";
}

std::string UrlOrigin(const std::string& url)
{
    std::string lower;
    for (char c : url)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string scheme, defaultPort;
    if (lower.compare(0, 7, "http://") == 0) {
        scheme = "http";
        defaultPort = "80";
    } else if (lower.compare(0, 8, "https://") == 0) {
        scheme = "https";
        defaultPort = "443";
    } else {
        return std::string();
    }
    const std::size_t start = scheme.size() + 3;
    const std::size_t end = lower.find_first_of("/?#", start);
    const std::string authority = lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.empty() || authority.find_first_of("@\\") != std::string::npos)
        return std::string();
    std::string host = authority, port = defaultPort;
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (port.empty())
            port = defaultPort;
        for (char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return std::string();
        }
    }
    if (host.empty())
        return std::string();
    return scheme + "://" + host + ":" + port;
}

namespace {

// The host of an origin "scheme://host:port".
std::string OriginHost(const std::string& origin)
{
    const std::size_t start = origin.find("://") + 3;
    return origin.substr(start, origin.rfind(':') - start);
}

bool IsSameOrSecured(const std::string& origin, const std::string& trusted)
{
    if (trusted.empty())
        return false;
    if (origin == trusted)
        return true;
    return origin.compare(0, 8, "https://") == 0 && trusted.compare(0, 7, "http://") == 0 &&
           OriginHost(origin) == OriginHost(trusted);
}

} // namespace

bool IsTrustedPackageSource(const std::string& packageBase, const std::string& listUrl,
                            const std::vector<std::string>& portalBases)
{
    const std::string origin = UrlOrigin(packageBase);
    if (origin.empty())
        return false;
    if (IsSameOrSecured(origin, UrlOrigin(listUrl)))
        return true;
    for (const std::string& base : portalBases) {
        if (IsSameOrSecured(origin, UrlOrigin(base)))
            return true;
    }
    return false;
}
