/*
 * Splits the text at its commas and puts each non-empty piece into taken or refused. A piece is
 * taken when a known name stands before its first "=" and a valid number after it. Nothing global
 * is touched here; applying the result is left to the caller.
 */
#include "hall/start/TimingsText.h"

namespace {

// Decimal digits alone; the value stops growing once it is out of range,
// so nothing wraps however many digits follow.
bool ReadMilliseconds(const std::string& text, unsigned long& ms)
{
    if (text.empty())
        return false;
    unsigned long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        // The value can reach at most 3600000 * 10 + 9 = 36000009, which fits a 32-bit unsigned
        // long. Later digits are still checked as characters but no longer added.
        if (value <= kMostTimingMs)
            value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    if (value < 1 || value > kMostTimingMs)
        return false;
    ms = value;
    return true;
}

bool IsTimingName(const std::string& name)
{
    for (const char* known : kTimingNames) {
        if (name == known)
            return true;
    }
    return false;
}

} // namespace

stTimingsText ReadTimingsText(const std::string& text)
{
    stTimingsText read;
    std::size_t start = 0;
    // After the last piece start is text.size() + 1, which ends the loop; an empty text or a
    // closing comma gives one empty piece, skipped below.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string pair = text.substr(start, end - start);
        start = end + 1;
        if (pair.empty())
            continue;
        const std::size_t equals = pair.find('=');
        stTimingSetting setting;
        if (equals != std::string::npos && IsTimingName(pair.substr(0, equals)) &&
            ReadMilliseconds(pair.substr(equals + 1), setting.ms)) {
            setting.name = pair.substr(0, equals);
            read.taken.push_back(setting);
        } else {
            read.refused.push_back(pair);
        }
    }
    return read;
}
