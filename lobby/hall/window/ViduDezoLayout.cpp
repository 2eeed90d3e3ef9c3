// Where the main window's controls stand for a client size, the game-tree
// pane's hiding, maximising and restoring, and the frame the window draws
// itself without a visible border.
#include <algorithm>
#include <vector>

#include "net/util/WindowUtil.h"
#include "net/wire/CurrentUser.h"

#include "hall/res/HallResource.h"
#include "hall/start/ViduDezoApp.h"
#include "hall/window/ViduDezoDlg.h"
#include "room/window/DlgRoom.h"

namespace {

// The web buttons in row order; the community button only without a region.
constexpr UINT kWebRow[] = {IDC_STORE, IDC_VIP, IDC_RECHARGE, IDC_LSHOW, IDC_COMMUNITY, IDC_SERVICE};

// Page area of the room tab control inside its own client area.
constexpr int kPageLeft = 14, kPageTop = 27, kPageRight = 4, kPageBottom = 4;

// Moves and sizes a child; it paints itself anew at its new place (the
// pixels a move would carry along may be another control's).
void Place(HWND window, const RECT& rect)
{
    // A null window is skipped, so a skin unit without a control, or a pane not yet created, does
    // no harm. Z-order and activation stay as they were.
    if (window)
        ::SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

} // namespace

BOOL CViduDezoDlg::HasUnit(UINT id) const
{
    // FALSE as well while no scene skin is loaded.
    return m_pSceneSkin && m_pSceneSkin->m_mapUnit.count(static_cast<int>(id)) != 0;
}

RECT CViduDezoDlg::UnitRect(UINT id, int width, int height) const
{
    // Needs a loaded scene skin that holds this unit: at() throws for an unknown id.
    const stSkinUnit& unit = m_pSceneSkin->m_mapUnit.at(static_cast<int>(id));
    // The anchors are resolved against the client size first; the unit's move code then shifts
    // that result by the current skin offsets, so a splitter move needs just a new Layout.
    return ApplyMoveCode(ResolveAnchorRect(unit.rc, width, height), unit.nMove, m_nSkinOffsetX, m_nSkinOffsetY);
}

// Walks the scene skin's units and places the control of each. Some units don't stand for a
// placement of their own but give measures to the steps after the loop. Without a scene skin
// nothing moves.
void CViduDezoDlg::Layout(int width, int height)
{
    if (!m_pSceneSkin)
        return;
    for (const auto& [controlId, unit] : m_pSceneSkin->m_mapUnit) {
        const UINT id = static_cast<UINT>(controlId);
        RECT rect = UnitRect(id, width, height);
        switch (id) {
        case IDC_PANE_AREA:
            Place(GetDlgItem(IDC_PANE_AREA), rect);
            LayoutPane(rect);
            break;
        case IDC_AD_PAGE:
            if (m_pAdPage)
                Place(m_pAdPage->m_hWnd, rect);
            break;
        // Gives the web-button row its left and top edge and the width of one button;
        // IDC_USER_INFO gives the right and bottom edge. The two may come in either order, since
        // the row is laid out after the loop.
        case IDC_HALL_HOME:
            m_rcButtonBand.left = rect.left;
            m_rcButtonBand.top = rect.top;
            m_nButtonWidth = rect.right - rect.left;
            break;
        case IDC_USER_INFO:
            m_rcButtonBand.right = rect.right;
            m_rcButtonBand.bottom = rect.bottom;
            break;
        case IDC_ROOM_TAB:
            // The tab control goes directly behind the link in z-order, so it can't cover it. With
            // a right edge of 1000 the link spans 850 to 996.
            if (m_scrollLink.m_hWnd) {
                ::SetWindowPos(m_roomTabs.m_hWnd, m_scrollLink.m_hWnd, 0, 0, 0, 0,
                               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                ::MoveWindow(m_scrollLink.m_hWnd, rect.right - 150, rect.top + 10, 146, 16, TRUE);
            }
            Place(m_roomTabs.m_hWnd, rect);
            m_roomTabs.ShowWindow(SW_SHOW);
            if (HallPageWindow())
                ::InvalidateRect(HallPageWindow(), nullptr, TRUE);
            break;
        case IDC_PANE_TOGGLE: {
            // Centres the toggle in the height less 110 pixels, then moves it down by 80. At
            // height 700 and a unit 50 high: (700 - 50 - 110) / 2 + 80 = 350.
            const int top = (height + rect.top - rect.bottom - 110) / 2 + 80;
            // The bottom is set before the top because the unit's height is still read from the
            // old top.
            rect.bottom = top + (rect.bottom - rect.top);
            rect.top = top;
            Place(GetDlgItem(id), rect);
            break;
        }
        case IDC_HALL_OPTIONS:
            break;  // placed with the pane
        default:
            Place(GetDlgItem(id), rect);
            break;
        }
    }
    LayoutWebButtonRow();
    // Must follow the loop: the pages are measured from the tab control's new client area.
    PlaceRoomPages();
}

void CViduDezoDlg::LayoutPane(const RECT& area)
{
    const int width = area.right - area.left;
    if (width <= 0)
        return;  // the pane is hidden
    // The lowest 36 pixels stay free for the search bar: 32 for the bar itself and 4 of space
    // above it.
    const RECT tabs = {area.left, area.top, area.right, area.bottom - 36};
    Place(m_categoryTabs.m_hWnd, tabs);
    const int tabsWidth = tabs.right - tabs.left, tabsHeight = tabs.bottom - tabs.top;
    // Not offset by the area like its neighbours: this counts from the parent's corner and leaves
    // 27 pixels at the left and 4 at the other sides. Tabs 230 wide give a tree from 27 to 226.
    Place(m_gameTree.m_hWnd, RECT{27, 4, 27 + tabsWidth - 31, 4 + tabsHeight - 8});
    // The panel's strip sits above the pane; unfolded it lies over the tree.
    Place(m_userInfoPanel.m_hWnd,
          RECT{area.left, area.top - 54, area.right, area.top - 54 + m_userInfoPanel.GetPanelHeight()});
    if (m_pSearchBar && m_pSearchBar->m_hWnd)
        Place(m_pSearchBar->m_hWnd, RECT{area.left, area.bottom - 32, area.right, area.bottom});
    // Button() adds an empty entry for an id it doesn't know, so the window handle tells whether
    // the button exists.
    if (CSkinButton& options = Button(IDC_HALL_OPTIONS); options.m_hWnd) {
        const RECT size = options.GetWindowRect();
        const int height = size.bottom - size.top;
        // It lies on the category tabs' lower edge, which take the mouse:
        // above them, the click reaches the button.
        ::SetWindowPos(options.m_hWnd, HWND_TOP, area.left + 3, area.bottom - 40 - height, 0, 0,
                       SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// Uses the band that Layout has just collected. The global function of the same name works out the
// gap, the number shown and the scroll position; this method applies them to the buttons.
void CViduDezoDlg::LayoutWebButtonRow()
{
    std::vector<UINT> row;
    for (UINT id : kWebRow) {
        // Left out of the row altogether, not just hidden, so the buttons after it close up.
        if (id == IDC_COMMUNITY && g_HallRecord.nRegion != 0)
            Button(id).ShowWindow(SW_HIDE);
        else
            row.push_back(id);
    }
    const stWebButtonRow placed = ::LayoutWebButtonRow(m_rcButtonBand.left, m_rcButtonBand.right, m_nButtonWidth,
                                                     static_cast<int>(row.size()), m_nRowScroll);
    // The index that comes back replaces the stored one, so the next layout starts from the
    // position really shown.
    m_nRowScroll = placed.scrollIndex;
    Button(IDC_ROW_NEXT).ShowWindow(placed.showNext ? SW_SHOW : SW_HIDE);
    Button(IDC_ROW_PREVIOUS).ShowWindow(placed.showPrevious ? SW_SHOW : SW_HIDE);
    for (int i = 0; i < static_cast<int>(row.size()); ++i) {
        CSkinButton& button = Button(row[i]);
        // With scroll index 2 and three shown, buttons 2, 3 and 4 take positions 0, 1 and 2; the
        // rest are hidden.
        const int position = i - placed.scrollIndex;
        if (position < 0 || position >= placed.shown) {
            button.ShowWindow(SW_HIDE);
            continue;
        }
        // Band left 300, width 60, gap 10: position 2 starts at 300 + 70 * 2 = 440.
        const int left = m_rcButtonBand.left + (m_nButtonWidth + placed.gap) * position;
        Place(button.m_hWnd, RECT{left, m_rcButtonBand.top, left + m_nButtonWidth, m_rcButtonBand.bottom});
        button.ShowWindow(SW_SHOW);
    }
}

void CViduDezoDlg::PlaceRoomPages()
{
    if (!m_roomTabs.m_hWnd || !HallPageWindow())
        return;
    const RECT tabs = m_roomTabs.GetClientRect();
    // A client area of 800 by 600 gives a page from (14, 27) to (796, 596). The hall page and the
    // rooms share this one rectangle; visibility isn't touched here.
    const RECT page = {tabs.left + kPageLeft, tabs.top + kPageTop, tabs.right - kPageRight, tabs.bottom - kPageBottom};
    Place(HallPageWindow(), page);
    for (const auto& [id, room] : m_rooms)
        Place(room->m_hWnd, page);
}

// Hides or shows the pane through the skin offset: the units that follow the splitter are laid out
// anew, then the pane's own windows are hidden or shown.
void CViduDezoDlg::TogglePane()
{
    m_bPaneHidden = !m_bPaneHidden;
    const RECT client = GetClientRect();
    if (m_bPaneHidden) {
        // Kept so that showing the pane again brings back the width the user had set.
        m_nSavedOffset = m_nSkinOffsetX;
        const RECT splitter = m_splitter.GetWindowRect();
        // Shifts by the pane and the splitter together, 230 + 5 = 235 for example, so the tab area
        // can take the room of both.
        m_nSkinOffsetX = m_nPaneWidth + (splitter.right - splitter.left);
        m_splitter.ShowWindow(SW_HIDE);
        Layout(client.right, client.bottom);
        m_categoryTabs.ShowWindow(SW_HIDE);
        m_userInfoPanel.ShowWindow(SW_HIDE);
        if (m_pSearchBar)
            m_pSearchBar->ShowWindow(SW_HIDE);
    } else {
        m_nSkinOffsetX = m_nSavedOffset;
        Layout(client.right, client.bottom);
        m_splitter.ShowWindow(SW_SHOW);
        m_categoryTabs.ShowWindow(SW_SHOW);
        m_userInfoPanel.ShowWindow(SW_SHOW);
        if (m_pSearchBar)
            m_pSearchBar->ShowWindow(SW_SHOW);
    }
    // The pressed look while the pane is hidden.
    SetUnitState(Button(IDC_PANE_TOGGLE), m_bPaneHidden ? 0 : 1);
    // Showing the pane isn't enough: the options button also needs a login.
    Button(IDC_HALL_OPTIONS).ShowWindow(m_bLoggedIn && !m_bPaneHidden ? SW_SHOW : SW_HIDE);
    Invalidate();
    ::InvalidateRect(HallPageWindow(), nullptr, TRUE);
}

void CViduDezoDlg::OnSplitterMoved(int pixels)
{
    // The offset grows as the pane shrinks, hence the minus: a move of 10 pixels lowers it by 10.
    m_nSkinOffsetX -= pixels;
    const RECT client = GetClientRect();
    Layout(client.right, client.bottom);
    for (HWND window : {m_splitter.m_hWnd, m_roomTabs.m_hWnd, m_gameTree.m_hWnd, Button(IDC_PANE_TOGGLE).m_hWnd,
                        m_hWnd})
        ::InvalidateRect(window, nullptr, TRUE);
}

void CViduDezoDlg::Maximize()
{
    // The two buttons are swapped so that one of them shows at a time; Restore swaps them back.
    Button(IDC_MAXIMIZE).ShowWindow(SW_HIDE);
    Button(IDC_RESTORE).ShowWindow(SW_SHOW);
    ShowWindow(SW_MAXIMIZE);
}

void CViduDezoDlg::Restore()
{
    Button(IDC_MAXIMIZE).ShowWindow(SW_SHOW);
    Button(IDC_RESTORE).ShowWindow(SW_HIDE);
    RestoreWithOwnedWindows(m_hWnd);
}

LRESULT CViduDezoDlg::OnNcHitTest(POINT screenPoint)
{
    // A maximised or minimised window has no edges to drag, so the default answer stands.
    if (::IsZoomed(m_hWnd) || ::IsIconic(m_hWnd))
        return CDialog::OnNcHitTest(screenPoint);
    const RECT window = GetWindowRect();
    // The helper works in window coordinates, so the screen point is first made relative to the
    // window's corner.
    const FrameHit hit =
        MainFrameHitTest(screenPoint.x - window.left, screenPoint.y - window.top, window.right - window.left,
                         window.bottom - window.top, ::GetSystemMetrics(SM_CXDLGFRAME),
                         ::GetSystemMetrics(SM_CYDLGFRAME), ::GetSystemMetrics(SM_CYCAPTION));
    if (hit == FrameHit::Default)
        return CDialog::OnNcHitTest(screenPoint);
    // Returned to Windows as it is, so FrameHit's values must equal the HT codes.
    return static_cast<LRESULT>(hit);
}

LRESULT CViduDezoDlg::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params)
{
    // The base goes first: its result in rgrc[0] is what gets widened below, by the frame's width
    // on each side.
    const LRESULT result = CSkinDialog::OnNcCalcSize(calcValidRects, params);
    // No visible frame: the client area takes the dialog frame's width too.
    ::InflateRect(&params->rgrc[0], ::GetSystemMetrics(SM_CXDLGFRAME), ::GetSystemMetrics(SM_CYDLGFRAME));
    return result;
}

void CViduDezoDlg::OnGetMinMaxInfo(MINMAXINFO* info)
{
    RECT work = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Maximising fills the work area, not the whole screen, so the taskbar stays visible: 1920 by
    // 1040 with a 40-pixel bar at the bottom of a 1920 by 1080 screen.
    info->ptMaxPosition = POINT{work.left, work.top};
    info->ptMaxSize = POINT{work.right - work.left, work.bottom - work.top};
    const stSize least = MainWindowMinimumSize(g_HallRecord.nRegion, ::GetSystemMetrics(SM_CXSCREEN),
                                               ::GetSystemMetrics(SM_CYSCREEN));
    info->ptMinTrackSize = POINT{least.width, least.height};
}
