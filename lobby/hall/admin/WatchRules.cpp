/*
 * Turns the watch parameter into a period and a cycle count, and recorded failures into a report
 * address. The parameter passes through the split and the conversion to seconds into the range
 * check, which judges each value on its own. The functions keep no state between calls.
 */
#include "hall/admin/WatchRules.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kShortestPeriod = 60, kLongestPeriod = 1800;
constexpr int kFewestCycles = 2, kMostCycles = 10;
constexpr size_t kMostUrlCharacters = 511;

constexpr int kSecondsPerMinute = 60;

// The leading decimal of the text as atoi reads it, held within int's range
// (atoi's own result is undefined outside it).
int LeadingNumber(const char* text)
{
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

void SplitWatchParameter(const char* parameter, int& minutes, int& count)
{
    minutes = count = 0;
    if (!parameter)
        return;
    const char* dash = std::strchr(parameter, '-');
    if (!dash)
        return;
    // The number ends at the first character that is not a digit, so "3-5" gives 3. With the dash
    // in front, "-5" gives minutes -5 and count 5, and the range check later drops the minutes.
    minutes = LeadingNumber(parameter);
    count = LeadingNumber(dash + 1);
}

stWatchPlan MakeWatchPlan(int periodSeconds, int cyclesPerReport)
{
    stWatchPlan plan;
    if (periodSeconds >= kShortestPeriod && periodSeconds <= kLongestPeriod)
        plan.nPeriodSeconds = periodSeconds;
    if (cyclesPerReport >= kFewestCycles && cyclesPerReport <= kMostCycles)
        plan.nCyclesPerReport = cyclesPerReport;
    return plan;
}

stWatchPlan WatchPlanFromParameter(const char* parameter)
{
    int minutes = 0, count = 0;
    SplitWatchParameter(parameter, minutes, count);
    // Multiplied in 64 bits and then clamped, so a huge minute count stays out of range instead of
    // wrapping into it. "30-5" gives 1800 seconds and is taken; "31-5" gives 1860 and leaves 180.
    const long long seconds = static_cast<long long>(minutes) * kSecondsPerMinute;
    return MakeWatchPlan(static_cast<int>(std::clamp<long long>(seconds, INT_MIN, INT_MAX)), count);
}

std::string FormatWatchResults(const std::vector<stWatchResult>& results)
{
    std::string text;
    for (const stWatchResult& result : results) {
        text += std::to_string(result.nCode);
        if (result.nValue1 != 0 || result.nValue2 != 0)
            text += "(" + std::to_string(result.nValue1) + "|" + std::to_string(result.nValue2) + ")";
        text += ";";
    }
    return text;
}

std::string WatchReportUrl(const std::string& host, const std::string& resultsText)
{
    std::string url = "http://" + host + "/serverwatch/watch_login.php?q=" + resultsText;
    if (url.size() > kMostUrlCharacters)
        url.resize(kMostUrlCharacters);
    return url;
}
