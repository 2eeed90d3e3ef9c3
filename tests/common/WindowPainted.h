// Whether a window, perhaps of another process, has painted all it must:
// a picture read from the screen before that shows what lay there before
// (a tip just hidden, a background not yet drawn).
#pragma once

#include <windows.h>

#include <string>

#include "StateWait.h"

// Neither the window nor any of its visible children has a part still to
// paint. The update regions are read without erasing them: erasing would
// paint from the calling thread.
inline StateSeen Painted(HWND window)
{
    struct Search
    {
        int count = 0;
        std::string first;
    } search;
    auto look = [](HWND shown, LPARAM state) -> BOOL {
        auto* s = reinterpret_cast<Search*>(state);
        if (::IsWindowVisible(shown) && ::GetUpdateRect(shown, nullptr, FALSE) && s->count++ == 0) {
            char name[64] = {};
            ::GetClassNameA(shown, name, sizeof name);
            s->first = std::string(name) + " " + std::to_string(::GetDlgCtrlID(shown));
        }
        return TRUE;
    };
    look(window, reinterpret_cast<LPARAM>(&search));
    ::EnumChildWindows(window, look, reinterpret_cast<LPARAM>(&search));
    if (search.count == 0)
        return {true, "all painted"};
    return {false, std::to_string(search.count) + " windows with parts to paint, the first " + search.first};
}
