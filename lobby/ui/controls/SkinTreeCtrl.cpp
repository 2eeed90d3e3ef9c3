/*
 * Keeps two skinned bars, child windows laid over the tree's edges, in step with the tree's own
 * scroll information. Messages that can change that information go to the default handling first;
 * SyncScrollBars then reads the result, places the bars and shows or hides them. Expanding or
 * collapsing an item reaches the same method through a reflected notification.
 */
#include "ui/controls/SkinTreeCtrl.h"

namespace {

constexpr int kBarSize = 16;

}  // namespace

void CSkinTreeCtrl::PreSubclassWindow()
{
    // Without this style the tree's own painting would run over the bars, which are its children.
    ModifyStyle(0, WS_CLIPCHILDREN);
    const RECT empty = {};
    m_vertBar.Create(WS_CHILD | WS_VISIBLE | 1, empty, m_hWnd, 101);
    m_horzBar.Create(WS_CHILD | WS_VISIBLE, empty, m_hWnd, 102);
}

void CSkinTreeCtrl::SetScrollBarBkColor(COLORREF colour)
{
    m_vertBar.SetBkColor(colour);
    m_horzBar.SetBkColor(colour);
}

void CSkinTreeCtrl::SyncScrollBars()
{
    SCROLLINFO vert;
    SCROLLINFO horz;
    const bool needVert = CSkinScrollBar::OwnerNeedsBar(m_hWnd, SB_VERT, false, vert);
    const bool needHorz = CSkinScrollBar::OwnerNeedsBar(m_hWnd, SB_HORZ, false, horz);
    if (needVert) {
        m_vertBar.SetRange(vert.nMin, vert.nMax, vert.nPage, TRUE);
        m_vertBar.SetPos(vert.nPos, TRUE);
    }
    if (needHorz) {
        m_horzBar.SetRange(horz.nMin, horz.nMax, horz.nPage, FALSE);
        m_horzBar.SetPos(horz.nPos, TRUE);
    }
    const RECT c = GetClientRect();
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (needVert && needHorz) {
        // In a 200 by 300 client area the vertical bar gets x 184 and height 284, the horizontal
        // one y 284 and width 184; the 16 by 16 corner stays free.
        m_vertBar.SetWindowPos(nullptr, c.right - kBarSize, c.top, kBarSize, c.bottom - c.top - kBarSize, flags);
        m_horzBar.SetWindowPos(nullptr, c.left, c.bottom - kBarSize, c.right - kBarSize - c.left, kBarSize, flags);
    } else if (needVert) {
        m_vertBar.SetWindowPos(nullptr, c.right - kBarSize, c.top, kBarSize, c.bottom - c.top, flags);
    } else if (needHorz) {
        m_horzBar.SetWindowPos(nullptr, c.left, c.bottom - kBarSize, c.right - c.left, kBarSize, flags);
    }
    m_vertBar.Show(needVert);
    m_horzBar.Show(needHorz);
}

LRESULT CSkinTreeCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SIZE:
    case WM_KEYDOWN:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
    case TVM_GETITEMRECT: {
        // The default handling must come first, or the bars would show the position from before
        // the message.
        const LRESULT result = Default();
        SyncScrollBars();
        return result;
    }
    case WM_NCCALCSIZE:
        return 0;  // no non-client area: the system bars take no room
    default:
        return CTreeCtrlEx::OnMessage(msg, wParam, lParam);
    }
}

LRESULT CSkinTreeCtrl::OnReflectNotify(NMHDR* header)
{
    // This arrives after the item has opened or closed, so the range already reflects the change.
    if (header->code == TVN_ITEMEXPANDEDA || header->code == TVN_ITEMEXPANDEDW)
        SyncScrollBars();
    return 0;
}
