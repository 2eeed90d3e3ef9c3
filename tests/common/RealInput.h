// The user's mouse as the system delivers it: the pointer is put on a
// point of the screen and the button pressed there, so the click goes to
// the window under that point (which may not be the control aimed at),
// with what the system makes of it (activation, hit-testing, double
// clicks). Never a message posted to the control.
#pragma once

#include <windows.h>

#include <string>

#include "StateWait.h"

enum class MouseButton
{
    kLeft,
    kRight
};

// The screen point of a point of the window's client area.
inline POINT ScreenPointOf(HWND window, POINT client)
{
    ::ClientToScreen(window, &client);
    return client;
}

// The middle of the window on the screen.
inline POINT MiddleOf(HWND window)
{
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Presses and releases the button at the screen point, `clicks` times in a
// row (2: a double click); false when the system refused the input.
inline bool ClickAt(POINT point, MouseButton button = MouseButton::kLeft, int clicks = 1)
{
    if (!::SetCursorPos(point.x, point.y))
        return false;
    const bool left = button == MouseButton::kLeft;
    for (int click = 0; click < clicks; ++click) {
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_MOUSE;
        input[0].mi.dwFlags = left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN;
        input[1].mi.dwFlags = left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP;
        if (::SendInput(2, input, sizeof(INPUT)) != 2)
            return false;
    }
    return true;
}

// Moves the pointer to the screen point as the user's mouse does, without
// a click; false when the system refused the input.
inline bool MovePointerTo(POINT point)
{
    if (!::SetCursorPos(point.x, point.y))
        return false;
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>(point.x * 65535LL / (::GetSystemMetrics(SM_CXSCREEN) - 1));
    input.mi.dy = static_cast<LONG>(point.y * 65535LL / (::GetSystemMetrics(SM_CYSCREEN) - 1));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return ::SendInput(1, &input, sizeof(INPUT)) == 1;
}

// Whether the window (or one of its children) is what a click at the
// point would reach: nothing else lies over it there.
inline StateSeen PointReaches(POINT point, HWND window)
{
    HWND under = ::WindowFromPoint(point);
    if (under == window || ::IsChild(window, under))
        return {true, "reached"};
    char name[64] = {};
    ::GetClassNameA(under, name, sizeof name);
    return {false, std::string("a window of class ") + name + " lies over the point"};
}

// Clicks the middle of the control once it is what the point reaches; the
// failure names what lay over it instead.
inline std::string ClickControl(HWND control, MouseButton button = MouseButton::kLeft, int clicks = 1,
                                int waitMs = 5000)
{
    const POINT point = MiddleOf(control);
    std::string failure = WaitForState("the control under the pointer", waitMs,
                                       [&] { return PointReaches(point, control); });
    if (failure.empty() && !ClickAt(point, button, clicks))
        failure = "the system refused the input";
    return failure;
}

// Presses and releases the key, as the user's keyboard does; false when
// the system refused the input.
inline bool PressKey(WORD key)
{
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return ::SendInput(2, input, sizeof(INPUT)) == 2;
}

// Presses the key while the modifier (VK_MENU, VK_CONTROL, VK_SHIFT) is
// held, as the user's keyboard does; false when the system refused the input.
inline bool PressKeyWith(WORD modifier, WORD key)
{
    INPUT input[4] = {};
    for (INPUT& each : input)
        each.type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[3].ki.wVk = modifier;
    input[1].ki.wVk = input[2].ki.wVk = key;
    input[2].ki.dwFlags = input[3].ki.dwFlags = KEYEVENTF_KEYUP;
    return ::SendInput(4, input, sizeof(INPUT)) == 4;
}

// Types the text of lower-case letters and digits into whatever has the
// keyboard focus.
inline bool TypeKeys(const std::string& text)
{
    for (char c : text) {
        const WORD key = c >= 'a' && c <= 'z' ? static_cast<WORD>(c - 'a' + 'A') : static_cast<WORD>(c);
        if (!PressKey(key))
            return false;
    }
    return true;
}
