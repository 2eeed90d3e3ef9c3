/*
 * Paints a scroll bar from shared pictures and works it with the mouse on behalf of an owner
 * window. Range, page and position live in m_state; a mouse action changes the position there
 * first and then sends the owner a scroll message, or scrolls a list control directly during a
 * thumb drag. A press sets m_nArea and m_bPressed, which the timer and mouse moves act on and
 * which CellFor turns into the picture cell to paint. LoadSharedBitmaps has to run before the bar
 * can show more than its background colour.
 */
#include "ui/controls/SkinScrollBar.h"

#include <commctrl.h>

#include <algorithm>

#include "DeviceContext.h"
#include "net/util/PictureUtil.h"

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);

// The slice rows (vertical) or columns (horizontal) of the track and thumb
// pictures: caps of 7; the body starts after the near cap and is as long as
// the slice's end less three times the cap; the far cap starts at the
// slice's end.
constexpr int kTrackSliceEnd = 113;
constexpr int kThumbSliceEnd = 53;
// The track's body thus runs from 7 to 7 + 113 - 21 = 99 and its far cap from 113 to 120; the
// thumb's body runs from 7 to 39 and its far cap from 53 to 60.
constexpr int kCap = 7;

// Gives 0 by 0 for a picture that is not loaded; DrawArrows then asks for empty pieces, which
// DrawPiece skips.
SIZE BitmapSize(const CBitmap& bitmap)
{
    BITMAP info = {};
    if (!bitmap.GetSafeHandle() || !bitmap.GetBitmap(&info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

bool IsListControl(HWND window)
{
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    return lstrcmpiA(name, WC_LISTVIEWA) == 0;
}

// Draws a piece of a bitmap, transparent or as a plain copy.
void DrawPiece(HDC target, const RECT& to, const CBitmap& bitmap, const RECT& from, bool transparent)
{
    // Empty pieces come up in normal use: on a bar shorter than two caps the body's end lies
    // before its start.
    if (!bitmap.GetSafeHandle() || to.right <= to.left || to.bottom <= to.top || from.right <= from.left ||
        from.bottom <= from.top)
        return;
    CMemoryDC source(target);
    CSelectObject select(source, bitmap.GetSafeHandle());
    if (transparent) {
        DrawTransparentBitmap(target, to.left, to.top, to.right - to.left, to.bottom - to.top, source, from.left,
                              from.top, from.right - from.left, from.bottom - from.top, kTransparent);
    } else {
        ::SetStretchBltMode(target, COLORONCOLOR);
        ::StretchBlt(target, to.left, to.top, to.right - to.left, to.bottom - to.top, source, from.left, from.top,
                     from.right - from.left, from.bottom - from.top, SRCCOPY);
    }
}

// Three pieces along the bar: a cap, the stretched body, a cap. `along`
// picks rows (vertical) or columns (horizontal) of the source cell at
// (cellX, cellY); bodyEnd is the end of the body in the picture, farCap the
// start of the far cap.
void DrawThreePieces(HDC dc, bool vertical, const RECT& to, const CBitmap& bitmap, int cellX, int cellY,
                     int thickness, int bodyEnd, int farCap, bool transparentBody)
{
    auto piece = [&](int start, int end, int fromStart, int fromEnd, bool transparent) {
        RECT target = vertical ? RECT{to.left, start, to.right, end} : RECT{start, to.top, end, to.bottom};
        RECT source = vertical ? RECT{cellX, cellY + fromStart, cellX + thickness, cellY + fromEnd}
                               : RECT{cellX + fromStart, cellY, cellX + fromEnd, cellY + thickness};
        DrawPiece(dc, target, bitmap, source, transparent);
    };
    const int nearEnd = vertical ? to.top : to.left;
    const int farEnd = vertical ? to.bottom : to.right;
    // On a track from 0 to 100 the near cap takes 0 to 7, the body is stretched over 7 to 93, and
    // the far cap takes 93 to 100.
    piece(nearEnd, nearEnd + kCap, 0, kCap, true);
    piece(nearEnd + kCap, farEnd - kCap, kCap, bodyEnd, transparentBody);
    piece(farEnd - kCap, farEnd, farCap, farCap + kCap, true);
}

}  // namespace

stScrollBarBitmaps& CSkinScrollBar::SharedBitmaps()
{
    static stScrollBarBitmaps bitmaps;
    return bitmaps;
}

void CSkinScrollBar::LoadSharedBitmaps(const std::string& folder)
{
    stScrollBarBitmaps& b = SharedBitmaps();
    const struct
    {
        const char* file;
        CBitmap* bitmap;
    } files[] = {
        {"VertScrollBar.bmp", &b.vertTrack}, {"VertScrollBar2.bmp", &b.vertThumb},
        {"HorzScrollBar.bmp", &b.horzTrack}, {"HorzScrollBar2.bmp", &b.horzThumb},
        {"turn_up.bmp", &b.arrowUp},         {"turn_down.bmp", &b.arrowDown},
        {"turn_left.bmp", &b.arrowLeft},     {"turn_right.bmp", &b.arrowRight},
    };
    for (const auto& f : files) {
        // Pictures already loaded are kept, so a later call only fills gaps, even with another
        // folder. The folder is joined to the name as it is and must end in a separator.
        if (!f.bitmap->GetSafeHandle())
            LoadBitmapFile(folder + f.file, *f.bitmap);
    }
}

// Judges by the window's own scroll data, which is left in info for the caller. With a range of 0
// to 9 and a page of 9 the answer is yes, but no if strictPage is set. Page 0 or a negative
// minimum means no.
bool CSkinScrollBar::OwnerNeedsBar(HWND owner, int bar, bool strictPage, SCROLLINFO& info)
{
    info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!::GetScrollInfo(owner, bar, &info))
        return false;
    const int range = info.nMax - info.nMin;
    const int page = static_cast<int>(info.nPage);
    return info.nMin >= 0 && info.nMax > 0 && page != 0 && info.nMin < info.nMax &&
           (strictPage ? page < range : page <= range);
}

BOOL CSkinScrollBar::Create(DWORD style, const RECT& rect, HWND parent, UINT id)
{
    // Bit 0 of the style, the value of SBS_VERT, picks the direction and is stripped before the
    // window is created. The parent becomes the owner that gets the scroll messages.
    m_bVertical = (style & 1) != 0;
    m_hOwner = parent;
    return CreateEx(0, nullptr, nullptr, style & ~1u, rect, parent, id);
}

// The position is not brought into the new range here; SetPos does the clamping.
void CSkinScrollBar::SetRange(int minimum, int maximum, int page, BOOL repaint)
{
    m_state.nMin = minimum;
    m_state.nMax = maximum;
    m_state.nPage = page;
    if (repaint)
        Repaint();
}

void CSkinScrollBar::GetRange(int& minimum, int& maximum) const
{
    minimum = m_state.nMin;
    maximum = m_state.nMax;
}

int CSkinScrollBar::SetPos(int position, BOOL repaint)
{
    const int old = m_state.nPos;
    // In a range of 0 to 10, 14 becomes 10 and -3 becomes 0. The owner is not told.
    m_state.nPos = position < m_state.nMin ? m_state.nMin : (position > m_state.nMax ? m_state.nMax : position);
    if (repaint)
        Repaint();
    return old;
}

// The full extent, arrows included. Hit test, thumb and drag must all use this same length to
// agree with each other.
int CSkinScrollBar::Length() const
{
    const RECT client = GetClientRect();
    return m_bVertical ? client.bottom - client.top : client.right - client.left;
}

enScrollArea CSkinScrollBar::HitTest(POINT point) const
{
    const RECT client = GetClientRect();
    // The top left and bottom right corners hold the arrows in either direction, so one pair of
    // squares serves both.
    const RECT first = {client.left, client.top, client.left + kScrollArrowSize, client.top + kScrollArrowSize};
    const RECT second = {client.right - kScrollArrowSize, client.bottom - kScrollArrowSize, client.right,
                         client.bottom};
    const int along = m_bVertical ? point.y - client.top : point.x - client.left;
    return ScrollHitArea(m_state, Length(), along, ::PtInRect(&first, point) != 0, ::PtInRect(&second, point) != 0);
}

// An lParam of 0 marks the message as coming from a window's standard scroll bar. The position
// travels in the high word, so only 16 bits of it arrive. The line and page codes have the same
// values for left and right as for up and down.
void CSkinScrollBar::SendScroll(int code, int position)
{
    if (m_hOwner)
        ::SendMessageA(m_hOwner, m_bVertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position), 0);
}

LRESULT CSkinScrollBar::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_RBUTTONUP:
        return 0;  // swallowed: a bar has no menu
    case WM_MOUSELEAVE:
        // Windows reports a leave once per request, so clearing the flag lets the next mouse move
        // ask again.
        m_bTrackingLeave = FALSE;
        m_nArea = SCROLL_AREA_NONE;
        Repaint();
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        if (m_bVertical)
            info->ptMinTrackSize.x = info->ptMaxTrackSize.x = kScrollArrowSize;
        else
            info->ptMinTrackSize.y = info->ptMaxTrackSize.y = kScrollArrowSize;
        return Default();
    }
    default:
        return CWindow::OnMessage(msg, wParam, lParam);
    }
}

// Takes the first step at once; OnTimer then repeats it, every 50 ms for an arrow and every 100 ms
// for the track. The position and the press point are stored because a drag is reckoned from them.
void CSkinScrollBar::OnLButtonDown(UINT, POINT point)
{
    Default();
    m_nDragStartPos = m_state.nPos;
    m_ptPress = point;
    m_nArea = HitTest(point);
    m_bPressed = TRUE;
    switch (m_nArea) {
    case SCROLL_AREA_FIRST_ARROW:
        if (m_state.nPos > m_state.nMin) {
            --m_state.nPos;
            if (m_hOwner) {
                SendScroll(SB_LINEUP);
                SetTimer(SCROLL_REPEAT_TIMER, 50);
            }
        }
        break;
    case SCROLL_AREA_SECOND_ARROW:
        // The arrow stops once the last page is in view: with maximum 99 and page 10 it still
        // steps from 89 to 90, but not further.
        if (m_state.nPos + m_state.nPage <= m_state.nMax) {
            ++m_state.nPos;
            if (m_hOwner) {
                SendScroll(SB_LINEDOWN);
                SetTimer(SCROLL_REPEAT_TIMER, 50);
            }
        }
        break;
    case SCROLL_AREA_THUMB:
        // Capture keeps the moves and the release coming when the cursor leaves the bar during a
        // drag.
        if (::GetCapture() != m_hWnd)
            ::SetCapture(m_hWnd);
        break;
    case SCROLL_AREA_TRACK_BEFORE:
        if (m_state.nPos > m_state.nMin) {
            m_state.nPos = std::max(m_state.nPos - m_state.nPage, m_state.nMin);
            if (m_hOwner) {
                SendScroll(SB_PAGEUP);
                SetTimer(SCROLL_REPEAT_TIMER, 100);
            }
        }
        break;
    case SCROLL_AREA_TRACK_AFTER:
        if (m_state.nPos < m_state.nMax) {
            m_state.nPos = std::min(m_state.nPos + m_state.nPage, m_state.nMax);
            if (m_hOwner) {
                SendScroll(SB_PAGEDOWN);
                SetTimer(SCROLL_REPEAT_TIMER, 100);
            }
        }
        break;
    case SCROLL_AREA_NONE:
        return;
    }
    Repaint();
}

void CSkinScrollBar::OnTimer(UINT_PTR id)
{
    if (id == SCROLL_REPEAT_TIMER) {
        POINT cursor = {};
        ::GetCursorPos(&cursor);
        ::ScreenToClient(m_hWnd, &cursor);
        // The cursor is tested afresh on each tick, so the repeated action follows the mouse and
        // not the place of the press.
        m_nArea = HitTest(cursor);
        const int along = m_bVertical ? cursor.y : cursor.x;
        // Paging stops once the thumb has reached the cursor. It has to be asked after the step,
        // as the offset comes from the new position.
        auto thumbUnderCursor = [&] {
            const int offset = ScrollThumbOffset(m_state, Length());
            const int length = ScrollThumbLength(m_state, Length());
            return along >= offset && along < offset + length;
        };
        switch (m_nArea) {
        case SCROLL_AREA_FIRST_ARROW:
            if (m_state.nPos > m_state.nMin) {
                --m_state.nPos;
                SendScroll(SB_LINEUP);
            }
            // Tested outside the step, so the timer also stops if the position was already at the
            // limit when the tick came.
            if (m_state.nPos <= m_state.nMin)
                KillTimer(SCROLL_REPEAT_TIMER);
            break;
        case SCROLL_AREA_SECOND_ARROW:
            if (m_state.nPos + m_state.nPage <= m_state.nMax) {
                ++m_state.nPos;
                SendScroll(SB_LINEDOWN);
            }
            if (m_state.nPos + m_state.nPage > m_state.nMax)
                KillTimer(SCROLL_REPEAT_TIMER);
            break;
        // Nothing is repeated over the thumb, but the timer runs on, so scrolling resumes if the
        // cursor moves off it.
        case SCROLL_AREA_THUMB:
            break;
        case SCROLL_AREA_TRACK_BEFORE:
            if (m_state.nPos > m_state.nMin) {
                m_state.nPos = std::max(m_state.nPos - m_state.nPage, m_state.nMin);
                SendScroll(SB_PAGEUP);
                if (m_state.nPos <= m_state.nMin || thumbUnderCursor())
                    KillTimer(SCROLL_REPEAT_TIMER);
            }
            break;
        case SCROLL_AREA_TRACK_AFTER:
            if (m_state.nPos < m_state.nMax) {
                m_state.nPos = std::min(m_state.nPos + m_state.nPage, m_state.nMax);
                SendScroll(SB_PAGEDOWN);
                if (m_state.nPos >= m_state.nMax || thumbUnderCursor())
                    KillTimer(SCROLL_REPEAT_TIMER);
            }
            break;
        case SCROLL_AREA_NONE:
            KillTimer(SCROLL_REPEAT_TIMER);
            break;
        }
        if (m_nArea != SCROLL_AREA_THUMB)
            Repaint();
    }
    Default();
}

void CSkinScrollBar::OnLButtonUp(UINT, POINT point)
{
    Default();
    m_bPressed = FALSE;
    m_nArea = HitTest(point);
    // Ends either kind of press: the timer of an arrow or the track, and the capture of a drag.
    // The owner gets SB_ENDSCROLL whatever was pressed.
    KillTimer(SCROLL_REPEAT_TIMER);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    SendScroll(SB_ENDSCROLL);
    Repaint();
}

void CSkinScrollBar::OnMouseMove(UINT, POINT point)
{
    Default();
    if (!m_bTrackingLeave) {
        TRACKMOUSEEVENT track = {};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        m_bTrackingLeave = ::TrackMouseEvent(&track);
    }
    if (!m_bPressed) {
        Repaint();
        return;
    }
    if (m_nArea != SCROLL_AREA_THUMB)
        return;
    // Measured from the press point and not from the last move, so rounding does not add up over a
    // long drag.
    const int moved = m_bVertical ? point.y - m_ptPress.y : point.x - m_ptPress.x;
    int position = 0;
    if (!ScrollDragPosition(m_state, Length(), m_nDragStartPos, moved, position))
        return;
    if (position == m_state.nPos) {
        Repaint();
        return;
    }
    // Has to be taken before nPos is overwritten; a list scrolls by a difference, not to a
    // position.
    const int delta = position - m_state.nPos;
    m_state.nPos = position;
    if (m_hOwner) {
        if (IsListControl(m_hOwner)) {
            if (m_bVertical) {
                int pixels = delta;
                // A report list scrolls vertically in pixels while the bar counts rows: 3 rows of
                // 17 pixels make 51. The rectangle's left field carries LVIR_BOUNDS into the
                // message, and the height of item 0 stands for all rows.
                if ((::GetWindowLongPtrA(m_hOwner, GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT) {
                    RECT row = {LVIR_BOUNDS, 0, 0, 0};
                    ::SendMessageA(m_hOwner, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
                    pixels *= row.bottom - row.top;
                }
                ::SendMessageA(m_hOwner, LVM_SCROLL, 0, pixels);
                ::InvalidateRect(m_hOwner, nullptr, TRUE);
            } else {
                ::SendMessageA(m_hOwner, LVM_SCROLL, delta, 0);
            }
        } else {
            SendScroll(SB_THUMBTRACK, position);
        }
    }
    Repaint();
}

// The bar is composed in memory and copied in one go, so no half-drawn state shows. TRUE tells
// Windows that the background needs no further erasing.
BOOL CSkinScrollBar::OnEraseBkgnd(HDC dc)
{
    const RECT client = GetClientRect();
    CMemoryDC memory(dc);
    CBitmap picture;
    picture.Attach(::CreateCompatibleBitmap(dc, client.right, client.bottom));
    {
        // The inner scope ends select before picture is destroyed, because a bitmap still selected
        // into a device context cannot be deleted.
        CSelectObject select(memory, picture.GetSafeHandle());
        Draw(memory, client);
        ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    }
    return TRUE;
}

void CSkinScrollBar::Draw(HDC dc, const RECT& client)
{
    // The order matters: the track covers the whole client area, also under the arrows, and the
    // thumb goes on top.
    DrawTrack(dc, client);
    DrawArrows(dc, client);
    DrawThumb(dc, client);
}

// Cell 0 is the resting look, 1 the look of the current area, and 2 that area while the button is
// down.
int CSkinScrollBar::CellFor(enScrollArea area) const
{
    if (m_nArea != area)
        return 0;
    return m_bPressed ? 2 : 1;
}

void CSkinScrollBar::DrawTrack(HDC dc, const RECT& client)
{
    CBrush background;
    // The track's caps are drawn transparent, so this colour shows through them, and it fills the
    // bar when the track picture is not loaded.
    background.CreateSolidBrush(m_clrBackground);
    ::FillRect(dc, &client, background);
    const stScrollBarBitmaps& b = SharedBitmaps();
    const CBitmap& track = m_bVertical ? b.vertTrack : b.horzTrack;
    DrawThreePieces(dc, m_bVertical, client, track, 0, 0, kScrollArrowSize, kCap + kTrackSliceEnd - 3 * kCap, kTrackSliceEnd,
                    false);
}

void CSkinScrollBar::DrawArrows(HDC dc, const RECT& client)
{
    const stScrollBarBitmaps& b = SharedBitmaps();
    const CBitmap& first = m_bVertical ? b.arrowUp : b.arrowLeft;
    const CBitmap& second = m_bVertical ? b.arrowDown : b.arrowRight;
    const SIZE size = BitmapSize(first);
    // Three cells side by side (vertical bar) or stacked (horizontal bar).
    const int cellWidth = m_bVertical ? size.cx / 3 : size.cx;
    // The first arrow's size serves for both, so the two pictures must match. On a vertical bar a
    // 54 by 18 picture gives cells of 18 by 18, with the pressed one starting at 36.
    const int cellHeight = m_bVertical ? size.cy : size.cy / 3;
    auto draw = [&](const CBitmap& bitmap, int x, int y, enScrollArea area) {
        const int cell = CellFor(area);
        const int sx = m_bVertical ? cell * cellWidth : 0;
        const int sy = m_bVertical ? 0 : cell * cellHeight;
        DrawPiece(dc, RECT{x, y, x + cellWidth, y + cellHeight}, bitmap,
                  RECT{sx, sy, sx + cellWidth, sy + cellHeight}, true);
    };
    if (m_bVertical) {
        draw(first, client.left, client.top + 1, SCROLL_AREA_FIRST_ARROW);
        draw(second, client.left, client.bottom - cellHeight - 1, SCROLL_AREA_SECOND_ARROW);
    } else {
        draw(first, client.left + 1, client.top, SCROLL_AREA_FIRST_ARROW);
        draw(second, client.right - cellWidth - 1, client.top, SCROLL_AREA_SECOND_ARROW);
    }
}

void CSkinScrollBar::DrawThumb(HDC dc, const RECT& client)
{
    const int length = ScrollThumbLength(m_state, Length());
    if (length == 0)
        return;
    const int offset = ScrollThumbOffset(m_state, Length());
    const int cell = CellFor(SCROLL_AREA_THUMB);
    const stScrollBarBitmaps& b = SharedBitmaps();
    RECT to;
    if (m_bVertical) {
        // Keeps 18 pixels clear at the far end: in a client height of 200 a thumb of 40 starts at
        // 142 at the latest.
        const int top = std::min(offset, static_cast<int>(client.bottom) - length - 18);
        to = RECT{client.left, top, client.left + kScrollArrowSize, top + length};
        DrawThreePieces(dc, true, to, b.vertThumb, cell * kScrollArrowSize, 0, kScrollArrowSize,
                        kCap + kThumbSliceEnd - 3 * kCap, kThumbSliceEnd, true);
    } else {
        const int left = std::min(offset, static_cast<int>(client.right) - length - 18);
        to = RECT{left, client.top, left + length, client.top + kScrollArrowSize};
        // The horizontal picture stacks its cells, while the vertical one has them side by side.
        DrawThreePieces(dc, false, to, b.horzThumb, 0, cell * kScrollArrowSize, kScrollArrowSize,
                        kCap + kThumbSliceEnd - 3 * kCap, kThumbSliceEnd, true);
    }
}
