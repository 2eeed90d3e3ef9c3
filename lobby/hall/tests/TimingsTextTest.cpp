// What LUMO_TIMINGS hands the lobby, and what it refuses so that the
// lobby's own bound stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hall/start/TimingsText.h"

namespace {

// One text and the two lists it must split into. Empty pairs between commas go into neither.
struct TimingsCase
{
    const char* name;
    std::string text;
    // In the order of the text and with repeats kept, so whoever applies them in turn ends with
    // the later value.
    std::vector<std::pair<std::string, unsigned long>> taken;
    // The whole pair as it was written, blanks and case included, not just its name or value.
    std::vector<std::string> refused;
};

class ReadTimingsTextTest : public ::testing::TestWithParam<TimingsCase>
{
};

// Compares both lists in full, so a pair that is lost, doubled or out of order fails as surely as
// a wrong number.
TEST_P(ReadTimingsTextTest, TakesOnlyKnownNamesWithMillisecondsInRange)
{
    const TimingsCase& c = GetParam();
    const stTimingsText read = ReadTimingsText(c.text);
    std::vector<std::pair<std::string, unsigned long>> taken;
    // Turned into plain pairs so that the lists can be compared with ==.
    for (const stTimingSetting& setting : read.taken)
        taken.emplace_back(setting.name, setting.ms);
    EXPECT_EQ(c.taken, taken);
    EXPECT_EQ(c.refused, read.refused);
}

// Puts the value behind a name that is known to be good, so only the value can be the reason for
// the refusal. The expected list holds the complete pair.
TimingsCase Refused(const char* name, const std::string& value)
{
    const std::string pair = "fetchConnectMs=" + value;
    return TimingsCase{name, pair, {}, {pair}};
}

// The range is 1 to 3,600,000, written in decimal digits alone. Leading zeros don't count:
// 000000000800 is 800. The wrapping cases are one more than 2^32 and 2^64, so a reader that
// overflowed would see a valid 1. One refused pair does not spoil its neighbours, as the last case
// shows.
const TimingsCase kCases[] = {
    {"OnePair", "fetchConnectMs=800", {{"fetchConnectMs", 800}}, {}},
    {"EveryName", "fetchConnectMs=1,fetchReceiveMs=2,countTimerMs=3,gameListPauseMs=4,gameListLoadMs=5,hallFilesMs=6",
     {{"fetchConnectMs", 1}, {"fetchReceiveMs", 2}, {"countTimerMs", 3}, {"gameListPauseMs", 4},
      {"gameListLoadMs", 5}, {"hallFilesMs", 6}},
     {}},
    {"OneHour", "hallFilesMs=3600000", {{"hallFilesMs", 3600000}}, {}},
    {"LeadingZeros", "hallFilesMs=000000000800", {{"hallFilesMs", 800}}, {}},
    {"LaterPairOfTheSameNameComesLast", "countTimerMs=5,countTimerMs=7", {{"countTimerMs", 5}, {"countTimerMs", 7}},
     {}},
    {"EmptyPairsAreNothing", ",fetchConnectMs=9,,", {{"fetchConnectMs", 9}}, {}},
    {"Empty", "", {}, {}},
    // A 32-bit strtoul reads this as 3,600,000.
    Refused("NegativeThatWrapsToOneHour", "-4291367296"),
    Refused("Negative", "-1"),
    Refused("MinusZero", "-0"),
    Refused("Plus", "+5"),
    Refused("Zero", "0"),
    Refused("OverOneHour", "3600001"),
    Refused("WrapsIn32Bits", "4294967297"),
    Refused("WrapsIn64Bits", "18446744073709551617"),
    Refused("ManyDigits", std::string(400, '9')),
    Refused("LeadingBlank", " 5"),
    Refused("TrailingBlank", "5 "),
    Refused("Hex", "0x10"),
    Refused("Exponent", "1e3"),
    Refused("Fraction", "1.5"),
    Refused("TrailingJunk", "800ms"),
    Refused("NoValue", ""),
    Refused("SecondEquals", "5=6"),
    {"NoEquals", "fetchConnectMs", {}, {"fetchConnectMs"}},
    {"UnknownName", "stepMs=5", {}, {"stepMs=5"}},
    {"NameInAnotherCase", "FetchConnectMs=5", {}, {"FetchConnectMs=5"}},
    {"BlankAroundName", " fetchConnectMs=5", {}, {" fetchConnectMs=5"}},
    {"RefusedPairLeavesTheOthers", "fetchConnectMs=800,countTimerMs=-1,hallFilesMs=2000",
     {{"fetchConnectMs", 800}, {"hallFilesMs", 2000}}, {"countTimerMs=-1"}},
};

// The name member becomes the test's suffix, so a new row needs a unique one made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, ReadTimingsTextTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TimingsCase>& info) { return info.param.name; });

} // namespace
