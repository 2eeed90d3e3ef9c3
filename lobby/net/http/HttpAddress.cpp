#include "net/http/HttpAddress.h"

#include <algorithm>

#include "net/http/UrlAuthority.h"
#include "net/util/AsciiText.h"

namespace {

// A control character or a blank ends a request line or a header where
// the address stood; DEL is a control character too.
bool HasControlOrBlank(const std::string& text)
{
    for (unsigned char c : text) {
        if (c <= 0x20 || c == 0x7F)
            return true;
    }
    return false;
}

} // namespace

bool ParseHttpAddress(const std::string& url, stHttpAddress& address, unsigned short defaultPort)
{
    address = stHttpAddress();
    if (HasControlOrBlank(url))
        return false;
    std::size_t start;
    if (StartsWithNoCase(url, "http://")) {
        start = 7;
        address.port = defaultPort ? defaultPort : 80;
    } else if (StartsWithNoCase(url, "https://")) {
        start = 8;
        address.secure = true;
        address.port = defaultPort ? defaultPort : 443;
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
    const std::optional<stUrlAuthority> read = ReadUrlAuthority(authority, address.port);
    if (!read)
        return false;
    address.host = read->host;
    address.port = static_cast<unsigned short>(read->port);

    // The target: what follows the authority, without the fragment, which
    // stays with the client.
    std::string target = end == std::string::npos ? std::string() : url.substr(end);
    target = target.substr(0, target.find('#'));
    if (target.empty() || target[0] != '/')
        target = "/" + target;
    address.target = target;
    return true;
}

stHttpOrigin OriginOf(const stHttpAddress& address)
{
    stHttpOrigin origin;
    origin.secure = address.secure;
    origin.host = address.host;
    origin.port = address.port;
    return origin;
}

std::optional<stHttpOrigin> ReadOrigin(const std::string& url)
{
    stHttpAddress address;
    if (!ParseHttpAddress(url, address))
        return std::nullopt;
    return OriginOf(address);
}

std::string OriginText(const stHttpOrigin& origin)
{
    return std::string(origin.secure ? "https://" : "http://") + origin.host + ":" + std::to_string(origin.port);
}

bool IsHttpsOfHttpHost(const stHttpOrigin& secured, const stHttpOrigin& plain)
{
    return secured.secure && !plain.secure && secured.host == plain.host;
}

std::string AddressOrigin(const stHttpAddress& address)
{
    return OriginText(OriginOf(address));
}

std::string ConnectHost(const stHttpAddress& address)
{
    const std::string& host = address.host;
    if (host.size() > 2 && host.front() == '[')
        return host.substr(1, host.size() - 2);
    return host;
}

std::string AddressText(const stHttpAddress& address)
{
    return AddressOrigin(address) + address.target;
}
