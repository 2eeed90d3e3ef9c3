/*
 * Runs the drag of a bar between two groups of controls inside the button-down handler, with a
 * message loop of its own. DragRange gives the limits in screen coordinates, the cursor is
 * confined to them, and an inverted rectangle follows the mouse while the bar itself stays put.
 * After the loop the bar moves, LayoutControls pulls the registered controls to it, and the dialog
 * is told the offset. Attach must have set the parent before a drag or a layout can do anything.
 */
#include "ui/controls/SplitterBar.h"

#include <algorithm>

#include "DeviceContext.h"
#include "GdiObject.h"
#include "net/util/PictureUtil.h"
#include "net/util/WindowRegion.h"

namespace {

// Inverts the rectangle with the dithered pattern of a drag rectangle; a
// second call removes it again.
void InvertDragRect(HDC dc, const RECT& rect)
{
    static const WORD pattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    HBITMAP bits = ::CreateBitmap(8, 8, 1, 1, pattern);
    HBRUSH brush = ::CreatePatternBrush(bits);
    HGDIOBJ old = ::SelectObject(dc, brush);
    ::PatBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, PATINVERT);
    ::SelectObject(dc, old);
    ::DeleteObject(brush);
    ::DeleteObject(bits);
}

// The window's rectangle in the parent's client coordinates, which MoveWindow expects for a child.
RECT ChildRect(HWND child, HWND parent)
{
    RECT rect;
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

BOOL CSplitterBar::Attach(CWindow* parent, UINT controlId)
{
    m_pParent = parent;
    if (!SubclassDlgItem(controlId, *parent))
        return FALSE;
    // A static without SS_NOTIFY lets mouse messages fall through to the dialog, so no drag could
    // start.
    ModifyStyle(0, SS_NOTIFY);
    return TRUE;
}

BOOL CSplitterBarV::Attach(CWindow* parent, UINT controlId)
{
    // Attach overwrites the minimums, so other values must be set after it.
    SetMinSizes(10, 10);
    return CSplitterBar::Attach(parent, controlId);
}

void CSplitterBar::SetMinSizes(int nearMinimum, int farMinimum)
{
    m_nNearMin = nearMinimum;
    m_nFarMin = farMinimum;
}

BOOL CSplitterBar::AddLeftControl(UINT id)
{
    m_arrNear.push_back(id);
    return TRUE;
}

BOOL CSplitterBar::AddRightControl(UINT id)
{
    m_arrFar.push_back(id);
    return TRUE;
}

int CSplitterBar::Along(const RECT& rect, bool farEdge) const
{
    if (m_bVertical)
        return farEdge ? rect.right : rect.left;
    return farEdge ? rect.bottom : rect.top;
}

RECT CSplitterBar::Shifted(RECT rect, int offset) const
{
    ::OffsetRect(&rect, m_bVertical ? offset : 0, m_bVertical ? 0 : offset);
    return rect;
}

// Moves just the edge that faces the bar and keeps the opposite one. With a vertical bar at x 200
// to 204, a near control at 10 to 150 becomes 10 to 200, and a far one at 250 to 400 becomes 204
// to 400. Ids without a control are skipped, and nothing is repainted here.
void CSplitterBar::LayoutControls()
{
    if (!m_pParent)
        return;
    const HWND parent = *m_pParent;
    const RECT bar = ChildRect(m_hWnd, parent);
    auto fit = [&](UINT id, bool nearSide) {
        HWND control = ::GetDlgItem(parent, id);
        if (!control)
            return;
        RECT rect = ChildRect(control, parent);
        LONG& edge = m_bVertical ? (nearSide ? rect.right : rect.left) : (nearSide ? rect.bottom : rect.top);
        edge = Along(bar, !nearSide);
        ::MoveWindow(control, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
    };
    for (UINT id : m_arrNear)
        fit(id, true);
    for (UINT id : m_arrFar)
        fit(id, false);
}

bool CSplitterBar::DragRange(int& low, int& high) const
{
    const HWND parent = *m_pParent;
    RECT client;
    ::GetClientRect(parent, &client);
    ::MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&client), 2);
    // The tightest limit wins. With a client area from 100 to 700 and minimums of 10, low is 110
    // and high 690; a near control starting at 150 raises low to 160.
    low = Along(client, false) + m_nNearMin;
    high = Along(client, true) - m_nFarMin;
    RECT rect;
    for (UINT id : m_arrNear) {
        if (HWND control = ::GetDlgItem(parent, id); control && ::GetWindowRect(control, &rect))
            low = std::max(low, Along(rect, false) + m_nNearMin);
    }
    for (UINT id : m_arrFar) {
        if (HWND control = ::GetDlgItem(parent, id); control && ::GetWindowRect(control, &rect))
            high = std::min(high, Along(rect, true) - m_nFarMin);
    }
    return low < high;
}

BOOL CSplitterBar::OnSetCursor(HWND, UINT, UINT)
{
    ::SetCursor(::LoadCursor(nullptr, m_bVertical ? IDC_SIZEWE : IDC_SIZENS));
    return TRUE;
}

void CSplitterBar::OnLButtonDown(UINT, POINT point)
{
    int low, high;
    // A capture already held in this thread means another mouse operation is running, so no drag
    // starts.
    if (::GetCapture() || !m_pParent || !DragRange(low, high))
        return;
    const HWND parent = *m_pParent;
    const RECT screenBar = GetWindowRect();
    const int press = m_bVertical ? point.x : point.y;
    const int barSize = Along(screenBar, true) - Along(screenBar, false);

    // The cursor sits press pixels into the bar, so the limits shift by that much, and the far one
    // also gives up the bar's size. With press 2, low 110, high 690 and size 4, the cursor
    // rectangle runs from 112 to 689; its right edge is exclusive, so at cursor 688 the bar spans
    // 686 to 690.
    RECT confine = screenBar;
    (m_bVertical ? confine.left : confine.top) = press + low;
    (m_bVertical ? confine.right : confine.bottom) = press + high - barSize + 1;
    ::ClipCursor(&confine);
    ::SetCapture(m_hWnd);

    // The vertical bar draws on the screen, the horizontal one on its dialog.
    const HWND canvas = m_bVertical ? nullptr : parent;
    HDC dc = m_bVertical ? ::GetDCEx(::GetDesktopWindow(), nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE)
                         : ::GetDC(parent);
    RECT bar = screenBar;
    ::MapWindowPoints(nullptr, canvas, reinterpret_cast<POINT*>(&bar), 2);
    RECT shown = bar;
    InvertDragRect(dc, shown);

    int offset = 0;
    MSG msg;
    // Losing the capture ends the loop, as does GetMessage returning 0 or -1. Key presses other
    // than Escape are dropped; other messages are dispatched, so the rest of the thread's windows
    // keep working.
    while (::GetCapture() == m_hWnd && ::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == m_hWnd) {
            // Positions are relative to the bar, which does not move during the drag, and turn
            // negative to its left or above it. The cast restores the sign: a low word of 65506 is
            // -30, and with press 2 the offset is -32.
            const auto position = static_cast<short>(m_bVertical ? LOWORD(msg.lParam) : HIWORD(msg.lParam));
            offset = position - press;
            // Inverting the old place restores its pixels; only then may the rectangle appear at
            // the new one.
            InvertDragRect(dc, shown);
            shown = Shifted(bar, offset);
            InvertDragRect(dc, shown);
        } else if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONDOWN ||
                   (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)) {
            break;  // Escape too keeps where the bar was dragged
        } else if (msg.message != WM_KEYDOWN) {
            ::DispatchMessageA(&msg);
        }
    }

    InvertDragRect(dc, shown);
    ::ReleaseDC(m_bVertical ? ::GetDesktopWindow() : parent, dc);
    ::ReleaseCapture();
    ::ClipCursor(nullptr);

    // Messages dispatched in the loop may have destroyed the dialog. A click without movement
    // leaves the offset 0 and sends nothing.
    if (::IsWindow(parent) && offset != 0) {
        const RECT moved = Shifted(ChildRect(m_hWnd, parent), offset);
        MoveWindow(moved.left, moved.top, moved.right - moved.left, moved.bottom - moved.top, FALSE);
        // The bar must already be in its new place, because the layout reads the bar's current
        // rectangle.
        LayoutControls();
        ::SendMessageA(parent, WM_SPLITTER_MOVED, static_cast<WPARAM>(offset), GetDlgCtrlID());
    }
}

void CSplitterBarV::OnPaint()
{
    CPaintDC dc(m_hWnd);
    const RECT client = GetClientRect();
    CMemoryDC memory(dc);
    CBitmap surface;
    // Made compatible with the paint DC: a new memory DC holds a monochrome bitmap, and one
    // compatible with that would lose the colour.
    surface.Attach(::CreateCompatibleBitmap(dc, client.right, client.bottom));
    CSelectObject selection(memory, surface);
    CBrush brush;
    brush.CreateSolidBrush(m_crColour);
    ::FillRect(memory, &client, brush);
    // Magenta is transparent: a magenta bar shows the dialog through.
    DrawTransparentBitmap(dc, 0, 0, client.right, client.bottom, memory, 0, 0, client.right, client.bottom,
                          kSkinKeyColour);
}

void CSplitterBarH::OnPaint()
{
    CPaintDC dc(m_hWnd);
    const RECT client = GetClientRect();
    CBrush brush;
    // No key colour is applied here, so magenta would be drawn as magenta.
    brush.CreateSolidBrush(m_crColour);
    ::FillRect(dc, &client, brush);
}
