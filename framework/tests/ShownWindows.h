// Acting on the modal dialogs a window opens, from inside their loops: the
// window with a title once it shows, and a click on one of its buttons.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "WindowPicture.h"

// The first visible window of this thread with the title, other than
// `besides` (a main window may carry its boxes' title), or null.
inline HWND FindShownWindow(const std::string& title, HWND besides = nullptr)
{
    struct Search
    {
        std::string title;
        HWND besides;
        HWND found = nullptr;
    } search{title, besides, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            char text[128] = {};
            ::GetWindowTextA(window, text, sizeof text);
            if (window != s->besides && ::IsWindowVisible(window) && s->title == text) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Runs the action on the window titled so once it shows.
inline void WhenShown(const std::string& title, std::function<void(HWND)> action, HWND besides = nullptr)
{
    RunLater(30, [title, action, besides] {
        if (HWND window = FindShownWindow(title, besides))
            action(window);
        else
            WhenShown(title, action, besides);
    });
}

inline void Click(HWND dialog, int id)
{
    ::SendMessageA(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}
