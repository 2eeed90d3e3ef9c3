/*
 * Hosts a browser page inside a resizable skinned dialog. SetPage stores an address and a size,
 * OnInitDialog creates the page window and starts loading, and each WM_SHOWWINDOW navigates again
 * and places the dialog over its owner. Layout is the one place that positions the children; it
 * runs from OnSize and from PlaceOverOwner. The dialog works without a browser too, keeping its
 * own size and showing only skin and buttons. OnNcHitTest supplies the sizing borders and the drag
 * area.
 */
#include "ui/dialogs/DlgWebPrompt.h"

#include "DeviceContext.h"
#include "ui/core/WebPromptPlace.h"
#include "ui/skin/HallMainWindow.h"
#include "ui/skin/SkinConfig.h"
#include "ui/dialogs/SmallDialogResource.h"
#include "net/util/WindowUtil.h"
#include "ui/skin/UiResource.h"

namespace {

bool IsZeroRect(const RECT& rect)
{
    return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

}  // namespace

CDlgWebPrompt::CDlgWebPrompt(HWND parent, std::unique_ptr<IWebPage> browser)
    : CSkinDialog(IDD_WEB_PROMPT, parent), m_pBrowser(std::move(browser))
{
}

// Only stores the values. They take effect when the dialog is initialised or next shown, so call
// this before running it.
void CDlgWebPrompt::SetPage(const stWebPromptPage& page)
{
    m_strUrl = page.strUrl;
    m_nPageWidth = page.nWidth;
    m_nPageHeight = page.nHeight;
}

BOOL CDlgWebPrompt::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_btnMinimize.SubclassDlgItem(IDC_MINIMIZE, m_hWnd);
    m_btnClose.SubclassDlgItem(IDC_SKIN_CLOSE, m_hWnd);
    m_btnOK.SubclassDlgItem(IDOK, m_hWnd);
    // The skins come from the main window, so without one this step is skipped and the buttons are
    // not dressed here.
    if (CApplication::GetMainWindow()) {
        TakeSkinsFromMainWindow();
        SkinButtons();
    }
    // The page window has to exist before it can be shown or told to navigate. If its creation
    // fails, the prompt still opens without a page.
    if (m_pBrowser && m_pBrowser->CreatePage(m_hWnd)) {
        ::ShowWindow(m_pBrowser->GetPageWindow(), SW_SHOW);
        m_pBrowser->Navigate(m_strUrl, FALSE, nullptr);
    }
    char title[64] = {};
    ::LoadStringA(::GetModuleHandleA(nullptr), IDS_PROMPT_TITLE, title, sizeof title);
    m_strTitle = title;
    SetWindowText(m_strTitle);
    return TRUE;
}

void CDlgWebPrompt::SkinButtons()
{
    if (!m_pControlSkin)
        return;
    // Entry 2 belongs to the minimise button and entry 3 to the close button. Layout reads the
    // same two entries for their positions.
    const auto& units = m_pControlSkin->m_mapControlUnit;
    if (units.count(2) && m_btnMinimize.m_hWnd)
        ApplyControlSkin(m_btnMinimize, 2, FALSE);
    if (units.count(3) && m_btnClose.m_hWnd)
        ApplyControlSkin(m_btnClose, 3, FALSE);
    ApplyButtonSkin(m_btnOK);
}

BOOL CDlgWebPrompt::OnCommand(UINT code, UINT id, HWND control)
{
    if (id == IDC_MINIMIZE) {
        MinimizeWithOwnedWindows(m_hWnd);
        return TRUE;
    }
    return CSkinDialog::OnCommand(code, id, control);
}

LRESULT CDlgWebPrompt::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    // Falls through to the base class after the placement, so the message still gets its usual
    // handling.
    case WM_SHOWWINDOW:
        OnShowWindow();
        break;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // The smallest size the user can drag the window to, 350 by 200.
        info->ptMinTrackSize = POINT{kMinWidth, kMinHeight};
        break;
    }
    default:
        break;
    }
    return CSkinDialog::OnMessage(msg, wParam, lParam);
}

void CDlgWebPrompt::OnShowWindow()
{
    if (m_pBrowser && m_pBrowser->GetPageWindow())
        m_pBrowser->Navigate(m_strUrl, FALSE, nullptr);
    PlaceOverOwner();
}

void CDlgWebPrompt::PlaceOverOwner()
{
    // Over the owner (the screen without one), on the monitor its middle
    // lies on.
    RECT over;
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    ::GetWindowRect(owner ? owner : ::GetDesktopWindow(), &over);
    // Half the extent is added to the left and top edges, which also holds for negative
    // coordinates on a monitor left of the primary one: -800 to -200 gives -500.
    const POINT middle = {over.left + (over.right - over.left) / 2, over.top + (over.bottom - over.top) / 2};
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoA(::MonitorFromPoint(middle, MONITOR_DEFAULTTONEAREST), &monitor);
    const stPromptRect from = {over.left, over.top, over.right, over.bottom};
    const stPromptRect work = {monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom};
    const bool hasPage = m_pBrowser && m_pBrowser->GetPageWindow();
    // Without a page the present window size is kept and only the position is computed.
    const RECT self = GetWindowRect();
    const stPromptRect placed =
        hasPage ? PlaceWebPrompt(m_nPageWidth, m_nPageHeight, from, work)
                : PlacePromptOfSize(self.right - self.left, self.bottom - self.top, from, work);
    const int width = placed.right - placed.left, height = placed.bottom - placed.top;
    // Sizes first without redrawing, then arranges the children, and moves last, so that the
    // repaint comes with the final position.
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    // Called directly because setting a size the window already has brings no WM_SIZE, and the
    // children would then stay unplaced.
    if (hasPage)
        Layout(width, height);
    SetWindowPos(nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgWebPrompt::OnSize(UINT type, int width, int height)
{
    CSkinDialog::OnSize(type, width, height);
    ::SetClassLongPtrA(m_hWnd, GCLP_HBRBACKGROUND, 0);
    // Layout moves the children with SWP_NOREDRAW, so the RedrawWindow that follows has to repaint
    // the dialog and its children at once. The background brush cleared above belongs to the
    // window class, not to this window alone.
    Layout(width, height);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CDlgWebPrompt::Layout(int width, int height)
{
    if (m_pControlSkin) {
        const auto& units = m_pControlSkin->m_mapControlUnit;
        const struct {
            int unit;
            CSkinButton* button;
        } placed[] = {{2, &m_btnMinimize}, {3, &m_btnClose}};
        for (const auto& each : placed) {
            const auto found = units.find(each.unit);
            // An entry without a rectangle leaves the button where it is.
            if (found == units.end() || !each.button->m_hWnd || IsZeroRect(found->second.rc))
                continue;
            // The skin gives the rectangle relative to the dialog's edges, so it has to be
            // resolved again for each new size.
            const RECT r = ResolveAnchorRect(found->second.rc, width, height);
            each.button->SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                      SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    }
    if (m_pBrowser && m_pBrowser->GetPageWindow()) {
        ::SetWindowPos(m_pBrowser->GetPageWindow(), nullptr, 15, 63, width - kPromptAroundWidth,
                       height - kPromptAroundHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    // Centres the OK button at its present width, 15 pixels above the bottom. At 350 by 200 a
    // button 80 wide gets left 135 and top 163, and ends at 185.
    if (m_btnOK.m_hWnd) {
        const RECT ok = m_btnOK.GetWindowRect();
        const int buttonWidth = ok.right - ok.left;
        m_btnOK.SetWindowPos(nullptr, (width - buttonWidth) / 2, height - 37, buttonWidth, 22,
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
}

LRESULT CDlgWebPrompt::OnNcHitTest(POINT screenPoint)
{
    POINT client = screenPoint;
    ::ScreenToClient(m_hWnd, &client);
    // In client coordinates. Points in this square, and all points of a maximised or minimised
    // window, go to the base class, so such a window offers no sizing borders here.
    const RECT corner = {6, 5, 22, 21};
    if (::PtInRect(&corner, client) || ::IsZoomed(m_hWnd) || ::IsIconic(m_hWnd))
        return CSkinDialog::OnNcHitTest(screenPoint);
    const int fx = ::GetSystemMetrics(SM_CXDLGFRAME), fy = ::GetSystemMetrics(SM_CYDLGFRAME);
    const RECT w = GetWindowRect();
    const LONG L = w.left, T = w.top, R = w.right, B = w.bottom;
    // Screen coordinates, tested in order with the first match winning. The 20-pixel grip at the
    // bottom right overlaps the right and bottom strips, which come earlier and keep their own
    // codes.
    const struct {
        RECT area;
        LRESULT code;
    } edges[] = {
        {{L, T + fy, L + fx, B - fy}, HTLEFT},       {{R - fx, T + fy, R, B - fy}, HTRIGHT},
        {{L + fx, T, R - fx, T + fy}, HTTOP},        {{L + fx, B - fy, R - fx, B}, HTBOTTOM},
        {{L, T, L + fx, T + fy}, HTTOPLEFT},         {{R - fx, T, R, T + fy}, HTTOPRIGHT},
        {{L, B - fy, L + fx, B}, HTBOTTOMLEFT},      {{R - 20, B - 20, R, B}, HTBOTTOMRIGHT},
    };
    for (const auto& edge : edges) {
        if (::PtInRect(&edge.area, screenPoint))
            return edge.code;
    }
    const RECT c = GetClientRect();
    // In client coordinates, and tested after the borders so that the top edge still sizes. With a
    // frame of 3 and a caption height of 23 it covers y from 3 to 45; HTCAPTION lets the user drag
    // the window there.
    const RECT caption = {fx, fy, c.right - fx, fy + ::GetSystemMetrics(SM_CYCAPTION) + 20};
    if (::PtInRect(&caption, client))
        return HTCAPTION;
    return CSkinDialog::OnNcHitTest(screenPoint);
}

void CDlgWebPrompt::OnPaint()
{
    CPaintDC dc(m_hWnd);
    PaintSkin(dc);
}
