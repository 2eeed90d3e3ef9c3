// The visible top-level windows a test looks for, in its own process or in
// a program it started: by caption (and a child's text), or by any mark.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Window enumeration callbacks are standard-call functions, which a lambda
// is not on 32-bit Windows.
inline BOOL CALLBACK CollectVisibleWindow(HWND window, LPARAM found)
{
    if (::IsWindowVisible(window))
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

inline std::vector<HWND> VisibleTopLevelWindows()
{
    std::vector<HWND> windows;
    ::EnumWindows(CollectVisibleWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

inline DWORD ProcessOfWindow(HWND window)
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    return process;
}

// The caption in the lobby's code page, or as the system holds it.
inline std::string WindowCaption(HWND window)
{
    char text[1024] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

inline std::wstring WindowCaptionW(HWND window)
{
    wchar_t text[1024] = {};
    ::GetWindowTextW(window, text, 1024);
    return text;
}

struct stChildSearch
{
    const std::function<bool(HWND)>* matches;
    HWND found;
};

inline BOOL CALLBACK StopAtMatchingChild(HWND child, LPARAM state)
{
    auto* search = reinterpret_cast<stChildSearch*>(state);
    if (!(*search->matches)(child))
        return TRUE;
    search->found = child;
    return FALSE;
}

// The first child control (at any depth) that matches, or null.
inline HWND ChildWhere(HWND parent, const std::function<bool(HWND)>& matches)
{
    stChildSearch search{&matches, nullptr};
    ::EnumChildWindows(parent, StopAtMatchingChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A child control with the text, or null.
inline HWND ChildWithText(HWND parent, const std::string& text)
{
    return ChildWhere(parent, [&](HWND child) { return WindowCaption(child) == text; });
}

// The first visible top-level window that matches, or null.
inline HWND FindVisibleWindow(const std::function<bool(HWND)>& matches)
{
    for (HWND window : VisibleTopLevelWindows()) {
        if (matches(window))
            return window;
    }
    return nullptr;
}

// The visible top-level window of the process (of any process for 0) with
// the caption, and a child with the text when one is given; or null.
inline HWND FindProcessWindow(DWORD process, const std::string& caption, const std::string& childText = {})
{
    return FindVisibleWindow([&](HWND window) {
        return (!process || ProcessOfWindow(window) == process) && WindowCaption(window) == caption &&
               (childText.empty() || ChildWithText(window, childText));
    });
}

inline HWND FindProcessWindow(DWORD process, const std::wstring& caption)
{
    return FindVisibleWindow([&](HWND window) {
        return (!process || ProcessOfWindow(window) == process) && WindowCaptionW(window) == caption;
    });
}

// A visible dialog box of the process, as a message box is.
inline HWND FindProcessDialog(DWORD process)
{
    return FindVisibleWindow([&](HWND window) {
        char name[16] = {};
        ::GetClassNameA(window, name, sizeof name);
        return ProcessOfWindow(window) == process && std::string(name) == "#32770";
    });
}
