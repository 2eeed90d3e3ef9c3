// What the game settings dialog asks of the lobby's main window (the
// personal settings and the lobby's hot keys) and of the chat room that
// opened it (passing new voice values to its panels).
#pragma once

#include <windows.h>

class IGameSettingLobby
{
public:
    virtual ~IGameSettingLobby() = default;

    // The window that owns the lobby's hot keys.
    virtual HWND GetHotKeyWindow() const = 0;
    // The call-out (show-on-top) key, a hot-key value; 0 when not set.
    virtual int GetShowTopKey() const = 0;
    // Stores the key and registers the lobby's hot keys again.
    virtual void SetShowTopKey(int hotKey) = 0;
    // 1 push-to-talk, else voice activation.
    virtual int GetMicActiveType() const = 0;
    virtual void SetMicActiveType(int type) = 0;
    // Writes the personal settings of the logged-in user.
    virtual void SavePersonalSetting() = 0;
};

class IGameSettingRoom
{
public:
    virtual ~IGameSettingRoom() = default;

    // -1: every chat-room panel of the room takes the stored value.
    virtual void ApplyVoiceVolume(int panel) = 0;
    virtual void ApplyVoiceSensitivity(int panel) = 0;
};
