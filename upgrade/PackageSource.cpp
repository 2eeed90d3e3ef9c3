/*
 * Builds the address a version's cabinet is fetched from and decides whether a package address may
 * be used. The decision compares parsed origins, not text. The overload taking a string parses it
 * and hands over to the other, which tries the list's address first, then the portal's bases, and
 * stops at the first match.
 */
#include "PackageSource.h"

std::string PackageUrl(const std::string& packageBase, int version)
{
    std::string url = packageBase;
    // A base ending in "up" and one ending in "up/" both give "up/12.cab" for version 12.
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

// A trusted address's origin, or an https origin of its host.
bool IsSameOrSecured(const stHttpOrigin& package, const std::string& trusted)
{
    stHttpAddress address;
    // An address that cannot be read vouches for nothing; the caller goes on to the next.
    if (!ParseHttpAddress(trusted, address))
        return false;
    const stHttpOrigin origin = OriginOf(address);
    return package == origin || IsHttpsOfHttpHost(package, origin);
}

} // namespace

bool IsTrustedPackageSource(const stHttpAddress& package, const std::string& listUrl,
                            const std::vector<std::string>& portalBases)
{
    const stHttpOrigin origin = OriginOf(package);
    if (IsSameOrSecured(origin, listUrl))
        return true;
    for (const std::string& base : portalBases) {
        if (IsSameOrSecured(origin, base))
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
