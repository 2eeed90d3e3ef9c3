#include "net/http/PortalHosts.h"

#include <memory>
#include <mutex>
#include <set>

namespace {

// The configuration threads add hosts while downloads ask.
std::mutex g_lock;
std::set<std::string> g_hosts;

} // namespace

void AddPortalHostOf(const std::string& address)
{
    stHttpAddress read;
    if (!ParseHttpAddress(address, read))
        return;
    std::lock_guard<std::mutex> hold(g_lock);
    g_hosts.insert(read.host);
}

bool IsPortalHost(const std::string& host)
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_hosts.count(host) != 0;
}

void ForgetPortalHosts()
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_hosts.clear();
}

AddressFilter PortalFileFilter()
{
    // Shared: the request's own thread may still ask it after the caller
    // has stopped waiting.
    auto asked = std::make_shared<std::string>();
    return [asked](const stHttpAddress& address) {
        if (asked->empty()) {
            *asked = address.host;
            return true;
        }
        return address.host == *asked || IsPortalHost(address.host);
    };
}
