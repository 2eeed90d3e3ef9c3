// Whether a window, perhaps of another process, has painted all it must:
// a picture read from the screen before that shows what lay there before
// (a tip just hidden, a background not yet drawn).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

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

namespace screen_detail {

// The colours of a rectangle of the screen (a DC of the screen) or of a
// window's own drawing (its window DC), row by row.
inline std::vector<COLORREF> Colours(HDC source, int x, int y, int width, int height)
{
    std::vector<COLORREF> colours;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC memory = ::CreateCompatibleDC(source);
    HBITMAP dib = ::CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib && memory) {
        HGDIOBJ old = ::SelectObject(memory, dib);
        ::BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
        ::GdiFlush();
        const auto* pixels = static_cast<const DWORD*>(bits);
        colours.assign(pixels, pixels + static_cast<size_t>(width) * height);
        ::SelectObject(memory, old);
    }
    if (dib)
        ::DeleteObject(dib);
    if (memory)
        ::DeleteDC(memory);
    return colours;
}

}  // namespace screen_detail

// The screen itself shows the window across its middle: the row and the
// column through its centre, read from the screen, hold what the window
// drew there. The system's list of windows may put a window on top while
// the display shows another window over it.
inline StateSeen ScreenShows(HWND window)
{
    RECT rect = {};
    if (!::GetWindowRect(window, &rect) || rect.right <= rect.left || rect.bottom <= rect.top)
        return {false, "no window"};
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const int middleX = width / 2, middleY = height / 2;
    HDC screen = ::GetDC(nullptr);
    HDC own = ::GetWindowDC(window);
    const std::vector<COLORREF> screenRow = screen_detail::Colours(screen, rect.left, rect.top + middleY, width, 1);
    const std::vector<COLORREF> screenColumn =
        screen_detail::Colours(screen, rect.left + middleX, rect.top, 1, height);
    const std::vector<COLORREF> ownRow = screen_detail::Colours(own, 0, middleY, width, 1);
    const std::vector<COLORREF> ownColumn = screen_detail::Colours(own, middleX, 0, 1, height);
    ::ReleaseDC(window, own);
    ::ReleaseDC(nullptr, screen);
    if (screenRow.empty() || ownRow.empty() || screenColumn.empty() || ownColumn.empty())
        return {false, "no picture of the screen"};
    int same = 0;
    for (size_t i = 0; i < screenRow.size(); ++i)
        same += (screenRow[i] & 0xFFFFFF) == (ownRow[i] & 0xFFFFFF);
    for (size_t i = 0; i < screenColumn.size(); ++i)
        same += (screenColumn[i] & 0xFFFFFF) == (ownColumn[i] & 0xFFFFFF);
    const int all = width + height;
    // A caret or a hot button may differ by a few points.
    if (same * 100 >= all * 95)
        return {true, "shown"};
    return {false, "the screen shows something else over " + std::to_string(100 - same * 100 / all) +
                       "% of the window's middle lines"};
}
