// Background music through the MCI sequencer on Wine's null ALSA device.
// The commands pass a recorder on their way to the system, so the exact
// strings are checked along with what the MCI says.
#include <gtest/gtest.h>

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <mmsystem.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Sound/Music.h"
#include "SoundTestSupport.h"

namespace {

using soundtest::FixturePath;

// Plays a MIDI fixture through CMusic with a recorder placed between it and the MCI. The fixture
// installs RecordAndSend, which notes each command and passes it on, so a test can compare the
// exact strings in g_sent with the state that MusicMode reads back from the system. The alias
// MUSIC is shared by the whole process, so each test ends by closing everything and restoring the
// earlier sender.
std::vector<std::string> g_sent;
unsigned long g_lastError = 0;

// The command is noted before it is sent, so a failing one is recorded too. The error code is kept
// so that a test can ask the MCI for the matching text.
unsigned long RecordAndSend(const char* command, HWND window)
{
    g_sent.push_back(command);
    g_lastError = engine::SystemMciSend(command, window);
    return g_lastError;
}

// Asks the MCI directly, past the recorder, so the query never shows up in g_sent. Any error is
// reported as the alias not being open.
std::string MusicMode()
{
    char mode[64] = {};
    if (mciSendStringA("status MUSIC mode", mode, sizeof mode, nullptr) != 0)
        return "(not open)";
    return mode;
}

// The standard output of a call, caught in a file.
template <typename Call>
std::string CaptureOutput(Call call)
{
    const std::string path = FixturePath("stdout.txt");
    // Text still buffered from before the call must go to the real output, not into the file.
    std::fflush(stdout);
    const int saved = _dup(1);
    // Binary mode keeps the line ends as printed, so the tests can compare them exactly.
    const int file = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0600);
    _dup2(file, 1);
    call();
    // Must come before the descriptor is restored, or buffered text from the call would miss the
    // file.
    std::fflush(stdout);
    _dup2(saved, 1);
    _close(file);
    _close(saved);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class MusicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_sent.clear();
        m_before = engine::SetMciSender(RecordAndSend);
    }
    void TearDown() override
    {
        // Sent straight to the system, so it closes the music even when a test has replaced the
        // sender.
        engine::SystemMciSend("close all", nullptr);
        engine::SetMciSender(m_before);
    }

    // Declared before m_music, whose initialiser already needs the window handle.
    soundtest::HostWindow m_window;
    CMusic m_music{m_window.get()};
    engine::MciSender m_before = nullptr;
};

}  // namespace

TEST_F(MusicTest, AFileInAFolderWithABlankPlays)
{
    const std::string tune = FixturePath("music dir\\tune.mid");
    ASSERT_TRUE(m_music.Play(tune.c_str()));
    // The path stands in quotes because the folder name holds a blank, which would otherwise end
    // the file name in an MCI command.
    const std::vector<std::string> expected{"close all", "open \"" + tune + "\" type sequencer alias MUSIC",
                                            "play MUSIC from 0 notify"};
    EXPECT_EQ(expected, g_sent);
    EXPECT_EQ("playing", MusicMode());

    EXPECT_TRUE(m_music.Pause());
    EXPECT_EQ("stopped", MusicMode());
    EXPECT_TRUE(m_music.Resume());
    EXPECT_EQ("playing", MusicMode());
    EXPECT_TRUE(m_music.Restart());
    EXPECT_EQ("playing", MusicMode());
    // Play sent commands 0 to 2 and Pause number 3, so 4 is Resume. It has no "from 0", which is
    // what makes the piece go on from where it paused.
    EXPECT_EQ("play MUSIC notify", g_sent[4]);

    // A second piece closes the first before opening.
    g_sent.clear();
    ASSERT_TRUE(m_music.Play(tune.c_str()));
    EXPECT_EQ("close all", g_sent.at(0));
}

TEST_F(MusicTest, MutedCallsSendNothingAndMuteCloses)
{
    const std::string tune = FixturePath("music dir\\tune.mid");
    ASSERT_TRUE(m_music.Play(tune.c_str()));
    g_sent.clear();
    m_music.Mute(1);
    EXPECT_EQ(std::vector<std::string>{"close all"}, g_sent);
    EXPECT_EQ("(not open)", MusicMode());

    g_sent.clear();
    // While muted, the calls report success without sending anything, so callers need no special
    // case.
    EXPECT_TRUE(m_music.Play(tune.c_str()));
    EXPECT_TRUE(m_music.Pause());
    EXPECT_TRUE(m_music.Resume());
    EXPECT_TRUE(m_music.Restart());
    EXPECT_TRUE(g_sent.empty());

    // Unmuting does not bring the closed piece back; it takes a new Play to hear music again.
    m_music.Mute(0);
    EXPECT_TRUE(g_sent.empty());
    EXPECT_EQ("(not open)", MusicMode());
    EXPECT_TRUE(m_music.Stop()) << "Stop closes, muted or not";
    EXPECT_EQ(std::vector<std::string>{"close all"}, g_sent);
}

TEST_F(MusicTest, RestartWithNothingOpenPrintsWhy)
{
    bool restarted = true;
    const std::string output = CaptureOutput([&] { restarted = m_music.Restart(); });
    EXPECT_FALSE(restarted);
    // Restart does not check first whether a piece is open; it sends the command and relies on the
    // MCI's error.
    EXPECT_EQ(std::vector<std::string>{"play MUSIC from 0 notify"}, g_sent);
    char text[256] = {};
    ASSERT_TRUE(mciGetErrorStringA(g_lastError, text, sizeof text));
    EXPECT_EQ(std::string("ERROR: Sequencer device did not open!\r\n") + text + "\r\n", output);
}

TEST_F(MusicTest, NamesThatWouldChangeTheCommandAreRefused)
{
    // The quote in the name would end the quoted path early, and the rest would be read as a type
    // and alias of its own.
    const std::string quoted = FixturePath("a\" type waveaudio alias MUSIC \"b.mid");
    const std::string tooLong = FixturePath(std::string(230, 'x') + ".mid");
    for (const std::string& name : {quoted, tooLong})
        EXPECT_FALSE(m_music.Play(name.c_str())) << name;
    EXPECT_FALSE(m_music.Play(nullptr));
    // Not even "close all" was sent, so a refused name leaves music that is already playing alone.
    EXPECT_TRUE(g_sent.empty());
}

TEST_F(MusicTest, AFileTheSequencerCannotOpenFails)
{
    EXPECT_FALSE(m_music.Play(FixturePath("missing.mid").c_str()));
    // The two commands are "close all" and the failed open; no play follows.
    ASSERT_EQ(2u, g_sent.size()) << "stops at the failed open";
}

TEST_F(MusicTest, AnErrorWithoutATextIsPrintedAsItsCode)
{
    // Replaces the fixture's recorder with a sender that always fails with a code the MCI has no
    // text for. TearDown still restores the sender saved in SetUp.
    engine::SetMciSender([](const char*, HWND) -> unsigned long { return 0xDEAD0000; });
    bool restarted = true;
    const std::string output = CaptureOutput([&] { restarted = m_music.Restart(); });
    EXPECT_FALSE(restarted);
    EXPECT_EQ("ERROR: Sequencer device did not open!\r\n0xDEAD0000 returned!\r\n", output);
}
