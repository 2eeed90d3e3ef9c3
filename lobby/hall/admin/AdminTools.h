// The administrators' windows of the game tree panel: the administrator bar,
// shown after a login of a user who qualifies, and the room notice dialog
// that the bar's notice commands open. The panel owns one of these and
// hands it the bar's commands.
#pragma once

#include <windows.h>

#include <memory>

#include "Window.h"

class CDlgAdminBar;
class CDlgNotice;
class IAdminRoomHub;

class CAdminTools
{
public:
    CAdminTools();
    ~CAdminTools();

    // Where the tools' signals go: the lobby's main window.
    void SetHub(IAdminRoomHub* hub) { m_pHub = hub; }

    // After a hall login: shows the bar (once) when the user qualifies for
    // it; a later login of a user who does not takes it away again.
    void OnLogin(HWND panel, bool qualifies);

    // The bar's notice commands (101-104) that reach the panel: the notice
    // dialog, made once, shows for that kind. TRUE when handled.
    BOOL OnCommand(HWND panel, UINT id);

    // Destroys the windows (the panel's tear-down).
    void Release();

    CDlgAdminBar* Bar() const { return m_pBar.get(); }
    CDlgNotice* NoticeDialog() const { return m_pNotice.get(); }

private:
    IAdminRoomHub* m_pHub = nullptr;
    WindowPtr<CDlgAdminBar> m_pBar;
    WindowPtr<CDlgNotice> m_pNotice;
};
