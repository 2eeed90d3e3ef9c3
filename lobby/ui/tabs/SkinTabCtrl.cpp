/*
 * Joins the tab list of CTabCore to a real window and delegates layout and painting to an owned
 * drawer. Changes to the window, images, drawer or system colours go through Reposition, which
 * lets the drawer lay out the tabs and then invalidates the window. OnPaint draws into a memory DC
 * and, after a size change, cuts the window region from that picture. Mouse input goes to
 * CTabCore, while double clicks and right clicks on a tab are posted to the parent.
 */
#include "ui/tabs/SkinTabCtrl.h"

#include <cstdlib>
#include <cstring>

#include "ui/skin/ColorScheme.h"
#include "DeviceContext.h"
#include "ui/skin/DrawHelpers.h"
#include "ui/tabs/TabDrawer.h"
#include "ui/tabs/TabPainter.h"
#include "net/util/WindowRegion.h"

CSkinTabCtrl::CSkinTabCtrl() : m_pDrawer(new CTabDrawer)
{
    m_pDrawer->SetPlainColors(TRUE);
    SetAllowReorder(FALSE);
}

CSkinTabCtrl::~CSkinTabCtrl()
{
    delete m_pDrawer;
}

void CSkinTabCtrl::PreSubclassWindow()
{
    Reposition();
}

CTabItem* CSkinTabCtrl::AddPage(int index, const std::string& caption, HWND page, int image, int reservedValue,
                                int /*spare*/)
{
    if (reservedValue) {
        m_nReservedValue = reservedValue;
        m_nReservedIndex = index;
    }
    CTabItem* item = InsertItem(index, nullptr);
    item->SetCaption(caption);
    item->m_hPage = page;
    item->m_nImage = image;
    if (page)
        ::ShowWindow(page, SW_HIDE);
    // Comes after the page is stored and hidden, since SetCurSel takes the window to show from the
    // item's m_hPage.
    if (index == 0)
        SelectItem(0);
    return item;
}

HIMAGELIST CSkinTabCtrl::SetImageList(HIMAGELIST images)
{
    HIMAGELIST previous = m_hImages;
    m_hImages = images;
    Reposition();
    return previous;
}

BOOL CSkinTabCtrl::SetCurSel(CTabItem* item)
{
    // The pages are switched before the base call, while m_pSelected still names the old tab to
    // compare with. Selecting the same tab again leaves the pages alone, and a null item only
    // hides the shown one. SW_SHOWNA shows the page without activating it.
    if (item != m_pSelected) {
        if (m_hShownPage)
            ::ShowWindow(m_hShownPage, SW_HIDE);
        m_hShownPage = item ? item->m_hPage : nullptr;
        if (m_hShownPage)
            ::ShowWindow(m_hShownPage, SW_SHOWNA);
    }
    return CTabCore::SetCurSel(item);
}

void CSkinTabCtrl::SetDrawer(CTabDrawer* drawer)
{
    // Takes ownership: the drawer must come from new and be neither null nor the one already held,
    // as the old one is deleted before the new one is used.
    delete m_pDrawer;
    m_pDrawer = drawer;
    m_pDrawer->RefreshMetrics();
    Reposition();
}

void CSkinTabCtrl::Reposition()
{
    // Images and drawer may be set before a window is attached; PreSubclassWindow does the layout
    // then.
    if (!m_hWnd)
        return;
    const RECT client = GetClientRect();
    CClientDC dc(m_hWnd);
    m_pDrawer->Reposition(*this, dc, client);
    InvalidateRect(nullptr, FALSE);
}

void CSkinTabCtrl::RedrawControl()
{
    if (m_hWnd)
        InvalidateRect(nullptr, FALSE);
}

BOOL CSkinTabCtrl::DrawItemImage(HDC dc, int x, int y, const CTabItem* item, BOOL draw)
{
    // A null item asks whether images are shown at all; with an item, draw FALSE only asks whether
    // it has an image to draw.
    if (!item)
        return m_pDrawer->m_bShowImages;
    if (item->m_nImage < 0 || !m_hImages || !m_pDrawer->m_bShowImages)
        return FALSE;
    if (draw)
        ::ImageList_Draw(m_hImages, item->m_nImage, dc, x, y, ILD_NORMAL);
    return TRUE;
}

void CSkinTabCtrl::OnCloseButton()
{
    if (m_pSelected)
        RemoveItem(m_pSelected->m_nIndex);
}

INT_PTR CSkinTabCtrl::OnToolHitTest(POINT point, TOOLINFOA* info) const
{
    const CTabItem* item = HitTest(point.x, point.y);
    if (!item || item->m_strTooltip.empty())
        return -1;
    if (info && info->cbSize >= 44) {
        info->hwnd = m_hWnd;
        info->rect = item->m_rect;
        info->uId = static_cast<UINT_PTR>(item->m_nIndex);
        info->lpszText = _strdup(item->m_strTooltip.c_str());
    }
    return item->m_nIndex;
}

LRESULT CSkinTabCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
        // The casts to short keep negative coordinates negative. The parent receives the tab's id,
        // not its index, and since the message is posted, it acts only after this handler has
        // returned.
        if (const CTabItem* item = HitTest(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))) {
            ::PostMessageA(GetParent(), msg == WM_RBUTTONUP ? WM_TAB_RBUTTONUP : WM_TAB_DBLCLK,
                           static_cast<WPARAM>(item->m_nId), 0);
        }
        break;
    case WM_MOUSELEAVE:
        // The point (-1, -1) lies outside the client area, so no tab counts as being under the
        // mouse.
        CTabCore::OnMouseMove(m_hWnd, -1, -1);
        return 0;
    case WM_SYSCOLORCHANGE: {
        const LRESULT result = CWindow::OnMessage(msg, wParam, lParam);
        // The colour scheme is refreshed first, then the drawer's metrics, then the layout, so
        // that each step works from current values.
        g_colorScheme.Refresh(FALSE);
        m_pDrawer->RefreshMetrics();
        Reposition();
        return result;
    }
    default:
        break;
    }
    return CWindow::OnMessage(msg, wParam, lParam);
}

void CSkinTabCtrl::OnPaint()
{
    CPaintDC paint(m_hWnd);
    const RECT client = GetClientRect();
    CMemDC canvas(paint, client);
    m_pDrawer->DrawControl(*this, canvas, client);
    // The region is read from the finished picture, so this must follow DrawControl. The flag is
    // cleared first because SetWindowRgn redraws the window, and that paint must not set the
    // region again.
    if (m_bRegionDirty) {
        m_bRegionDirty = FALSE;
        // The window keeps the region.
        ::SetWindowRgn(m_hWnd, CreateCornerRegion(m_hWnd, canvas), TRUE);
    }
}

void CSkinTabCtrl::OnSize(UINT type, int width, int height)
{
    CWindow::OnSize(type, width, height);
    Reposition();
    m_bRegionDirty = TRUE;
}

void CSkinTabCtrl::OnLButtonDown(UINT flags, POINT point)
{
    if (!CTabCore::OnLButtonDown(m_hWnd, point.x, point.y, FALSE))
        CWindow::OnLButtonDown(flags, point);
}

void CSkinTabCtrl::OnMouseMove(UINT flags, POINT point)
{
    CTabCore::OnMouseMove(m_hWnd, point.x, point.y);
    CWindow::OnMouseMove(flags, point);
}
