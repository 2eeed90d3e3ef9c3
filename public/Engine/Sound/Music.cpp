/*
 * Drives one MIDI sequencer by building command strings and sending them through a replaceable
 * function pointer. Play opens the file under an alias that Pause, Resume and Restart then name,
 * so those need an earlier successful Play. The commands that start playback carry the notify
 * window; the others pass none.
 */
#include "Sound/Music.h"

#include <mmsystem.h>

#include <cstdio>
#include <cstring>

namespace engine {

namespace {

MciSender g_mciSender = SystemMciSend;

// The MCI command buffer's size.
constexpr size_t kCommandBytes = 256;

unsigned long Send(const char* command, HWND notifyWindow = nullptr)
{
    return g_mciSender(command, notifyWindow);
}

}  // namespace

unsigned long SystemMciSend(const char* command, HWND notifyWindow)
{
    return mciSendStringA(command, nullptr, 0, notifyWindow);
}

MciSender SetMciSender(MciSender sender)
{
    MciSender before = g_mciSender;
    g_mciSender = sender ? sender : SystemMciSend;
    return before;
}

}  // namespace engine

bool CMusic::Play(const char* file)
{
    if (!file)
        return false;
    // The name is not kept while muted, so switching the mute off later does not start this piece.
    if (m_bMute)
        return true;
    // Quoted, so that a blank in the path does not end the name and the
    // name cannot add keywords of its own; a quote in it would end the name.
    char open[engine::kCommandBytes];
    const int length = std::snprintf(open, sizeof open, "open \"%s\" type sequencer alias MUSIC", file);
    // snprintf returns the full length without the terminator, so 256 or more means the text was
    // cut. The fixed words take 34 bytes, which leaves 221 for the path.
    if (std::strchr(file, '"') || length < 0 || static_cast<size_t>(length) >= sizeof open)
        return false;
    // Closing comes first because MCI refuses to open an alias that is still in use.
    return engine::Send("close all") == 0 && engine::Send(open) == 0 &&
           engine::Send("play MUSIC from 0 notify", m_hNotifyWindow) == 0;
}

void CMusic::Mute(int value)
{
    m_bMute = value;
    if (value)
        Stop();
}

bool CMusic::Stop()
{
    return engine::Send("close all") == 0;
}

bool CMusic::Pause()
{
    if (m_bMute)
        return true;
    return engine::Send("stop MUSIC") == 0;
}

bool CMusic::Resume()
{
    if (m_bMute)
        return true;
    // Without "from", playback goes on where Pause stopped it.
    return engine::Send("play MUSIC notify", m_hNotifyWindow) == 0;
}

bool CMusic::Restart()
{
    if (m_bMute)
        return true;
    const unsigned long error = engine::Send("play MUSIC from 0 notify", m_hNotifyWindow);
    if (error == 0)
        return true;
    std::printf("ERROR: %s\r\n", "Sequencer device did not open!");
    char text[256];
    if (mciGetErrorStringA(error, text, sizeof text))
        std::printf("%s\r\n", text);
    else
        std::printf("0x%08lX returned!\r\n", error);
    std::fflush(stdout);
    return false;
}
