// Background music: one MIDI file at a time through the Media Control
// Interface's command strings under the alias MUSIC. The end-of-piece
// notice goes to the window given at construction; the client answers it
// with Restart to loop. While muted, Play, Pause, Resume and Restart do
// nothing and report success. One instance, made by AfxCreateMusic;
// deleting it sends no command.
#pragma once

#include <windows.h>

#include "Engine/EngineApi.h"

class ENGINE_API CMusic
{
public:
    explicit CMusic(HWND notifyWindow) : m_hNotifyWindow(notifyWindow) {}

    // Closes what is open, opens the file and plays it from the start. A
    // name holding a double quote, or one too long for the command, is
    // refused before anything is sent.
    bool Play(const char* file);
    // Non-zero also closes the music.
    void Mute(int value);
    // Closes every MCI device of the process, muted or not.
    bool Stop();
    bool Pause();
    bool Resume();
    // Plays from the start again; on failure prints why to the standard
    // output.
    bool Restart();

private:
    HWND m_hNotifyWindow;
    int m_bMute = 0;
};

namespace engine {

// Sends one MCI command string; 0 on success, else the MCI error code.
using MciSender = unsigned long (*)(const char* command, HWND notifyWindow);

// Replaces the sender (null: the system's); returns the one before. Tests
// record the exact strings through it.
MciSender SetMciSender(MciSender sender);
// The system's sender.
unsigned long SystemMciSend(const char* command, HWND notifyWindow);

}  // namespace engine
