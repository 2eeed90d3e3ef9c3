// The small buttons inside a tab strip: back and forward scroll the tabs,
// close removes the selected one.
#pragma once

#include <windows.h>

class CTabCore;

class CTabBarButton
{
public:
    enum Kind { kBack = 0, kForward = 1, kClose = 2 };
    enum ShowMode { kNever = 0, kWhenNeeded = 1, kAlways = 2 };

    CTabBarButton(CTabCore* owner, int kind, int showMode) : m_nKind(kind), m_nShowMode(showMode), m_pOwner(owner) {}
    virtual ~CTabBarButton() = default;
    CTabBarButton(const CTabBarButton&) = delete;
    CTabBarButton& operator=(const CTabBarButton&) = delete;

    // Takes the button's place from the end of the tab area, or hides it.
    virtual void Layout(RECT& area);
    // Draws the face with the current pen and brush at the top-left point.
    virtual void Draw(HDC dc, POINT topLeft);
    // repeat TRUE while held, FALSE once on the release inside.
    virtual void Click(BOOL repeat);

    // The press inside the button: repeats while held, tracks the pointer
    // until the release; TRUE when it ran.
    BOOL RunCaptureLoop(HWND window);
    // Updates the hover state for a pointer position (client coordinates).
    void UpdateHover(HWND window, POINT point);

    int m_nKind;
    int m_nShowMode;
    int m_nWidth = 10;
    int m_nHeight = 12;
    CTabCore* m_pOwner;
    RECT m_rect = {0, 0, 0, 0};
    BOOL m_bEnabled = TRUE;
    BOOL m_bPressed = FALSE;
    BOOL m_bHot = FALSE;
};
