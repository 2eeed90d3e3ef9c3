/*
 * Lets the user pick one image of an image list from a grid that opens as a modal pop-up. Init
 * computes the whole geometry and must run before DoModal, which creates the window, disables the
 * owner and spins its own message loop until End or a loss of activation stops it. Mouse and
 * keyboard share m_nCurrent, the picture in question, and m_nHotPart, the area that keys act on.
 * When not all pictures fit, m_nFirst and m_nLast mark the visible ones, and paging shifts both by
 * one row. The image list is used again at each paint, so it must outlive the pop-up.
 */
#include "ui/dialogs/PicPopup.h"

#include <commctrl.h>

#include <algorithm>

#include "AfterQueuedInput.h"
#include "DeviceContext.h"
#include "net/util/UserMessage.h"

namespace {

constexpr int kMaxGridWidth = 370;
constexpr int kBarHeight = 20;

int Height(const RECT& r)
{
    return r.bottom - r.top;
}

}  // namespace

CPicPopup::CPicPopup()
{
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    m_font.CreateFontIndirect(&metrics.lfMessageFont);
}

void CPicPopup::SetColors(COLORREF outline, COLORREF currentFrame, COLORREF arrow, COLORREF)
{
    m_clrOutline = outline;
    m_clrCurrentFrame = currentFrame;
    m_clrBackground = 0xFFFFFF;
    // The background is white, so an arrow colour with all three channels above 240 would hardly
    // show and black takes its place: (250, 250, 250) turns black, while (250, 250, 240) is kept.
    m_clrArrow = (GetRValue(arrow) > 240 && GetGValue(arrow) > 240 && GetBValue(arrow) > 240) ? 0 : arrow;
}

BOOL CPicPopup::Init(int x, int y, HIMAGELIST images, const std::vector<std::string>& tips, HWND owner)
{
    m_hImages = images;
    m_hOwner = owner;
    m_ptPosition = POINT{x, y};
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(images, &width, &height);
    // Images are drawn centred in their cells, so the 12 extra pixels leave 6 on each side.
    m_nCellWidth = width + 12;
    m_nCellHeight = height + 12;
    m_nCount = ImageList_GetImageCount(images);
    // Images 24 pixels wide make cells of 36, and 370 / 36 gives 10 columns. An image wider than
    // the limit still gets one column.
    m_nColumns = std::max(1, kMaxGridWidth / m_nCellWidth);
    // Rounds up: 25 pictures in 10 columns need 24 / 10 + 1 = 3 rows.
    const int needed = m_nCount > 0 ? (m_nCount - 1) / m_nColumns + 1 : 1;
    // The grid grows no taller than three quarters of its width. With 10 columns of 36 by 36 that
    // is 270 / 36 = 7 rows, so 70 pictures fit and a 71st turns paging on.
    m_nRows = std::min((m_nCellWidth * m_nColumns * 3 / 4) / m_nCellHeight, needed);
    m_bPaging = m_nRows * m_nColumns < m_nCount;

    const int gridWidth = m_nColumns * m_nCellWidth;
    const int barHeight = m_bPaging ? kBarHeight : 0;
    // Without paging both bars have no width and no height, so the grid moves up and no point can
    // hit them.
    m_rcTopBar = RECT{m_nMargin, m_nMargin, m_nMargin + (m_bPaging ? gridWidth : 0), m_nMargin + barHeight};
    m_rcGrid = RECT{0, m_rcTopBar.bottom, gridWidth, m_rcTopBar.bottom + m_nRows * m_nCellHeight};
    m_rcBottomBar = RECT{m_nMargin, m_rcGrid.bottom, m_nMargin + (m_bPaging ? gridWidth : 0), m_rcGrid.bottom + barHeight};
    m_rcMoreRow = RECT{m_nMargin, m_rcBottomBar.bottom, m_nMargin + gridWidth, m_rcBottomBar.bottom};
    m_nFirst = 0;
    // Inclusive. Without pictures it is -1, which leaves the loops over the visible range empty.
    m_nLast = std::min(m_nRows * m_nColumns - 1, m_nCount - 1);
    m_arrTips = tips;
    // Init may run more than once, so the earlier brush is released before a new one is created.
    m_brBackground.DeleteObject();
    m_brBackground.CreateSolidBrush(m_clrBackground);

    // The window's screen rectangle, kept on the screen.
    const int windowWidth = gridWidth + 2 * m_nMargin;
    const int windowHeight = barHeight + Height(m_rcGrid) + barHeight + 2 * m_nMargin;
    RECT r = {x, y, x + windowWidth, y + windowHeight};
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    if (r.right > screenWidth)
        ::OffsetRect(&r, screenWidth - r.right, 0);
    // At the bottom the pop-up flips above the point instead of sliding: y = 1000 with a height of
    // 300 gives 700 to 1000. At the right edge it is shifted only by the part that sticks out.
    if (r.bottom > screenHeight)
        ::OffsetRect(&r, 0, -windowHeight);
    // Comes after the shift to the left, so a pop-up wider than the screen shows its left part.
    if (r.left < 0)
        ::OffsetRect(&r, -r.left, 0);
    m_rcWindow = r;
    return TRUE;
}

// Client rectangle of a picture on the current page. Paging moves m_nFirst by whole rows, so it
// stays a multiple of m_nColumns and the row difference is exact: with 10 columns and m_nFirst 10,
// picture 23 lies in the second visible row, fourth column.
RECT CPicPopup::CellRect(int index) const
{
    const int row = index / m_nColumns;
    const int column = index % m_nColumns;
    const int left = column * m_nCellWidth + m_nMargin;
    const int top = 2 * m_nMargin + Height(m_rcTopBar) + (row - m_nFirst / m_nColumns) * m_nCellHeight;
    return RECT{left, top, left + m_nCellWidth, top + m_nCellHeight};
}

void CPicPopup::Place()
{
    SetWindowPos(nullptr, m_rcWindow.left, m_rcWindow.top, m_rcWindow.right - m_rcWindow.left, Height(m_rcWindow),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPicPopup::RebuildTips()
{
    if (!m_toolTips.m_hWnd)
        return;
    // Deletes the first tool until none is left, as the others move up after each deletion.
    // Leaving when the enumeration fails keeps this from looping for ever.
    while (m_toolTips.SendMessage(TTM_GETTOOLCOUNT) > 0) {
        TTTOOLINFOA info = {};
        info.cbSize = TTTOOLINFOA_V1_SIZE;
        if (!m_toolTips.SendMessage(TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&info)))
            break;
        m_toolTips.SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    }
    // Only visible pictures get a tip, so each paging step has to rebuild them. After the last
    // page step m_nLast may exceed the picture count, hence the second bound.
    for (int i = m_nFirst; i <= m_nLast && i < m_nCount; ++i) {
        if (i < static_cast<int>(m_arrTips.size()))
            m_toolTips.AddRectTool(m_hWnd, static_cast<UINT>(i + 1), CellRect(i), m_arrTips[i]);
    }
}

INT_PTR CPicPopup::DoModal()
{
    // As a framework dialog: what a handler's wait held goes first.
    if (!LetHeldInputThrough())
        return 0;
    const CModalLoopScope modalLoop;
    // A provisional size for the creation; Place then applies the rectangle that Init worked out.
    const RECT start = {m_ptPosition.x, m_ptPosition.y, m_ptPosition.x + 100, m_ptPosition.y + 100};
    if (!CreateEx(WS_EX_TOOLWINDOW, nullptr, nullptr, WS_POPUP | WS_VISIBLE, start, m_hOwner, 0))
        return 0;
    Place();
    m_toolTips.Create(m_hWnd);
    RebuildTips();
    // An owner that was already disabled, for instance by another modal window, must stay so
    // afterwards, so its state is remembered.
    const bool ownerWasEnabled = m_hOwner && ::IsWindowEnabled(m_hOwner);
    if (ownerWasEnabled)
        ::EnableWindow(m_hOwner, FALSE);
    ::EnableWindow(m_hWnd, TRUE);
    ::SetActiveWindow(m_hWnd);
    ::SetCapture(m_hWnd);

    const INT_PTR result = RunModalLoop();
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
    // Enabled before the pop-up is destroyed, because Windows does not activate a disabled window
    // and would turn to another one.
    if (ownerWasEnabled)
        ::EnableWindow(m_hOwner, TRUE);
    // If the user has gone to another window meanwhile, the pop-up is no longer active and the
    // activation is left where it is.
    if (::GetActiveWindow() == m_hWnd && m_hOwner)
        ::SetActiveWindow(m_hOwner);
    m_toolTips.DestroyWindow();
    DestroyWindow();
    return result;
}

// Pumps messages for the whole thread until m_bRunning is cleared, and returns m_nResult, or -1
// when GetMessage fails. A WM_QUIT is posted again so that the outer loop sees it as well.
int CPicPopup::RunModalLoop()
{
    m_bRunning = true;
    m_nResult = 0;
    MSG msg;
    while (m_bRunning) {
        const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got == -1)
            return -1;
        if (got == 0) {
            // The program is quitting while the pop-up runs.
            SkinMessageBox("CPicPopup Quit", "提示", m_hWnd, MB_OK, 0);
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // The tool tips see the mouse messages before they are dispatched to the pop-up.
        if (m_toolTips.m_hWnd && msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
            m_toolTips.SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
        // The capture brings in clicks outside the window, which OnLButtonUp turns into a cancel,
        // so it is taken back whenever it was lost. A sent message handled inside GetMessage may
        // already have ended the pop-up, hence the test of m_bRunning.
        if (m_bRunning && ::GetCapture() != m_hWnd && ::IsWindowVisible(m_hWnd))
            ::SetCapture(m_hWnd);
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return static_cast<int>(m_nResult);
}

// Only marks the end: the loop stops after the current message, and DoModal then destroys the
// window.
void CPicPopup::End(INT_PTR result)
{
    ::ReleaseCapture();
    m_nResult = result;
    m_bRunning = false;
}

// m_nCurrent is -1 while the mouse is over a cell without a picture, so choosing there counts as
// cancelling.
void CPicPopup::ChooseCurrent()
{
    End(m_nCurrent >= 0 && m_nCurrent < m_nCount ? PIC_POPUP_CHOSEN : PIC_POPUP_CANCELLED);
}

void CPicPopup::KeepCurrentVisible()
{
    const int high = std::min(m_nLast, m_nCount - 1);
    // std::clamp needs a lower bound that is not above the upper one, which the inner max ensures.
    // After paging from 0..69 to 10..79 of 71 pictures, a current picture 5 becomes 10.
    m_nCurrent = std::clamp(m_nCurrent, m_nFirst, std::max(m_nFirst, high));
}

void CPicPopup::PageUp()
{
    if (!m_bPaging || m_nFirst <= 0)
        return;
    // Scrolls by one row, not by a screenful. The tips are rebuilt at once because each picture
    // now lies in another cell.
    m_nFirst -= m_nColumns;
    m_nLast -= m_nColumns;
    RebuildTips();
    // At the top the upper bar has nothing left to scroll, so the keys go back to the grid.
    if (m_nFirst == 0)
        m_nHotPart = HOT_GRID;
    KeepCurrentVisible();
    Invalidate(FALSE);
}

void CPicPopup::PageDown()
{
    if (!m_bPaging || m_nLast >= m_nCount - 1)
        return;
    // m_nLast moves a full row even when the last row is short: 71 pictures end with 10..79, which
    // is why users of the range also check m_nCount.
    m_nFirst += m_nColumns;
    m_nLast += m_nColumns;
    RebuildTips();
    if (m_nLast >= m_nCount - 1)
        m_nHotPart = HOT_GRID;
    KeepCurrentVisible();
    Invalidate(FALSE);
}

LRESULT CPicPopup::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ACTIVATE:
        // Switching to another window cancels the pop-up. Once the loop has ended, the
        // deactivation that comes with closing must not overwrite the result.
        if (LOWORD(wParam) == WA_INACTIVE && m_bRunning) {
            m_nResult = 0;
            m_bRunning = false;
        }
        return Default();
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        return reinterpret_cast<LRESULT>(m_brBackground.GetSafeHandle());
    case WM_PALETTECHANGED:
        // wParam names the window that changed the palette; reacting to its own change could set
        // off repaints without end.
        if (reinterpret_cast<HWND>(wParam) != m_hWnd)
            Invalidate(FALSE);
        return 0;
    case WM_QUERYNEWPALETTE:
        Invalidate(FALSE);
        return TRUE;
    default:
        return CWindow::OnMessage(msg, wParam, lParam);
    }
}

void CPicPopup::OnKillFocus(HWND)
{
    ::ReleaseCapture();
    Default();
}

void CPicPopup::OnPaint()
{
    CPaintDC paint(m_hWnd);
    const RECT client = GetClientRect();
    // Everything is drawn into a bitmap and copied in one go, so the steps in between never
    // flicker on the screen.
    CMemoryDC memory(paint);
    CBitmap picture;
    picture.Attach(::CreateCompatibleBitmap(paint, client.right, client.bottom));
    CSelectObject selectBitmap(memory, picture.GetSafeHandle());
    CBrush background;
    background.CreateSolidBrush(m_clrBackground);
    ::FillRect(memory, &client, background);

    CBrush outline;
    outline.CreateSolidBrush(m_clrOutline);
    int imageWidth = 0;
    int imageHeight = 0;
    ImageList_GetIconSize(m_hImages, &imageWidth, &imageHeight);
    for (int i = m_nFirst; i <= m_nLast && i < m_nCount; ++i) {
        const RECT cell = CellRect(i);
        // Starts one pixel further left and up so that neighbours share a line: a cell from 40 to
        // 76 is framed on pixels 39 to 75, and the next frame begins at 75.
        const RECT frame = {cell.left - 1, cell.top - 1, cell.right, cell.bottom};
        ::FrameRect(memory, &frame, outline);
        ImageList_Draw(m_hImages, i, memory, cell.left + (m_nCellWidth - imageWidth) / 2,
                       cell.top + (m_nCellHeight - imageHeight) / 2, ILD_TRANSPARENT);
    }
    // With -1 or a picture outside the visible range no frame is drawn. The frame is inset by one
    // pixel and so lies inside the outline.
    if (m_nCurrent >= m_nFirst && m_nCurrent <= m_nLast && m_nCurrent < m_nCount && m_nCurrent >= 0) {
        RECT current = CellRect(m_nCurrent);
        ::InflateRect(&current, -1, -1);
        CBrush frame;
        frame.CreateSolidBrush(m_clrCurrentFrame);
        ::FrameRect(memory, &current, frame);
    }
    if (m_bPaging) {
        CBrush arrow;
        arrow.CreateSolidBrush(m_clrArrow);
        CPen arrowPen;
        arrowPen.CreatePen(PS_SOLID, 1, m_clrArrow);
        CSelectObject selectBrush(memory, arrow.GetSafeHandle());
        CSelectObject selectPen(memory, arrowPen.GetSafeHandle());
        RECT top = m_rcTopBar;
        ::InflateRect(&top, -1, -1);
        ::FillRect(memory, &top, background);
        if (m_nHotPart == HOT_TOP_BAR)
            ::FrameRect(memory, &top, outline);
        const int m = (m_rcTopBar.left + m_rcTopBar.right) / 2;
        const int t = m_rcTopBar.top;
        const POINT up[] = {{m - 6, t + 12}, {m + 2, t + 12}, {m - 2, t + 6}};
        ::Polygon(memory, up, 3);
        // The lower bar mirrors the upper one: a downward arrow, framed when hot.
        RECT bottom = m_rcBottomBar;
        ::InflateRect(&bottom, -1, -1);
        ::FillRect(memory, &bottom, background);
        if (m_nHotPart == HOT_BOTTOM_BAR)
            ::FrameRect(memory, &bottom, outline);
        const int mb = (m_rcBottomBar.left + m_rcBottomBar.right) / 2;
        const int tb = m_rcBottomBar.top;
        const POINT down[] = {{mb - 4, tb + 7}, {mb + 4, tb + 7}, {mb, tb + 13}};
        ::Polygon(memory, down, 3);
    }
    // A one-pixel border in the outline colour.
    ::FrameRect(memory, &client, outline);
    ::BitBlt(paint, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
}

void CPicPopup::OnMouseMove(UINT, POINT point)
{
    if (::PtInRect(&m_rcGrid, point)) {
        m_nHotPart = HOT_GRID;
        const int row = (point.y - Height(m_rcTopBar) - m_nMargin) / m_nCellHeight;
        const int column = (point.x - m_nMargin) / m_nCellWidth;
        // Row and column count from the visible page: with 10 columns and m_nFirst 10, row 1 and
        // column 3 give picture 23. Positions behind the last picture become -1, meaning none.
        int index = m_nFirst + row * m_nColumns + column;
        if (index > m_nCount - 1)
            index = -1;
        if (index != m_nCurrent && m_nCurrent <= m_nLast) {
            m_nCurrent = index;
            Invalidate(FALSE);
        }
    } else if (m_bPaging && ::PtInRect(&m_rcTopBar, point)) {
        // A bar turns hot only while there are more rows in its direction.
        if (m_nFirst > 0)
            m_nHotPart = HOT_TOP_BAR;
        Invalidate(FALSE);
    } else if (m_bPaging && ::PtInRect(&m_rcBottomBar, point)) {
        if (m_nLast < m_nCount - 1)
            m_nHotPart = HOT_BOTTOM_BAR;
        Invalidate(FALSE);
    }
}

// Acts on the release of the button. In the grid it takes m_nCurrent as the last mouse move left
// it, not the point itself; a release outside the grid and the bars cancels.
void CPicPopup::OnLButtonUp(UINT, POINT point)
{
    if (::PtInRect(&m_rcGrid, point))
        ChooseCurrent();
    else if (m_bPaging && ::PtInRect(&m_rcTopBar, point))
        PageUp();
    else if (m_bPaging && ::PtInRect(&m_rcBottomBar, point))
        PageDown();
    else
        End(PIC_POPUP_CANCELLED);
}

// Escape cancels from anywhere; other keys depend on the hot part. Up and Down move through the
// grid, the bars and an empty row that joins the bottom to the top, while Enter and Space choose a
// picture or scroll, according to the part.
void CPicPopup::OnKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_ESCAPE) {
        End(PIC_POPUP_CANCELLED);
        return;
    }
    const bool activate = key == VK_RETURN || key == VK_SPACE;
    switch (m_nHotPart) {
    case HOT_GRID:
        if (activate) {
            ChooseCurrent();
            return;
        }
        if (key == VK_LEFT) {
            m_nCurrent = std::max(0, m_nCurrent - 1);
            // Stepping left out of the page lands in the row just above, which one PageUp brings
            // in: from 10 with m_nFirst 10 to 9, shown with m_nFirst 0.
            if (m_nCurrent < m_nFirst)
                PageUp();
        } else if (key == VK_RIGHT) {
            m_nCurrent = std::min(m_nCount - 1, m_nCurrent + 1);
            if (m_nCurrent > m_nLast)
                PageDown();
        } else if (key == VK_UP) {
            // From the first row Up leaves the grid, and the current picture stays as it was.
            if (m_nCurrent - m_nColumns < 0) {
                m_nHotPart = HOT_EMPTY_ROW;
            } else {
                m_nCurrent -= m_nColumns;
                if (m_nCurrent < m_nFirst)
                    PageUp();
            }
        } else if (key == VK_DOWN) {
            // Integer division finds the first picture of the last row: 25 pictures in 10 columns
            // give 24 / 10 * 10 = 20.
            const int lastRowStart = (m_nCount - 1) / m_nColumns * m_nColumns;
            if (m_nCurrent >= lastRowStart) {
                // Past the last row of pictures: the empty row becomes hot and
                // the current picture stays where it is.
                m_nHotPart = HOT_EMPTY_ROW;
            } else {
                // A short last row may have nothing straight below, so the step stops at the last
                // picture: from 18 of 25 to 24, not 28.
                m_nCurrent = std::min(m_nCurrent + m_nColumns, m_nCount - 1);
                if (m_nCurrent > m_nLast)
                    PageDown();
            }
        }
        break;
    case HOT_TOP_BAR:
        if (activate)
            PageUp();
        else if (key == VK_UP)
            m_nHotPart = HOT_EMPTY_ROW;
        else if (key == VK_DOWN)
            m_nHotPart = HOT_GRID;
        break;
    case HOT_BOTTOM_BAR:
        if (activate)
            PageDown();
        else if (key == VK_UP)
            m_nHotPart = HOT_GRID;
        else if (key == VK_DOWN)
            m_nHotPart = HOT_EMPTY_ROW;
        break;
    case HOT_EMPTY_ROW:
        // Nothing can be chosen in the empty row, so the pop-up stays open.
        if (activate)
            return;
        if (key == VK_UP) {
            const int lastRowStart = (m_nCount - 1) / m_nColumns * m_nColumns;
            // The lower bar is entered only while rows remain below: with 71 pictures in 10
            // columns, m_nLast 69 leads to the bar, and 79 leads straight to the grid.
            m_nHotPart = m_bPaging && m_nLast <= lastRowStart ? HOT_BOTTOM_BAR : HOT_GRID;
        } else if (key == VK_DOWN) {
            m_nHotPart = m_bPaging && m_nFirst > 0 ? HOT_TOP_BAR : HOT_GRID;
        }
        break;
    }
    Invalidate(FALSE);
}
