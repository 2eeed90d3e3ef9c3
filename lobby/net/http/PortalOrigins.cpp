#include "net/http/PortalOrigins.h"

#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace {

// The configuration threads add origins while requests ask.
std::mutex g_lock;
std::set<stHttpOrigin> g_origins;

} // namespace

void AddPortalOriginOf(const std::string& address)
{
    stHttpAddress read;
    if (!ParseHttpAddress(address, read))
        return;
    std::lock_guard<std::mutex> hold(g_lock);
    g_origins.insert(OriginOf(read));
}

bool IsPortalOrigin(const stHttpOrigin& origin)
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_origins.count(origin) != 0;
}

void ForgetPortalOrigins()
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_origins.clear();
}

AddressFilter SameOriginOrPortal()
{
    // Shared: the request's own thread may still ask it after the caller
    // has stopped waiting.
    auto asked = std::make_shared<std::optional<stHttpOrigin>>();
    return [asked](const stHttpAddress& address) {
        const stHttpOrigin origin = OriginOf(address);
        if (!*asked) {
            *asked = origin;
            return true;
        }
        return origin == **asked || IsPortalOrigin(origin);
    };
}
