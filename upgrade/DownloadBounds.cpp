/*
 * Reads lengths given as text and chooses how much a download may take. ApplyDownloadBounds reads
 * its numbers with ReadContentLength, so both refuse signs, stray characters and numbers that are
 * too large.
 */
#include "DownloadBounds.h"

#include <sstream>

stDownloadBounds g_DownloadBounds;

namespace {

constexpr std::uint64_t kMostLength = (std::uint64_t(1) << 63) - 1;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

bool ReadContentLength(const std::string& text, std::uint64_t& length)
{
    std::size_t at = 0, end = text.size();
    while (at < end && IsBlank(text[at]))
        ++at;
    while (end > at && IsBlank(text[end - 1]))
        --end;
    if (at == end)
        return false;
    std::uint64_t value = 0;
    for (; at < end; ++at) {
        if (text[at] < '0' || text[at] > '9')
            return false;
        const unsigned digit = static_cast<unsigned>(text[at] - '0');
        // Tested before multiplying, so value cannot wrap: after 922337203685477580 a digit 7
        // still fits, an 8 is refused.
        if (value > (kMostLength - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    length = value;
    return true;
}

std::uint64_t DownloadAllowance(bool announced, std::uint64_t announcedLength, std::uint64_t queriedLength,
                                std::uint64_t ceiling)
{
    if (announced)
        return announcedLength;
    return queriedLength > 0 ? queriedLength : ceiling;
}

void ApplyDownloadBounds(const std::string& text, stDownloadBounds& bounds)
{
    std::istringstream pairs(text);
    for (std::string pair; std::getline(pairs, pair, ',');) {
        const std::size_t equals = pair.find('=');
        std::uint64_t value = 0;
        // A pair without "=", with an unreadable number or with 0 is skipped, and the pairs after
        // it still count.
        if (equals == std::string::npos || !ReadContentLength(pair.substr(equals + 1), value) || value == 0)
            continue;
        const std::string name = pair.substr(0, equals);
        // Names must match exactly, blanks included. The comparison comes before the cast, so the
        // value is known to fit an unsigned long.
        if (name == "downloadStallMs" && value < bounds.stallMs)
            bounds.stallMs = static_cast<unsigned long>(value);
        else if (name == "mostCabinetBytes" && value < bounds.mostCabinetBytes)
            bounds.mostCabinetBytes = value;
        else if (name == "mostRunBytes" && value < bounds.mostRunBytes)
            bounds.mostRunBytes = value;
    }
}
