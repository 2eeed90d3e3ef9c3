// Voice activation: short silences keep the microphone.
#include <gtest/gtest.h>

#include "room/core/VoiceActivity.h"

namespace {

TEST(VoiceActivity, SilenceReleasesOnlyAfterThePeriod)
{
    struct Step
    {
        bool heard;
        uint32_t at;
        enVoiceChange change;
    };
    // The steps share one flag and one clock, so their order matters. The period runs from the
    // last heard sound: silence at 3400 is 2000 ms after 1400 and keeps the microphone, and only a
    // longer gap releases it.
    const std::vector<Step> steps = {
        {false, 100, VOICE_UNCHANGED},   // silence while not talking
        {true, 1000, VOICE_STARTED},
        {true, 1400, VOICE_UNCHANGED},   // renews the time
        {false, 2900, VOICE_UNCHANGED},  // 1500 ms after talking: kept
        {false, 3400, VOICE_UNCHANGED},  // exactly 2000 ms: kept
        {false, 3500, VOICE_STOPPED},    // 2100 ms: released
        {false, 9000, VOICE_UNCHANGED},
        {true, 9100, VOICE_STARTED},
    };
    bool talking = false;
    stVoiceClock clock;
    for (const Step& step : steps)
        EXPECT_EQ(step.change, OnVoiceActivity(step.heard, step.at, kVoiceSilenceMs, talking, clock)) << step.at;
    // The flag is updated through the reference; the last step started talking again.
    EXPECT_TRUE(talking);
}

TEST(VoiceActivity, ThePeriodIsTheCallersAndTheTickCountMayWrap)
{
    bool talking = false;
    stVoiceClock clock;
    // Elapsed time must be taken modulo 2^32. From 0xFFFFFF00 to 0xFFFFFF20 are 32 ms, within the
    // 50; to 0x10 are 272 ms, although the later count is the smaller number.
    EXPECT_EQ(VOICE_STARTED, OnVoiceActivity(true, 0xFFFFFF00u, 50, talking, clock));
    EXPECT_EQ(VOICE_UNCHANGED, OnVoiceActivity(false, 0xFFFFFF20u, 50, talking, clock));
    EXPECT_EQ(VOICE_STOPPED, OnVoiceActivity(false, 0x10u, 50, talking, clock));
}

}  // namespace
