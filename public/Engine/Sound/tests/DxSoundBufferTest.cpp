// Sound effects loaded from WAV files and played on Wine's null ALSA device.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Sound/DxSound.h"
#include "Sound/DxSoundBuffer.h"
#include "SoundTestSupport.h"

namespace {

using soundtest::FailStep;
using soundtest::FixturePath;

// Loads fixture WAV files through DxSoundBuffer and then asks the DirectSound buffer behind an
// entry what really happened. The fixture creates the device on a hidden window and hands it to
// the sound table before each test body, because without a device Load, Play and Stop return 0.
// Load picks the current index and Play acts on it, so the order of these calls decides which
// entry a test hears. Status and Position dereference the entry unchecked, so their index must
// belong to a loaded sound.
std::vector<char> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

DWORD Status(const DxSoundBuffer& sounds, int index)
{
    DWORD status = 0;
    sounds.GetEntry(index)->pBuffer->GetStatus(&status);
    return status;
}

DWORD Position(const DxSoundBuffer& sounds, int index)
{
    DWORD play = 0, write = 0;
    sounds.GetEntry(index)->pBuffer->GetCurrentPosition(&play, &write);
    return play;
}

class DxSoundBufferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // device that was not created.
        ASSERT_EQ(1, m_device.Create(m_window.get()));
        m_sounds.Initialize(&m_device);
    }

    // Members are destroyed in reverse order: the sounds go first, then the device, then the
    // window it was created on.
    soundtest::HostWindow m_window;
    CDXSound m_device;
    DxSoundBuffer m_sounds;
};

}  // namespace

TEST_F(DxSoundBufferTest, ASecondLoadOfANameReadsNoFile)
{
    // The test works on a copy because it deletes the file later; the shared fixture must stay for
    // the other tests.
    const std::string copy = FixturePath("copy.wav");
    ASSERT_TRUE(CopyFileA(FixturePath("mono8.wav").c_str(), copy.c_str(), FALSE));
    ASSERT_EQ(1, m_sounds.Load(copy.c_str()));
    ASSERT_EQ(1, m_sounds.Load(FixturePath("stereo16.wav").c_str()));
    EXPECT_EQ(1, m_sounds.GetCurrentIndex());
    ASSERT_TRUE(DeleteFileA(copy.c_str()));
    // The file is gone by now, so a result of 1 can only come from the entry already in the table.
    // The current index moves back from 1 to 0 and the count stays 2, so no duplicate is added.
    EXPECT_EQ(1, m_sounds.Load(copy.c_str()));
    EXPECT_EQ(0, m_sounds.GetCurrentIndex());
    EXPECT_EQ(2, m_sounds.GetEntryCount());
}

TEST_F(DxSoundBufferTest, SoundOffPlaysNothingAndSoundOnPlays)
{
    ASSERT_EQ(1, m_sounds.Load(FixturePath("mono8.wav").c_str()));
    // A nonzero argument turns the sound off and 0 turns it on. Play still returns 1 while the
    // sound is off, so callers do not see muting as a failure.
    m_device.SoundOnOff(1);
    EXPECT_EQ(1, m_sounds.Play(0, 0, 0));
    EXPECT_EQ(0u, Status(m_sounds, 0) & DSBSTATUS_PLAYING);
    m_device.SoundOnOff(0);
    // The first argument asks for looping, the second is the pan and the third the volume, both in
    // DirectSound's hundredths of a decibel. The values read back below, -5000 and -300, would
    // show a swap of the two.
    EXPECT_EQ(1, m_sounds.Play(1, -5000, -300));
    EXPECT_EQ(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING, Status(m_sounds, 0) & (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
    LONG pan = 0, volume = 0;
    m_sounds.GetEntry(0)->pBuffer->GetPan(&pan);
    m_sounds.GetEntry(0)->pBuffer->GetVolume(&volume);
    EXPECT_EQ(-5000, pan);
    EXPECT_EQ(-300, volume);
}

TEST_F(DxSoundBufferTest, StopRewindsEveryLoadedSound)
{
    ASSERT_EQ(1, m_sounds.Load(FixturePath("mono8.wav").c_str()));
    // Looping keeps each sound playing until Stop, however slowly the test runs. Each Play follows
    // its own Load because it starts only the current entry.
    ASSERT_EQ(1, m_sounds.Play(1, 0, 0));
    ASSERT_EQ(1, m_sounds.Load(FixturePath("stereo16.wav").c_str()));
    ASSERT_EQ(1, m_sounds.Play(1, 0, 0));
    // Moving both cursors well away from 0 makes the rewind visible; a sound that was merely
    // stopped would keep its position.
    m_sounds.GetEntry(0)->pBuffer->SetCurrentPosition(1000);
    m_sounds.GetEntry(1)->pBuffer->SetCurrentPosition(2000);
    EXPECT_EQ(1, m_sounds.Stop());
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(0u, Status(m_sounds, i) & DSBSTATUS_PLAYING) << i;
        EXPECT_EQ(0u, Position(m_sounds, i)) << i;
    }
}

TEST_F(DxSoundBufferTest, TheBufferHoldsTheDataChunkInTheFlagsAndFormatAsked)
{
    ASSERT_EQ(1, m_sounds.Load(FixturePath("list_between.wav").c_str()));
    IDirectSoundBuffer* buffer = m_sounds.GetEntry(0)->pBuffer;

    DSBCAPS caps{};
    caps.dwSize = sizeof caps;
    ASSERT_EQ(DS_OK, buffer->GetCaps(&caps));
    // Masking both sides limits the check to the flags asked for, so others that DirectSound
    // reports do not matter.
    EXPECT_EQ(0x100E2u, caps.dwFlags & 0x100E2u);
    // The expected bytes are the bare samples in a file of their own. An equal size already shows
    // that no header or neighbouring chunk got into the buffer.
    const std::vector<char> samples = ReadFile(FixturePath("stereo16.data"));
    EXPECT_EQ(samples.size(), caps.dwBufferBytes);

    WAVEFORMATEX format{};
    ASSERT_EQ(DS_OK, buffer->GetFormat(&format, sizeof format, nullptr));
    EXPECT_EQ(WAVE_FORMAT_PCM, format.wFormatTag);
    EXPECT_EQ(2, format.nChannels);
    EXPECT_EQ(22050u, format.nSamplesPerSec);
    EXPECT_EQ(16, format.wBitsPerSample);

    void* data = nullptr;
    DWORD length = 0;
    // With DSBLOCK_ENTIREBUFFER the byte count of 0 is ignored and length receives the whole
    // buffer size. A lock from offset 0 does not wrap, so the second pointer and length can be
    // null.
    ASSERT_EQ(DS_OK, buffer->Lock(0, 0, &data, &length, nullptr, nullptr, DSBLOCK_ENTIREBUFFER));
    EXPECT_EQ(samples, std::vector<char>(static_cast<char*>(data), static_cast<char*>(data) + length));
    buffer->Unlock(data, length, nullptr, 0);

    EXPECT_EQ(1, m_sounds.Play(0, 0, 0));
}

TEST_F(DxSoundBufferTest, DamagedAndMissingFilesLoadNothing)
{
    // One good sound comes first so that a failed load has something to disturb: the entry must
    // stay, while the current index must drop to -1.
    ASSERT_EQ(1, m_sounds.Load(FixturePath("mono8.wav").c_str()));
    for (const char* name : {"fmt12.wav", "truncated.wav", "riff_past_end.wav", "data_too_long.wav",
                             "data_outside_riff.wav", "not_wave.wav", "empty.wav", "missing.wav"})
    {
        EXPECT_EQ(0, m_sounds.Load(FixturePath(name).c_str())) << name;
        EXPECT_EQ(-1, m_sounds.GetCurrentIndex()) << name;
        EXPECT_EQ(1, m_sounds.GetEntryCount()) << name;
        // Entry 0 is still loaded, but after a failed load Play must refuse rather than repeat the
        // earlier sound.
        EXPECT_EQ(0, m_sounds.Play(0, 0, 0)) << name;
    }
    EXPECT_EQ(0, m_sounds.Load(nullptr));
    // A RIFF size that is too large does not by itself make a file unusable.
    EXPECT_EQ(1, m_sounds.Load(FixturePath("riff_size_large.wav").c_str()));
}

TEST_F(DxSoundBufferTest, AFailingStepFailsTheCall)
{
    {
        // The count of 0 below shows that a sound whose samples could not be written leaves no
        // entry behind. The braces end the hook before the next one starts, as FailStep keeps its
        // step and result in statics shared by all its objects.
        FailStep fail(engine::SoundStep::Lock, DSERR_INVALIDCALL);
        EXPECT_EQ(0, m_sounds.Load(FixturePath("mono8.wav").c_str()));
        EXPECT_EQ(0, m_sounds.GetEntryCount());
    }
    {
        FailStep fail(engine::SoundStep::CreateBuffer, DSERR_OUTOFMEMORY);
        EXPECT_EQ(0, m_sounds.Load(FixturePath("mono8.wav").c_str()));
    }
    ASSERT_EQ(1, m_sounds.Load(FixturePath("mono8.wav").c_str()));
    // Any one of these steps failing is enough to make Play return 0.
    for (engine::SoundStep step : {engine::SoundStep::SetPan, engine::SoundStep::SetVolume,
                                   engine::SoundStep::SetFrequency, engine::SoundStep::Play})
    {
        FailStep fail(step, DSERR_INVALIDCALL);
        EXPECT_EQ(0, m_sounds.Play(0, 0, 0)) << static_cast<int>(step);
    }
    FailStep fail(engine::SoundStep::SetPosition, DSERR_INVALIDCALL);
    EXPECT_EQ(0, m_sounds.Stop());
}

// Uses no fixture, so Initialize is never called and the table has no device to work with.
TEST(DxSoundBufferAlone, WithoutADeviceNothingLoadsOrPlays)
{
    DxSoundBuffer sounds;
    EXPECT_EQ(0, sounds.Load(FixturePath("mono8.wav").c_str()));
    EXPECT_EQ(0, sounds.Play(0, 0, 0));
    EXPECT_EQ(0, sounds.Stop());
}
