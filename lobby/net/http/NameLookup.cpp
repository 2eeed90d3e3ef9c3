#include "net/http/NameLookup.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "net/http/BoundedRequest.h"
#include "net/http/GateThread.h"
#include "net/http/StepBound.h"
#include "net/wire/WinsockUse.h"

namespace {

// What the caller and the lookup's thread share; the thread may outlive the call.
struct stLookup
{
    std::string host;  // empty: this machine's own name, as the system reads an empty one
    unsigned long delayMs = 0;
    std::vector<uint32_t> addresses;
};

void LookUp(stLookup& lookup)
{
    if (lookup.delayMs)
        ::Sleep(lookup.delayMs);
    CWinsockUse winsock;
    if (!winsock.Started())
        return;
    std::string name = lookup.host;
    if (name.empty()) {
        char own[256] = {};
        if (::gethostname(own, sizeof own) != 0)
            return;
        name = own;
    }
    const hostent* entry = ::gethostbyname(name.c_str());
    if (!entry || entry->h_addrtype != AF_INET || entry->h_length != sizeof(uint32_t))
        return;
    for (char** each = entry->h_addr_list; *each; ++each) {
        uint32_t address = 0;
        std::memcpy(&address, *each, sizeof address);
        lookup.addresses.push_back(address);
    }
}

// The lookup on a gate thread within its bound; the addresses found in time.
std::vector<uint32_t> LookUpWithinBound(const std::string& host)
{
    const unsigned long long allowed = std::min<unsigned long long>(g_FetchTimings.lookupMs, CStepBound::RemainingMs());
    if (allowed == 0)
        return {};
    auto lookup = std::make_shared<stLookup>();
    lookup->host = host;
    lookup->delayMs = g_FetchTimings.lookupDelayMs;
    // Nothing stops the system's lookup: the thread ends when it returns.
    if (!RunUntilDeadline([lookup] { LookUp(*lookup); }, ::GetTickCount64() + allowed, [] {}))
        return {};
    return lookup->addresses;
}

} // namespace

BOOL ResolveHost(const char* host, in_addr& address)
{
    address.s_addr = ::inet_addr(host);
    if (address.s_addr != INADDR_NONE)
        return TRUE;
    const std::vector<uint32_t> found = LookUpWithinBound(host);
    if (found.empty()) {
        ::WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    address.s_addr = found.front();
    return TRUE;
}

bool LookUpOwnAddresses(std::vector<uint32_t>& addresses)
{
    addresses = LookUpWithinBound(std::string());
    return !addresses.empty();
}
