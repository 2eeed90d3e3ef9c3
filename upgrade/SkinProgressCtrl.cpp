/*
 * Paints a progress bar itself and mirrors its numbers into the system's control. The setters
 * store a value first and send the message only when a window exists, so painting relies on the
 * fields alone. OnPaint asks FillWidth how far the bar reaches and composes the picture off
 * screen, while OnMessage takes over the frame.
 */
#include "SkinProgressCtrl.h"

#include <commctrl.h>

namespace {

BYTE Darker(BYTE channel)
{
    // The mask makes a dark channel wrap instead of stopping at 0: 240 becomes 235, but 3 becomes
    // 254.
    return static_cast<BYTE>((channel - 5) & 0xFF);  // each channel modulo 256
}

} // namespace

void CSkinProgressCtrl::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
    m_nPos = lower;
    if (m_hWnd)
        SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper));
}

void CSkinProgressCtrl::SetPos(int position)
{
    m_nPos = position;
    if (m_hWnd)
        SendMessage(PBM_SETPOS, position);
}

void CSkinProgressCtrl::SetStep(int step)
{
    m_nStep = step;
    if (m_hWnd)
        SendMessage(PBM_SETSTEP, step);
}

int CSkinProgressCtrl::FillWidth(int clientWidth) const
{
    // A position at or below the lower bound, or above the upper one, fills nothing. The zero test
    // keeps the division below valid for a range such as -5 to 0 at position 0.
    if (!(m_nLower < m_nPos && m_nPos <= m_nUpper) || m_nUpper == 0)
        return 0;
    // Dividing as double keeps the fraction; the cast then cuts to whole pixels: position 1 of 3
    // at width 200 gives 66.
    return static_cast<int>(static_cast<double>(m_nPos) / m_nUpper * clientWidth);
}

void CSkinProgressCtrl::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    const RECT client = GetClientRect();
    HDC memory = ::CreateCompatibleDC(dc);
    // Made from the window's DC, because a fresh memory DC holds a monochrome bitmap and would
    // yield a monochrome canvas.
    HBITMAP canvas = ::CreateCompatibleBitmap(dc, client.right, client.bottom);
    // The previous bitmap is kept to be selected back at the end, since a bitmap still selected
    // into a DC cannot be deleted.
    HGDIOBJ old = ::SelectObject(memory, canvas);
    ::FillRect(memory, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    if (const int width = FillWidth(client.right); width > 0) {
        const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
        HBRUSH fill = ::CreateSolidBrush(RGB(Darker(GetRValue(face)), Darker(GetGValue(face)), Darker(GetBValue(face))));
        const RECT filled = {0, 0, width, client.bottom};
        ::FillRect(memory, &filled, fill);
        ::DeleteObject(fill);
    }
    ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(canvas);
    ::DeleteDC(memory);
    ::EndPaint(m_hWnd, &paint);
}

LRESULT CSkinProgressCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_NCPAINT)
        return CWindow::OnMessage(msg, wParam, lParam);
    // Only a black frame around the whole window.
    HDC dc = ::GetWindowDC(m_hWnd);
    // Screen coordinates, while the window DC starts at the window's corner: (100,50)-(300,70) has
    // to become (0,0)-(200,20).
    RECT frame = GetWindowRect();
    ::OffsetRect(&frame, -frame.left, -frame.top);
    ::FrameRect(dc, &frame, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::ReleaseDC(m_hWnd, dc);
    // Returning without the base class keeps the system from drawing its own border over the
    // frame.
    return 0;
}
