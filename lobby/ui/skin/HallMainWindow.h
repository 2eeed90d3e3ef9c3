// What the toolkit and the lobby's common helpers ask of the lobby's main
// window. The main window implements it; until one exists (or when the
// application's main window is another kind of window) the callers do
// nothing.
#pragma once

#include <windows.h>

#include <string>

#include "Application.h"
#include "Window.h"

class IHallMainWindow
{
public:
    virtual ~IHallMainWindow() = default;

    // The hot-key values of the user's settings: modifiers (1 Alt, 2 Ctrl,
    // 4 Shift) in the high byte, the virtual-key code in the low byte.
    virtual WORD GetBossKey() const = 0;
    virtual void SetBossKey(WORD value) = 0;
    virtual WORD GetShowTopKey() const = 0;
    // Asks every open room to tell its game client to hide.
    virtual void SendBossKeyToRooms() = 0;
    // Restores the main window and makes it the foreground window.
    virtual void BringToFront() = 0;

    // The waiting tip: a countdown, at whose end the command with the value
    // is posted to the target window (nothing for a null target).
    virtual void ShowHintPopup(const std::string& text, int seconds, HWND target, UINT command, WPARAM value) = 0;
    virtual void HideHintPopup() = 0;
    virtual void SaveLoginHistory() = 0;
    virtual void FinishLogin(int flag) = 0;
    // Shows the URL in the hall's web page, posting the data when not empty.
    virtual void ShowHallPage(const std::string& url, BOOL force, const std::string& postData) = 0;
};

// The application's main window when it is the lobby's, else null.
inline IHallMainWindow* GetHallMainWindow()
{
    return dynamic_cast<IHallMainWindow*>(CApplication::GetMainWindow());
}
