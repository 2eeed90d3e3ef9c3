// The login watch's rules: the watch parameter, the limits of its period
// and cycles, the report's text and address.
#include <gtest/gtest.h>

#include "hall/admin/WatchRules.h"

namespace {

TEST(WatchRules, TheParameterGivesMinutesAndCountWithinTheirLimits)
{
    const struct
    {
        const char* parameter;
        int period;
        int cycles;
    } cases[] = {
        {"1-3", 60, 3},     {"30-5", 1800, 5}, {"0-20", 180, 5},  {"30", 180, 5},
        {"31-10", 180, 10}, {"2-1", 120, 5},   {"-4", 180, 4},    {"", 180, 5},
        // Minutes whose seconds pass int's end (wrapped, 104 s), numbers
        // past int's range.
        {"71582790-3", 180, 3}, {"9999999999999-3", 180, 3}, {"1-9999999999999", 60, 5},
    };
    for (const auto& c : cases) {
        const stWatchPlan plan = WatchPlanFromParameter(c.parameter);
        EXPECT_EQ(c.period, plan.nPeriodSeconds) << c.parameter;
        EXPECT_EQ(c.cycles, plan.nCyclesPerReport) << c.parameter;
    }
    int minutes = -1, count = -1;
    SplitWatchParameter("30", minutes, count);
    EXPECT_EQ(0, minutes) << "no \"-\": both 0";
    EXPECT_EQ(0, count);
}

TEST(WatchRules, ResultsJoinWithTheirValuesOnlyWhenSet)
{
    EXPECT_EQ("3;5;0(7|9);", FormatWatchResults({{3, 0, 0}, {5, 0, 0}, {0, 7, 9}}));
    EXPECT_EQ("4(0|-1);", FormatWatchResults({{4, 0, -1}}));
    EXPECT_EQ("", FormatWatchResults({}));
}

TEST(WatchRules, TheAddressIsCutAt511Characters)
{
    EXPECT_EQ("http://watch.example:8080/serverwatch/watch_login.php?q=3;5;",
              WatchReportUrl("watch.example:8080", "3;5;"));
    const std::string longText(600, '3');
    const std::string url = WatchReportUrl("w", longText);
    EXPECT_EQ(511u, url.size());
    EXPECT_EQ(0u, url.find("http://w/serverwatch/watch_login.php?q=333"));
}

}  // namespace
