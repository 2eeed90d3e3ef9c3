// The sound device and the sound singletons on Wine's null ALSA device.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/UserMessage.h"
#include "Sound/SoundSlots.h"
#include "SoundTestSupport.h"

namespace {

using soundtest::FailStep;
using soundtest::HostWindow;

// Checks CDXSound's life from disabled to created, the pair of sound singletons, and the volume
// calls. Failures are forced with FailStep, while message boxes and mixer calls are diverted to
// the fakes below, which record into globals. Those globals outlive a test, so a test resets the
// ones it reads, and it puts the earlier handlers back when done.
int g_boxes = 0;
int CountBox(void*, const char*, const char*, unsigned)
{
    ++g_boxes;
    return engine::kAnswerOk;
}

struct MixerRecord
{
    engine::MixerOutput output;
    DWORD word;
};
std::vector<MixerRecord> g_mixerWrites;
// Lets a test take the volume control away from every output at once.
bool g_hasVolume = true;

bool FakeHasVolume(engine::MixerOutput)
{
    return g_hasVolume;
}

unsigned FakeSetVolume(engine::MixerOutput output, DWORD word)
{
    g_mixerWrites.push_back({output, word});
    return 0;
}

// Wave answers with a recognisable word and Aux with the error code 2, so one fake serves both the
// successful and the failed query.
unsigned FakeGetVolume(engine::MixerOutput output, DWORD* word)
{
    *word = output == engine::MixerOutput::Wave ? 0x12345678 : 0;
    return output == engine::MixerOutput::Aux ? 2 : 0;
}

}  // namespace

TEST(DxSound, CreatesOnTheNullDeviceWithSoundOn)
{
    HostWindow window;
    CDXSound sound;
    EXPECT_TRUE(sound.IsDisabled());
    EXPECT_EQ(0, sound.GetCaps());
    sound.SoundOnOff(0);
    EXPECT_TRUE(sound.IsSoundOff()) << "a disabled device stays silent";

    ASSERT_EQ(1, sound.Create(window.get()));
    EXPECT_FALSE(sound.IsDisabled());
    EXPECT_FALSE(sound.IsSoundOff());
    ASSERT_EQ(1, sound.GetCaps());
    // DirectSound requires dwSize to be filled in before the capabilities are queried.
    EXPECT_EQ(96u, sound.GetCapsRecord().dwSize);
    sound.SoundOnOff(1);
    EXPECT_TRUE(sound.IsSoundOff());
}

TEST(DxSound, AFailedStepLeavesTheDeviceDisabled)
{
    HostWindow window;
    // The cooperative level is set on a device that already exists, so its failure also checks
    // that GetDirectSound does not keep returning that device.
    for (engine::SoundStep step : {engine::SoundStep::CreateDevice, engine::SoundStep::CooperativeLevel})
    {
        FailStep fail(step, DSERR_NODRIVER);
        CDXSound sound;
        EXPECT_EQ(0, sound.Create(window.get()));
        EXPECT_TRUE(sound.IsDisabled());
        EXPECT_TRUE(sound.IsSoundOff());
        EXPECT_EQ(nullptr, sound.GetDirectSound());
    }
}

TEST(DxSound, SingletonsOnTheNullDevice)
{
    HostWindow window;
    ASSERT_TRUE(AfxCreateSound(window.get()));
    ASSERT_NE(nullptr, AfxGetSound());
    ASSERT_NE(nullptr, AfxGetSoundBuffer());
    EXPECT_FALSE(AfxGetSound()->IsDisabled());
    // One call clears both singletons, so pointers fetched earlier must not be used after it.
    engine::FreeSound();
    EXPECT_EQ(nullptr, AfxGetSound());
    EXPECT_EQ(nullptr, AfxGetSoundBuffer());
}

TEST(DxSound, WithoutADeviceThereIsNoSoundAndNothingIsShown)
{
    HostWindow window;
    g_boxes = 0;
    engine::MessageBoxHandler before = engine::SetMessageBoxHandler(CountBox);
    {
        // The inner block ends the forced failure before the message box handler is restored.
        FailStep fail(engine::SoundStep::CreateDevice, DSERR_NODRIVER);
        EXPECT_FALSE(AfxCreateSound(window.get()));
    }
    engine::SetMessageBoxHandler(before);
    EXPECT_EQ(nullptr, AfxGetSound());
    EXPECT_EQ(nullptr, AfxGetSoundBuffer());
    EXPECT_EQ(0, g_boxes);
}

TEST(DxSound, VolumeWordsArePercentagesOfBothChannels)
{
    engine::MixerOperations before = engine::SetMixerOperations({FakeHasVolume, FakeSetVolume, FakeGetVolume});
    // No device is created here: the volume calls work through the mixer operations alone.
    CDXSound sound;
    g_mixerWrites.clear();
    g_hasVolume = true;
    EXPECT_EQ(0, sound.SetDIGIVolume(50, 100));
    EXPECT_EQ(0, sound.SetMIDIVolume(0, 100));
    EXPECT_EQ(0, sound.SetCDVolume(100, 0));
    ASSERT_EQ(3u, g_mixerWrites.size());
    EXPECT_EQ(engine::MixerOutput::Wave, g_mixerWrites[0].output);
    // The low word is the left channel and the high word the right. 50 percent of 65535 is 32767,
    // or 0x7FFF, and 100 percent is 0xFFFF, which together give 0xFFFF7FFF.
    EXPECT_EQ(0xFFFF7FFFu, g_mixerWrites[0].word);
    EXPECT_EQ(engine::MixerOutput::Midi, g_mixerWrites[1].output);
    EXPECT_EQ(0xFFFF0000u, g_mixerWrites[1].word);
    EXPECT_EQ(engine::MixerOutput::Aux, g_mixerWrites[2].output);
    EXPECT_EQ(0x0000FFFFu, g_mixerWrites[2].word);

    g_hasVolume = false;
    EXPECT_EQ(1, sound.SetDIGIVolume(10, 10)) << "no volume control: nothing set";
    // The count stays at the three earlier writes, so the refused call never reached the setter.
    EXPECT_EQ(3u, g_mixerWrites.size());

    EXPECT_EQ(0x12345678u, sound.GetDIGIVolume());
    EXPECT_EQ(0u, sound.GetCDVolume()) << "a failed query";
    engine::SetMixerOperations(before);
}
