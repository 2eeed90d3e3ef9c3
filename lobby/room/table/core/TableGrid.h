// Where the tables of a room go in the table view: a grid of cells that
// fills the view's width (less 16 pixels for the scroll bar), each row with
// a 17-pixel band above its cells, scrolled vertically; which seat a point
// is on; and where the seat search's focus goes. No Win32 here, so it is
// also built natively.
#pragma once

#include <vector>

#include "room/table/core/GameTable.h"
#include "room/table/core/HallLayout.h"

struct stGridRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    stGridRect Moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const stGridRect& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

// The vertical scroll information of the view.
struct stTableScroll
{
    bool bShown = false;  // the overflow is worth a bar
    int nMin = 0;
    int nMax = 0;
    int nPage = 0;
    int nPos = 0;

    // The largest position, as the system's scroll bars allow.
    int MaxPos() const { return nMax - nPage + 1 > 0 ? nMax - nPage + 1 : 0; }
    // Stores the position within 0 .. MaxPos (0 without a bar).
    void SetPos(int position);
    // The skinned bar shows only a range it can draw.
    bool SkinBarWanted() const;
};

// The band above each row of cells.
constexpr int kRowBand = 17;
// Room for the scroll bar at the view's right edge.
constexpr int kScrollBarWidth = 16;

struct stTableGrid
{
    int nCellWidth = 1;
    int nCellHeight = 1;
    int nTableCount = 0;
    int nColumns = 0;
    int nRows = 0;
    int nGap = 8;
    int nScrollOffset = 0;  // 0 or negative
    stTableScroll scroll;

    // Lays the cells out for the client size and updates the scroll range;
    // the offset follows the scroll position.
    void Layout(int clientWidth, int clientHeight);
    void UpdateScrollRange(int clientHeight);
    // Scrolls to the position (kept in range); the offset follows.
    void ScrollTo(int position);
    // The cell of the table in client coordinates.
    stGridRect CellRect(int index) const;
    // The table whose cell holds the point, with the point relative to the
    // cell; -1 in a gap, in a row's band, beyond the last column or table.
    int CellAt(int x, int y, int& cellX, int& cellY) const;
};

// The sizes of a seat position's pictures (0 x 0 when it has none).
struct stSeatPictureSizes
{
    int emptyWidth = 0, emptyHeight = 0;
    int seatedWidth = 0, seatedHeight = 0;
    int selfWidth = 0, selfHeight = 0;
};

// What a seat shows, relative to its cell: the empty-seat picture when
// nobody sits there, the self picture for the logged-in user when the
// layout has one, else the seated picture, else the face square.
stGridRect SeatRect(const stSeatLayout& layout, const stSeatPictureSizes& sizes, int seatSize, int32_t user,
                    int32_t loginUser);

struct stSeatHit
{
    int nTable = -1;
    int nPosition = -1;
    int nNumber = -1;   // the layout's nID
    int nCode = -1;     // table index x seat count + nID; -1 for a miss
    stGridRect rect;    // in client coordinates
};

// The seat under the point (client coordinates); nCode -1 when none.
stSeatHit HitTestSeat(const stTableGrid& grid, const CTableSet& tables,
                      const std::vector<stSeatPictureSizes>& pictures, int32_t loginUser, int x, int y);

// The seat search's focus: its centre in content coordinates (without the
// scroll offset) and the scroll position that brings the table into view.
struct stSearchFocus
{
    int x = 0;
    int y = 0;
    int scrollPos = 0;
};

stSearchFocus FocusOnSeat(const stTableGrid& grid, const stHallLayout& layout, int table, int position,
                          int clientHeight);
