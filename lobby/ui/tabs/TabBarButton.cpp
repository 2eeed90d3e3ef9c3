/*
 * Lays out, draws and runs one button of the tab strip: back, forward or close. Layout cuts the
 * button's rectangle from the area left for the tabs, and hit tests use that rectangle.
 * RunCaptureLoop takes over the mouse while the button is held and calls Click for repeats and for
 * the release. Scrolling, closing and redrawing are left to the owner.
 */
#include "ui/tabs/TabBarButton.h"

#include <windows.h>
#include <commctrl.h>

#include "ui/tabs/TabCore.h"
#include "ui/tabs/TabDrawer.h"
#include "ui/tabs/TabStyle.h"

void CTabBarButton::Layout(RECT& area)
{
    // A button that is not shown keeps this empty rectangle, in which PtInRect finds no point.
    m_rect = RECT{0, 0, 0, 0};
    if (m_nShowMode == kNever)
        return;
    CTabDrawer* drawer = m_pOwner->GetDrawer();
    const bool horizontal = drawer->IsHorizontal();
    if (m_nShowMode == kWhenNeeded) {
        if (drawer->m_nLayout == CTabDrawer::kLayoutFit)
            return;
        const RECT margins = drawer->m_pStyle->GetMargins();
        const int length = horizontal ? area.right - area.left : area.bottom - area.top;
        const int needed = m_pOwner->GetTotalWidth() + m_pOwner->m_nScrollOffset - margins.left - 1;
        // Hidden only if the tabs fit and are not scrolled. With total width 300, offset -50 and
        // left margin 4, needed is 245, too much for a length of 240. At length 260 it would fit,
        // but the negative offset still keeps the button, so the user can scroll back.
        if (needed <= length && m_pOwner->m_nScrollOffset >= 0)
            return;
    }
    if (horizontal) {
        const int centre = (area.top + area.bottom) / 2;
        m_rect = RECT{area.right - m_nWidth, centre - m_nHeight / 2, area.right, centre + m_nHeight / 2};
        // Shrinking the caller's area makes the next button line up beside this one: with right
        // edge 200 and width 16, this button takes 184 to 200 and the area now ends at 184.
        area.right -= m_nWidth;
    } else {
        const int middle = (area.left + area.right) / 2;
        m_rect = RECT{middle - m_nWidth / 2, area.bottom - m_nHeight, middle + m_nWidth / 2, area.bottom};
        area.bottom -= m_nHeight;
    }
}

void CTabBarButton::Draw(HDC dc, POINT topLeft)
{
    if (m_nKind == kClose) {
        // An X of two double lines.
        const int l = topLeft.x + 3, t = topLeft.y + 3;
        const int r = topLeft.x + m_nWidth - 3, b = topLeft.y + m_nHeight - 3;
        for (int dx = 0; dx < 2; ++dx) {
            ::MoveToEx(dc, l + dx, t, nullptr);
            ::LineTo(dc, r + dx, b);
            ::MoveToEx(dc, r - 1 + dx, t, nullptr);
            ::LineTo(dc, l - 1 + dx, b);
        }
        return;
    }
    HIMAGELIST images = m_pOwner->GetButtonImageList();
    if (!images)
        return;
    int image = m_nKind == kBack ? 0 : 2;
    // The hot image follows the normal one, so back uses 0 or 1 and forward 2 or 3; a pressed
    // button shows the normal one.
    if (m_bEnabled && m_bHot && !m_bPressed)
        ++image;
    ::ImageList_Draw(images, image, dc, topLeft.x, topLeft.y, ILD_NORMAL);
}

void CTabBarButton::Click(BOOL repeat)
{
    // The arrows act only on the repeats while held, 10 units each, and ignore the release.
    // Closing acts only on the release, so holding the button cannot close several tabs.
    switch (m_nKind) {
    case kBack:
        if (repeat)
            m_pOwner->SetScrollOffset(m_pOwner->m_nScrollOffset + 10);
        break;
    case kForward:
        if (repeat)
            m_pOwner->SetScrollOffset(m_pOwner->m_nScrollOffset - 10);
        break;
    default:
        if (!repeat)
            m_pOwner->OnCloseButton();
        break;
    }
}

BOOL CTabBarButton::RunCaptureLoop(HWND window)
{
    // Gives up if another window of this thread holds the mouse.
    if (::GetCapture() && ::GetCapture() != window)
        return FALSE;
    ::SetCapture(window);
    DWORD lastRepeat = ::GetTickCount();
    POINT pointer;
    ::GetCursorPos(&pointer);
    ::ScreenToClient(window, &pointer);
    bool releasedInside = false;
    for (;;) {
        if (m_bEnabled && ::GetTickCount() - lastRepeat > 10) {
            Click(TRUE);
            lastRepeat = ::GetTickCount();
        }
        const BOOL inside = ::PtInRect(&m_rect, pointer);
        if (inside != m_bPressed) {
            m_bPressed = inside;
            m_pOwner->RedrawControl();
        }
        MSG msg;
        // Peeking does not block, so repeats go on while no messages arrive; the short sleep keeps
        // the wait from using up the processor.
        if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            ::Sleep(1);
            continue;
        }
        ::GetMessageA(&msg, nullptr, 0, 0);
        // Something else took the capture: the message is still delivered, and the loop ends with
        // releasedInside false, so no final click follows.
        if (::GetCapture() != window) {
            ::DispatchMessageA(&msg);
            break;
        }
        if (msg.message == WM_LBUTTONUP) {
            pointer = POINT{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
            releasedInside = ::PtInRect(&m_rect, pointer) != FALSE;
            break;
        }
        if (msg.message == WM_RBUTTONDOWN || msg.message == WM_CANCELMODE)
            break;
        if (msg.message == WM_KEYDOWN) {
            if (msg.wParam == VK_ESCAPE)
                break;
            // Other keys are swallowed while the button is held.
            continue;
        }
        if (msg.message == WM_MOUSEMOVE) {
            pointer = POINT{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (::GetCapture() == window)
        ::ReleaseCapture();
    m_bPressed = FALSE;
    UpdateHover(window, pointer);
    m_pOwner->RedrawControl();
    // Runs last, when the capture is released and the pressed look is gone, because closing a tab
    // changes the owner's list.
    if (releasedInside)
        Click(FALSE);
    return TRUE;
}

void CTabBarButton::UpdateHover(HWND window, POINT point)
{
    const BOOL inside = ::PtInRect(&m_rect, point);
    // Leaving clears the hot state even on a disabled button, but only an enabled one can become
    // hot.
    if (m_bHot && !inside) {
        m_bHot = FALSE;
        m_pOwner->RedrawControl();
    } else if (!m_bHot && inside && m_bEnabled) {
        m_bHot = TRUE;
        m_pOwner->RedrawControl();
        // A leave request is used up by one WM_MOUSELEAVE, so it is made anew each time the button
        // becomes hot.
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, window, 0};
        ::TrackMouseEvent(&track);
    }
}
