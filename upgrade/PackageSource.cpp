#include "PackageSource.h"

std::string PackageUrl(const std::string& packageBase, int version)
{
    std::string url = packageBase;
    if (url.empty() || url.back() != '/')
        url += '/';
    return url + std::to_string(version) + ".cab";
}

std::string UrlOrigin(const std::string& url)
{
    stHttpAddress address;
    return ParseHttpAddress(url, address) ? AddressOrigin(address) : std::string();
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

bool IsTrustedPackageSource(const stHttpAddress& package, const std::string& listUrl,
                            const std::vector<std::string>& portalBases)
{
    const std::string origin = AddressOrigin(package);
    if (IsSameOrSecured(origin, UrlOrigin(listUrl)))
        return true;
    for (const std::string& base : portalBases) {
        if (IsSameOrSecured(origin, UrlOrigin(base)))
            return true;
    }
    return false;
}

bool IsTrustedPackageSource(const std::string& packageUrl, const std::string& listUrl,
                            const std::vector<std::string>& portalBases)
{
    stHttpAddress package;
    return ParseHttpAddress(packageUrl, package) && IsTrustedPackageSource(package, listUrl, portalBases);
}
