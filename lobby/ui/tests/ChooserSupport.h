// A parent that records the messages of the combo boxes and the colour
// pop-up, and small helpers of the tab, chooser and dialog tests.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <vector>

#include "ui/dialogs/ColourPopup.h"
#include "Dialog.h"
#include "ui/controls/SkinComboBox.h"

struct Received
{
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Received& other) const
    {
        return msg == other.msg && wParam == other.wParam && lParam == other.lParam;
    }
};

// Wraps a window or dialog class and keeps its constructors. The four colour messages are stored
// and answered with 0, so Base never sees them; the rest pass through unchanged.
template <class Base>
class Recording : public Base
{
public:
    using Base::Base;
    std::vector<Received> received;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_COLOUR_SELCHANGE || msg == WM_COLOUR_CHOSEN || msg == WM_COLOUR_CANCELLED ||
            msg == WM_COLOUR_COMBO_CLICKED) {
            received.push_back({msg, wParam, lParam});
            return 0;
        }
        return Base::OnMessage(msg, wParam, lParam);
    }
};

// RECT has no comparison or output of its own. Both operators stand in the global namespace, where
// RECT is declared, so that argument lookup finds them from inside the test library's templates.
inline bool operator==(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != FALSE;
}

inline std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

// Searches by window class alone and returns null when no pop-up is open.
inline HWND FindColourPopup()
{
    return ::FindWindowA("LumoColourPopup", nullptr);
}

// Sent, not posted, so the key has been handled when the call returns; the 1 is the repeat count.
inline void Key(HWND window, UINT key)
{
    ::SendMessageA(window, WM_KEYDOWN, key, 1);
}
