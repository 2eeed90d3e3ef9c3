#include "net/http/UrlAuthority.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsHostText(std::string_view host)
{
    if (host.empty())
        return false;
    for (unsigned char c : host) {
        if (c <= 0x20 || c >= 0x7F || c == '%')
            return false;
    }
    return true;
}

bool IsDecimal(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool IsHex(std::string_view text)
{
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// "127.0.0.1" as every client reads it alike: four decimal parts of 0 to
// 255, none with a leading zero (which some read as octal).
bool IsDottedQuad(std::string_view host)
{
    for (int part = 0; part < 4; ++part) {
        const size_t dot = part < 3 ? host.find('.') : host.size();
        if (dot == std::string_view::npos)
            return false;
        const std::string_view number = host.substr(0, dot);
        if (!IsDecimal(number) || number.size() > 3 || (number.size() > 1 && number[0] == '0') ||
            std::stoi(std::string(number)) > 255)
            return false;
        host.remove_prefix(std::min(dot + 1, host.size()));
        if (part < 3 && host.empty())
            return false;
    }
    return host.empty();
}

// A host whose last part (before a final ".") is a decimal or "0x" number
// is an IPv4 address to resolvers and web clients, in whichever of the old
// short, octal and hex forms each of them reads.
bool EndsInNumber(std::string_view host)
{
    if (!host.empty() && host.back() == '.')
        host.remove_suffix(1);
    const size_t dot = host.rfind('.');
    const std::string_view last = dot == std::string_view::npos ? host : host.substr(dot + 1);
    if (IsDecimal(last))
        return true;
    return last.size() >= 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X') && IsHex(last.substr(2));
}

// The text between the brackets of an IPv6 address: eight groups of one to
// four hex digits, any run of them written "::" once, the last two
// possibly written as a dotted IPv4 address.
bool IsIpv6Address(std::string_view text)
{
    const size_t gap = text.find("::");
    if (gap != std::string_view::npos && text.find("::", gap + 1) != std::string_view::npos)
        return false;
    int groups = 0;
    const auto readGroups = [&groups](std::string_view side, bool last) {
        if (side.empty())
            return true;
        for (;;) {
            const size_t colon = side.find(':');
            const std::string_view group = side.substr(0, colon);
            if (colon == std::string_view::npos && last && group.find('.') != std::string_view::npos) {
                groups += 2;
                return IsDottedQuad(group);
            }
            if (group.empty() || group.size() > 4 || !IsHex(group))
                return false;
            ++groups;
            if (colon == std::string_view::npos)
                return true;
            side.remove_prefix(colon + 1);
        }
    };
    if (gap == std::string_view::npos)
        return readGroups(text, true) && groups == 8;
    return readGroups(text.substr(0, gap), false) && readGroups(text.substr(gap + 2), true) && groups <= 7;
}

// A host that every client reads as the same server.
bool IsUnambiguousHost(std::string_view host)
{
    if (host.front() == '[')
        return IsIpv6Address(host.substr(1, host.size() - 2));
    if (host.find_first_of("[]") != std::string_view::npos)
        return false;
    return !EndsInNumber(host) || IsDottedQuad(host);
}

std::optional<int> ReadPort(std::string_view text, int defaultPort)
{
    if (text.empty())
        return defaultPort;
    if (text.size() > 5)
        return std::nullopt;
    int port = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port == 0 || port > 65535)
        return std::nullopt;
    return port;
}

} // namespace

std::optional<stUrlAuthority> ReadUrlAuthority(std::string_view authority, int defaultPort)
{
    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        host = authority.substr(0, close + 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':')
                return std::nullopt;
            port = after.substr(1);
        }
    } else if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
        // One port, after a host that holds no colon: "a:b:80" names none.
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    const std::optional<int> number = ReadPort(port, defaultPort);
    if (!IsHostText(host) || !number || !IsUnambiguousHost(host))
        return std::nullopt;
    stUrlAuthority result;
    result.host.assign(host);
    for (char& c : result.host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    result.port = *number;
    return result;
}
