// Whether the texts of a window's static controls show whole: each text,
// in the control's own font, fits the control's client area (on one line
// when the control holds one line, word-wrapped otherwise). A cut text
// loses its end without any sign on the screen.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The shown text statics of the window that cut their text, each as
// "id: text (needs WxH, has WxH)".
inline std::vector<std::string> CutTexts(HWND window)
{
    struct Search
    {
        HWND window;
        std::vector<std::string> cut;
    } search{window, {}};
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM state) -> BOOL {
            auto* s = reinterpret_cast<Search*>(state);
            char name[16] = {};
            ::GetClassNameA(child, name, sizeof name);
            const LONG style = ::GetWindowLongA(child, GWL_STYLE);
            const LONG type = style & SS_TYPEMASK;
            const bool text = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_LEFTNOWORDWRAP;
            if (::GetParent(child) != s->window || !::IsWindowVisible(child) || lstrcmpiA(name, "Static") != 0 ||
                !text)
                return TRUE;
            char caption[512] = {};
            const int length = ::GetWindowTextA(child, caption, sizeof caption);
            if (length == 0)
                return TRUE;
            RECT client = {};
            ::GetClientRect(child, &client);
            HDC dc = ::GetDC(child);
            HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(child, WM_GETFONT, 0, 0)));
            const UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
            RECT line = {0, 0, 1000, 0};
            ::DrawTextA(dc, "Ag", 2, &line, DT_CALCRECT | DT_SINGLELINE);
            RECT needed = {0, 0, client.right, 0};
            const bool oneLine = type == SS_LEFTNOWORDWRAP || client.bottom < 2 * line.bottom;
            ::DrawTextA(dc, caption, length, &needed, DT_CALCRECT | prefix | (oneLine ? DT_SINGLELINE : DT_WORDBREAK));
            ::SelectObject(dc, old);
            ::ReleaseDC(child, dc);
            if (needed.right > client.right || needed.bottom > client.bottom)
                s->cut.push_back(std::to_string(::GetDlgCtrlID(child)) + ": " + caption + " (needs " +
                                 std::to_string(needed.right) + "x" + std::to_string(needed.bottom) + ", has " +
                                 std::to_string(client.right) + "x" + std::to_string(client.bottom) + ")");
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.cut;
}
