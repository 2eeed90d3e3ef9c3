#include "hall/admin/WatchRules.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kShortestPeriod = 60, kLongestPeriod = 1800;
constexpr int kFewestCycles = 2, kMostCycles = 10;
constexpr size_t kMostUrlCharacters = 511;

}  // namespace

void SplitWatchParameter(const char* parameter, int& minutes, int& count)
{
    minutes = count = 0;
    if (!parameter)
        return;
    const char* dash = std::strchr(parameter, '-');
    if (!dash)
        return;
    minutes = std::atoi(parameter);
    count = std::atoi(dash + 1);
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
