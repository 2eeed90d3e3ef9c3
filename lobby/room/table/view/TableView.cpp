/*
 * Draws the grid of tables and turns mouse input into seat requests. The room's data goes into
 * m_tables, Relayout turns the client size and table count into m_grid, and painting, hit testing
 * and the scroll bar read from those two. Mouse handlers find the seat under the point, store it
 * through SetHighlight and repaint; a press and release on the same seat ends in RequestSit. Two
 * timers drive the rest: one ends the highlight once the cursor is outside, the other shrinks the
 * search focus. Create must run before anything can show, since it makes the scroll bar, cursor
 * and number font.
 */
#include "room/table/view/TableView.h"

#include <windowsx.h>

#include <cstring>

#include "net/util/PictureUtil.h"
#include "net/wire/CurrentUser.h"
#include "room/table/core/SeatTexts.h"
#include "ui/controls/SkinMenu.h"
#include "ui/skin/SkinDialog.h"

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kScrollBarBackground = RGB(73, 102, 146);
// Scroll steps in pixels.
constexpr int kLineStep = 30;
constexpr int kPageStep = 40;
// The search focus grows its inset by this much each tick.
constexpr int kFocusShrink = 30;

// Draws the whole bitmap at (x, y) in its own size, magenta left out.
void DrawPicture(HDC dc, HDC source, const CBitmap& bitmap, int x, int y)
{
    // A bitmap reported without a size draws nothing, so callers need not check for one before
    // calling.
    const SIZE size = PictureSize(bitmap);
    if (size.cx <= 0 || size.cy <= 0)
        return;
    HGDIOBJ old = ::SelectObject(source, bitmap.GetSafeHandle());
    DrawTransparentBitmap(dc, x, y, size.cx, size.cy, source, 0, 0, size.cx, size.cy, kMagenta);
    ::SelectObject(source, old);
}

RECT ToRect(const stGridRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// The hand cursor of the old help program, as the view has always shown
// it; the system's hand where that program has none.
HCURSOR LoadHandCursor()
{
    char windows[MAX_PATH] = {};
    HCURSOR hand = nullptr;
    if (::GetWindowsDirectoryA(windows, MAX_PATH)) {
        const std::string path = std::string(windows) + "\\winhlp32.exe";
        // Mapped as a data file, the module gives its resources without running any of its code.
        // The cursor is copied before FreeLibrary, so the handle that is returned does not depend
        // on the module.
        if (HMODULE module = ::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
            if (HCURSOR found = static_cast<HCURSOR>(::LoadImageA(module, MAKEINTRESOURCEA(106), IMAGE_CURSOR, 0, 0,
                                                                  LR_DEFAULTSIZE)))
                hand = ::CopyIcon(found);
            ::FreeLibrary(module);
        }
    }
    // The shared system cursor is copied as well. The result is therefore a handle of the caller's
    // own in both cases, and the destructor can destroy it without asking where it came from.
    if (!hand)
        hand = ::CopyIcon(::LoadCursor(nullptr, IDC_HAND));
    return hand;
}

}  // namespace

CTableView::CTableView()
    : m_clrFrameLight(::GetSysColor(COLOR_BTNFACE)), m_clrFrameDark(::GetSysColor(COLOR_3DDKSHADOW))
{
    // Manual reset and not signalled at first: once set, it stays set until it is reset
    // explicitly.
    m_hDownloadEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

CTableView::~CTableView()
{
    // The window goes first, while the members its message handlers use are still alive.
    if (m_hWnd)
        DestroyWindow();
    if (m_hHandCursor)
        ::DestroyIcon(m_hHandCursor);  // a copy made by CopyIcon
    if (m_hDownloadEvent)
        ::CloseHandle(m_hDownloadEvent);
    if (m_hUpgradeProcess)
        ::CloseHandle(m_hUpgradeProcess);
}

BOOL CTableView::Create(HWND parent)
{
    // The 10 by 10 size is a placeholder; OnSize lays the grid out again when the window gets its
    // real size.
    if (!CreateEx(0, nullptr, "CZViduDezoWnd", WS_CHILD, RECT{0, 0, 10, 10}, parent, kControlId))
        return FALSE;
    OnCreate();
    return TRUE;
}

void CTableView::OnCreate()
{
    // OnPaint copies its canvas over the whole client area. Without this style the copy would also
    // cover the scroll bar child.
    ModifyStyle(0, WS_CLIPCHILDREN);
    m_scrollBar.Create(WS_CHILD | WS_VISIBLE | 1, RECT{0, 0, 16, 10}, m_hWnd, kScrollBarId);
    m_scrollBar.SetBkColor(kScrollBarBackground);
    if (!m_hHandCursor)
        m_hHandCursor = LoadHandCursor();
    LOGFONTA font = {};
    // A positive height asks for a cell height of 15 pixels; a negative one would mean the
    // character height.
    font.lfHeight = 15;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(font.lfFaceName, "verdana");
    m_numberFont.CreateFontIndirect(&font);
    SyncScrollBar();
}

// ---- the model ------------------------------------------------------------

void CTableView::ClearTables()
{
    SetTableCount(0);
    SyncScrollBar();
}

void CTableView::SetTableCount(int count)
{
    m_tables.SetTableCount(count);
    // Hit codes taken from the old set of tables mean nothing in the new one. With the hover
    // forgotten too, the next mouse move over a seat highlights it afresh.
    m_nHitCode = -1;
    m_nLastHover = -1;
    Relayout();
}

void CTableView::SetSeatUser(int table, int seat, int32_t user, int32_t face, const std::string& name,
                             int32_t ready, int32_t playing, BOOL update)
{
    m_tables.SetSeatUser(table, seat, user, face, name, ready, playing, update != FALSE);
}

void CTableView::ClearSeat(int table, int seat) { m_tables.ClearSeat(table, seat); }

void CTableView::SetTableStatus(int table, int32_t userState) { m_tables.SetTableStatus(table, userState); }

int32_t CTableView::LoginUserId() const { return g_CurrentUser.nUserId; }

// ---- layout and scrolling -------------------------------------------------

void CTableView::Relayout()
{
    m_grid.nCellWidth = m_layout.nTableWidth;
    m_grid.nCellHeight = m_layout.nTableHeight;
    m_grid.nTableCount = m_tables.TableCount();
    // The table count may be set before the window exists; the grid is then laid out for an empty
    // area and again on the first OnSize.
    const RECT client = m_hWnd ? GetClientRect() : RECT{};
    m_grid.Layout(client.right, client.bottom);
    SyncScrollBar();
}

void CTableView::OnSize(UINT, int, int) { Relayout(); }

void CTableView::SyncScrollBar()
{
    // Relayout can get here before OnCreate has made the bar.
    if (!m_scrollBar.m_hWnd)
        return;
    const stTableScroll& scroll = m_grid.scroll;
    if (!scroll.SkinBarWanted()) {
        m_scrollBar.Show(FALSE);
        return;
    }
    const RECT client = GetClientRect();
    // Range and position are set without redrawing; the Invalidate at the end paints the bar once
    // with all the new values.
    m_scrollBar.SetRange(scroll.nMin, scroll.nMax, scroll.nPage, FALSE);
    m_scrollBar.SetPos(scroll.nPos, FALSE);
    m_scrollBar.SetWindowPos(nullptr, client.right - kScrollBarWidth, 0, kScrollBarWidth, client.bottom,
                             SWP_NOZORDER | SWP_NOACTIVATE);
    m_scrollBar.Show(TRUE);
    m_scrollBar.Invalidate(TRUE);
}

void CTableView::ScrollTo(int position)
{
    m_grid.ScrollTo(position);
    // The bar takes its position from m_grid.scroll, not from the position asked for, so the thumb
    // shows what the grid holds.
    SyncScrollBar();
    Invalidate(FALSE);
}

void CTableView::OnVScroll(int code, int position)
{
    // Line and page codes step from the current position: at 100, a line down asks for 130 and a
    // page down for 140. Thumb codes carry their own position, capped at nMax. Other codes, such
    // as the end of a scroll, return without a repaint.
    int target = m_grid.scroll.nPos;
    switch (code) {
    case SB_LINEUP: target -= kLineStep; break;
    case SB_LINEDOWN: target += kLineStep; break;
    case SB_PAGEUP: target -= kPageStep; break;
    case SB_PAGEDOWN: target += kPageStep; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: target = position < m_grid.scroll.nMax ? position : m_grid.scroll.nMax; break;
    default: return;
    }
    ScrollTo(target);
}

void CTableView::OnMouseWheel(int delta)
{
    // Each wheel message moves one line step, however large its delta: 120 and 240 both scroll up
    // by 30 pixels. Line codes ignore the position, hence the 0.
    OnVScroll(delta <= 0 ? SB_LINEDOWN : SB_LINEUP, 0);
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    // Scrolling moves the seats under a cursor that has not moved itself, so a mouse move is
    // played through to update the highlight.
    OnMouseMove(0, cursor);
}

LRESULT CTableView::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*)
{
    return 0;  // no non-client area: the skinned bar stands in for the system's
}

// ---- painting -------------------------------------------------------------

BOOL CTableView::OnEraseBkgnd(HDC) { return TRUE; }

void CTableView::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    const RECT client = GetClientRect();
    HDC memory = ::CreateCompatibleDC(dc);
    // The bitmap is made from the window's DC because a new memory DC holds a monochrome one and
    // would give a canvas without colours. The size is kept at 1 or more, as a client area can be
    // empty.
    HBITMAP canvas = ::CreateCompatibleBitmap(dc, client.right > 0 ? client.right : 1,
                                              client.bottom > 0 ? client.bottom : 1);
    HGDIOBJ old = ::SelectObject(memory, canvas);
    Draw(memory, client);
    ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(canvas);
    ::DeleteDC(memory);
    ::EndPaint(m_hWnd, &paint);
}

void CTableView::Draw(HDC dc, const RECT& client)
{
    // One memory DC serves every picture. Whoever selects a bitmap into it puts the old one back,
    // which leaves it free for the next.
    HDC source = ::CreateCompatibleDC(dc);
    const SIZE tile = PictureSize(m_pattern);
    if (tile.cx > 0 && tile.cy > 0) {
        HGDIOBJ old = ::SelectObject(source, m_pattern.GetSafeHandle());
        TileBitmap(dc, 0, 0, client.right, client.bottom, source, 0, 0, tile.cx, tile.cy, SRCCOPY);
        ::SelectObject(source, old);
    } else {
        ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }

    if (m_grid.nColumns > 0) {
        for (int row = 0; row < m_grid.nRows; ++row) {
            // The first cell stands for its whole row: rows above the client area are skipped, and
            // the first row below it ends the loop.
            const stGridRect first = m_grid.CellRect(row * m_grid.nColumns);
            if (first.top >= client.bottom)
                break;
            if (first.bottom < 0)
                continue;
            for (int column = 0; column < m_grid.nColumns; ++column) {
                const int index = row * m_grid.nColumns + column;
                // The last row need not be full. With 10 tables in 4 columns, the third row also
                // asks for indexes 10 and 11, which have no table.
                if (const CGameTable* table = m_tables.Find(index)) {
                    const stGridRect cell = m_grid.CellRect(index);
                    DrawTable(dc, source, *table, cell.left, cell.top);
                }
            }
        }
    }

    if (m_nHitCode >= 0 && m_bPressed) {
        // Grown by one pixel, the frame runs round the seat and not over it: for a seat from x 10
        // up to 50, the upright lines stand at 9 and 50.
        RECT frame = ToRect(m_hitRect);
        ::InflateRect(&frame, 1, 1);
        // Dark on the left and top, light on the right and bottom makes the seat look pressed in.
        // LineTo leaves out its end point, so the last line aims one pixel past the corner to
        // paint it.
        HPEN dark = ::CreatePen(PS_SOLID, 1, m_clrFrameDark);
        HPEN light = ::CreatePen(PS_SOLID, 1, m_clrFrameLight);
        HGDIOBJ old = ::SelectObject(dc, dark);
        ::MoveToEx(dc, frame.left, frame.bottom - 1, nullptr);
        ::LineTo(dc, frame.left, frame.top);
        ::LineTo(dc, frame.right - 1, frame.top);
        ::SelectObject(dc, light);
        ::LineTo(dc, frame.right - 1, frame.bottom - 1);
        ::LineTo(dc, frame.left - 1, frame.bottom - 1);
        ::SelectObject(dc, old);
        ::DeleteObject(dark);
        ::DeleteObject(light);
    }
    DrawFocus(dc, client);
    ::DeleteDC(source);
}

void CTableView::DrawTable(HDC dc, HDC source, const CGameTable& table, int x, int y)
{
    // A state outside 0 to 2 is drawn with picture 0, which keeps the index inside the three
    // pictures.
    const int state = table.nState >= 0 && table.nState <= 2 ? table.nState : 0;
    const CBitmap& picture = m_tablePictures[state];
    const int tableX = x + m_layout.nTableLeft;
    const int tableY = y + m_layout.nTableTop;
    DrawPicture(dc, source, picture, tableX, tableY);

    if (table.bLocked) {
        const SIZE tableSize = PictureSize(picture);
        const SIZE lockSize = PictureSize(m_lock);
        // Half the difference in size centres the lock: a 40 pixel lock on a 120 pixel table
        // starts 40 pixels in.
        DrawPicture(dc, source, m_lock, tableX + (tableSize.cx - lockSize.cx) / 2,
                    tableY + (tableSize.cy - lockSize.cy) / 2);
    }

    const int plateX = x + m_layout.nNumX;
    const int plateY = y + m_layout.nNumY;
    DrawPicture(dc, source, m_plate, plateX, plateY);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = ::SelectObject(dc, m_numberFont.GetSafeHandle());
    // Indexes count from 0 and the plates from 1. The number is drawn twice, grey first and then
    // white one pixel up and left, so the grey remains as a shadow.
    const std::string number = std::to_string(table.nIndex + 1);
    RECT plate = {plateX, plateY, plateX + m_nPlateWidth, plateY + m_nPlateHeight};
    ::SetTextColor(dc, RGB(85, 85, 85));
    ::DrawTextA(dc, number.c_str(), -1, &plate, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::OffsetRect(&plate, -1, -1);
    ::SetTextColor(dc, RGB(255, 255, 255));
    ::DrawTextA(dc, number.c_str(), -1, &plate, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    if (table.nChipValue > 0 && table.HasUsers()) {
        const std::string chips = ChipText(m_layout.strChipName, table.nChipValue);
        // The chip text starts 5 pixels right of the plate and ends at the cell's edge; a longer
        // text is cut with an ellipsis.
        RECT area = {plateX + m_nPlateWidth + 5, plateY, x + m_layout.nTableWidth, plateY + m_nPlateHeight};
        ::DrawTextA(dc, chips.c_str(), -1, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    ::SetTextColor(dc, m_clrName);
    // DrawSeat relies on the font, text colour and transparent background set here. Positions
    // without an entry in the table's seats are skipped.
    for (int position : SeatMapOrder(m_layout.SeatCount())) {
        auto seat = table.seats.find(position);
        if (seat != table.seats.end())
            DrawSeat(dc, source, seat->second, x, y);
    }
    ::SelectObject(dc, oldFont);
    ::SetBkMode(dc, oldMode);
}

void CTableView::DrawSeat(HDC dc, HDC source, const CTableSeat& seat, int x, int y)
{
    if (seat.nPosition < 0 || seat.nPosition >= m_layout.SeatCount())
        return;
    const stSeatLayout& layout = m_layout.seats[seat.nPosition];
    const int sx = x + layout.PosX;
    const int sy = y + layout.PosY;
    // The pictures can be fewer than the layout's seats when loading stopped half way, so the
    // index is checked against both.
    const stSeatPictures* pictures =
        seat.nPosition < static_cast<int>(m_seatPictures.size()) ? m_seatPictures[seat.nPosition].get() : nullptr;
    if (pictures) {
        // The first case that fits wins: empty seat, the player's own seat if the layout names a
        // picture for it, the seated picture, and last the occupant's face from the room's image
        // list. Without a SelfImage the player is drawn like anyone else.
        if (!seat.IsTaken()) {
            DrawPicture(dc, source, pictures->empty, sx, sy);
        } else if (seat.nUser == LoginUserId() && !layout.SelfImage.empty()) {
            DrawPicture(dc, source, pictures->self, sx, sy);
        } else if (!layout.SittingImage.empty()) {
            DrawPicture(dc, source, pictures->seated, sx, sy);
        } else if (HIMAGELIST faces = m_pRoom ? m_pRoom->GetFaceImageList() : nullptr) {
            ImageList_Draw(faces, seat.nFace, dc, sx + layout.SelectPosX, sy + layout.SelectPosY, ILD_NORMAL);
        }
    }
    if (seat.nReady && !layout.HideHand)
        DrawPicture(dc, source, m_readyMark, sx + layout.HandX, sy + layout.HandY);
    if (!seat.strName.empty()) {
        const std::string name = ShortenName(seat.strName, kSeatNameBytes);
        RECT area = {sx + layout.TextLeft, sy + layout.TextTop, sx + layout.TextRight, sy + layout.TextBottom};
        ::DrawTextA(dc, name.c_str(), -1, &area, DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL);
    }
}

void CTableView::DrawFocus(HDC dc, const RECT& client)
{
    if (m_nFocusStep <= 0)
        return;
    // The square loses as much width as the step has grown: a table 200 wide at step 30 gives a
    // side of 170. Step 0 means that no focus is shown.
    const int side = m_layout.nTableWidth - m_nFocusStep;
    // The centre is kept without the scroll offset, so the square stays with its table while the
    // grid scrolls.
    const int centreY = m_nFocusY + m_grid.nScrollOffset;
    RECT square = {m_nFocusX - side / 2, centreY - side / 2, m_nFocusX - side / 2 + side,
                   centreY - side / 2 + side};
    if (square.bottom < client.top)
        return;
    HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    ::FrameRect(dc, &square, white);
}

void CTableView::Repaint()
{
    // UpdateWindow paints at once and does not wait for the message queue to run empty.
    Invalidate(FALSE);
    UpdateWindow();
}

// ---- mouse ----------------------------------------------------------------

stSeatHit CTableView::HitTest(POINT point) const
{
    return HitTestSeat(m_grid, m_tables, m_seatSizes, LoginUserId(), point.x, point.y);
}

void CTableView::SetHighlight(int code, const stGridRect& rect, bool pressed, bool occupied)
{
    // The state is stored even when the repaint below is skipped, so the next paint shows it.
    m_nHitCode = code;
    m_hitRect = rect;
    m_bPressed = pressed;
    m_bOccupied = occupied;
    // While the scroll bar holds the keyboard, its drag is not disturbed.
    HWND focus = ::GetFocus();
    if (focus && focus != m_hWnd && ::IsChild(m_hWnd, focus))
        return;
    Repaint();
}

void CTableView::OnMouseMove(UINT, POINT point)
{
    const stSeatHit hit = HitTest(point);
    // Moves within the same seat stop here, which avoids a full repaint for each mouse message.
    if (hit.nCode == m_nLastHover)
        return;
    m_nLastHover = hit.nCode;
    const CGameTable* table = m_tables.Find(hit.nTable);
    SetHighlight(hit.nCode, hit.rect, false, table && table->GetSeatUser(hit.nPosition) > 0);
    SetTimer(kHoverTimer, kHoverPeriod);
}

void CTableView::OnTimer(UINT_PTR id)
{
    if (id == kHoverTimer) {
        POINT cursor = {};
        ::GetCursorPos(&cursor);
        ::ScreenToClient(m_hWnd, &cursor);
        const RECT client = GetClientRect();
        // A cursor that leaves the window sends it no further mouse moves, so the timer looks for
        // itself. Clearing m_nLastHover lets a return to the same seat highlight it again.
        if (!::PtInRect(&client, cursor)) {
            m_nLastHover = -1;
            SetHighlight(-1, stGridRect(), false, false);
            KillTimer(kHoverTimer);
        }
    } else if (id == kFocusTimer) {
        m_nFocusStep += kFocusShrink;
        // With a table 200 wide and a seat size of 50, the steps 30, 60, 90 and 120 are drawn and
        // 150 ends the run. The repaint after the reset to 0 removes the last square.
        if (m_nFocusStep >= m_layout.nTableWidth - m_layout.nSeatSize) {
            KillTimer(kFocusTimer);
            m_nFocusStep = 0;
        }
        Repaint();
    }
}

void CTableView::OnLButtonDown(UINT, POINT point)
{
    ::SetFocus(m_hWnd);
    const stSeatHit hit = HitTest(point);
    if (hit.nCode < 0)
        return;
    const CGameTable* table = m_tables.Find(hit.nTable);
    const bool occupied = table && table->GetSeatUser(hit.nPosition) > 0;
    // The pressed frame appears just on seats where someone sits; a press on a free seat is
    // remembered without it.
    SetHighlight(hit.nCode, hit.rect, occupied, occupied);
    m_nPressedCode = hit.nCode;
}

void CTableView::OnLButtonUp(UINT, POINT point)
{
    ::SetFocus(m_hWnd);
    const DWORD now = m_pTickCount();
    // The unsigned difference stays right when the tick count wraps round. A refused release does
    // not restart the interval: after one at 0, a release at 600 is dropped and one at 1100
    // counts. The flag lets the first release through whatever the clock says.
    if (m_bReleasedBefore && now - m_dwLastRelease < kClickInterval)
        return;
    m_bReleasedBefore = true;
    m_dwLastRelease = now;
    const stSeatHit hit = HitTest(point);
    if (hit.nCode < 0)
        return;
    SetHighlight(hit.nCode, hit.rect, false, m_bOccupied);
    // Dragging from one seat to another asks for nothing. The request takes the seat's wire
    // number, not its position.
    if (hit.nCode == m_nPressedCode)
        RequestSit(hit.nTable, hit.nNumber, std::string());
}

BOOL CTableView::OnSetCursor(HWND window, UINT hitTest, UINT message)
{
    // The scroll bar child's messages also pass through here and go on to the base class. TRUE
    // ends the handling, so the cursor set here is not replaced.
    if (window == m_hWnd && hitTest == HTCLIENT) {
        POINT cursor = {};
        ::GetCursorPos(&cursor);
        ::ScreenToClient(m_hWnd, &cursor);
        ::SetCursor(HitTest(cursor).nCode >= 0 && m_hHandCursor ? m_hHandCursor : ::LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    }
    return CWindow::OnSetCursor(window, hitTest, message);
}

LRESULT CTableView::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_RBUTTONUP:
        // The macros keep the sign of the coordinates, which LOWORD and HIWORD would lose.
        OnRButtonUp(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        // Windows sends the measuring and drawing of owner-drawn menu items to the menu's owner
        // window. What CSkinMenu does not take goes to the base class.
        if (CSkinMenu::HandleMenuMessage(msg, lParam))
            return TRUE;
        break;
    default:
        break;
    }
    return CWindow::OnMessage(msg, wParam, lParam);
}
