#include "hall/web/WebAddress.h"

#include <algorithm>

namespace {

bool IsGbLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return LowerAscii(c); });
    return text;
}

bool StartsWithIgnoringCase(const std::string& text, const char* prefix)
{
    const std::string head(prefix);
    return text.size() >= head.size() && LowerAscii(text.substr(0, head.size())) == head;
}

// The authority of an address after its scheme: up to the first "/", "?",
// "#" or "\" (browsers read a backslash as a slash there), without user
// information and port.
std::string HostOfAuthority(const std::string& rest)
{
    const std::size_t end = rest.find_first_of("/?#\\");
    std::string authority = rest.substr(0, end);
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority.erase(0, at + 1);
    // An IPv6 host stands in brackets, with colons inside.
    const std::size_t colon = authority.find(':', authority.compare(0, 1, "[") == 0 ? authority.find(']') : 0);
    if (colon != std::string::npos)
        authority.erase(colon);
    // A trailing dot names the same host.
    if (!authority.empty() && authority.back() == '.')
        authority.pop_back();
    return LowerAscii(authority);
}

// The host an entry of the portal's list names.
std::string EntryHost(const std::string& entry)
{
    const std::size_t scheme = entry.find("://");
    return HostOfAuthority(scheme == std::string::npos ? entry : entry.substr(scheme + 3));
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
    for (const char* scheme : {"http://", "https://"}) {
        if (StartsWithIgnoringCase(address, scheme))
            return HostOfAuthority(address.substr(std::string(scheme).size()));
    }
    return std::string();
}

bool IsOnPortalHost(const std::string& pageAddress, const std::vector<std::string>& portalEntries)
{
    const std::string host = WebAddressHost(pageAddress);
    if (host.empty())
        return false;
    return std::any_of(portalEntries.begin(), portalEntries.end(),
                       [&](const std::string& entry) { return EntryHost(entry) == host; });
}
