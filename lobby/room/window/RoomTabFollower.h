// A room's dialog that goes with the room's tab: hidden with the tab, and
// back with it only when the tab took it away (one the user hid or closed
// stays so).
#pragma once

#include <windows.h>

class CRoomTabFollower
{
public:
    void Follow(HWND dialog, BOOL tabShown)
    {
        if (!tabShown) {
            if (::IsWindowVisible(dialog)) {
                m_bHiddenWithTab = TRUE;
                ::ShowWindow(dialog, SW_HIDE);
            }
        } else if (m_bHiddenWithTab) {
            m_bHiddenWithTab = FALSE;
            ::ShowWindow(dialog, SW_SHOW);
        }
    }
    // The dialog was shown anew: the tab has nothing to give back.
    void Forget() { m_bHiddenWithTab = FALSE; }

private:
    BOOL m_bHiddenWithTab = FALSE;
};
