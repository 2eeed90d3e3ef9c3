#include "hall/web/WebAddress.h"

#include <algorithm>

#include "net/http/HttpAddress.h"

namespace {

bool IsGbLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The host as the portal's hosts compare: a trailing dot names the same
// host.
std::string ComparedHost(std::string host)
{
    if (!host.empty() && host.back() == '.')
        host.pop_back();
    return host;
}

// The host an entry of the portal's list names: a whole address, or a
// host with or without a port, read as the authority of an http address.
std::string EntryHost(const std::string& entry)
{
    stHttpAddress address;
    const bool whole = entry.find("://") != std::string::npos;
    if (!ParseHttpAddress(whole ? entry : "http://" + entry, address))
        return std::string();
    return ComparedHost(address.host);
}

}  // namespace

bool SameAddressIgnoringCase(const std::string& first, const std::string& second)
{
    if (first.size() != second.size())
        return false;
    for (std::size_t at = 0; at < first.size(); ++at) {
        const unsigned char c = static_cast<unsigned char>(first[at]);
        if (IsGbLeadByte(c) && at + 1 < first.size()) {
            if (first[at] != second[at] || first[at + 1] != second[at + 1])
                return false;
            ++at;
        } else if (LowerAscii(first[at]) != LowerAscii(second[at])) {
            return false;
        }
    }
    return true;
}

std::string WebAddressHost(const std::string& address)
{
    stHttpAddress read;
    return ParseHttpAddress(address, read) ? ComparedHost(read.host) : std::string();
}

bool IsOnPortalHost(const std::string& pageAddress, const std::vector<std::string>& portalEntries)
{
    stHttpAddress page;
    return ParseHttpAddress(pageAddress, page) && IsOnPortalHost(page, portalEntries);
}

bool IsOnPortalHost(const stHttpAddress& page, const std::vector<std::string>& portalEntries)
{
    const std::string host = ComparedHost(page.host);
    if (host.empty())
        return false;
    return std::any_of(portalEntries.begin(), portalEntries.end(),
                       [&](const std::string& entry) { return EntryHost(entry) == host; });
}
