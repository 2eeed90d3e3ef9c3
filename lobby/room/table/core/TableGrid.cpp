/*
 * Computes the table grid's geometry and maps points back to tables and seats. Layout derives
 * columns, gap and rows from the client size, then the scroll range; CellRect and CellAt rely on
 * those values, so Layout must run after a change of size, cell size or table count. HitTestSeat
 * goes from the point to a cell, then tests the seats within it in cell coordinates. FocusOnSeat
 * works without the scroll offset and leaves the scrolling to its caller.
 */
#include "room/table/core/TableGrid.h"

#include <algorithm>
#include <climits>

namespace {

// Cells far below the view lie beyond what a window can show anyway.
int ClampToInt(long long value)
{
    // Half the int range leaves room for adding a width or an offset to the result without
    // overflow.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN / 2, INT_MAX / 2));
}

}  // namespace

void stTableScroll::SetPos(int position)
{
    // Without a bar everything fits, so the position must return to 0.
    if (!bShown || position < 0)
        position = 0;
    nPos = position > MaxPos() ? MaxPos() : position;
}

bool stTableScroll::SkinBarWanted() const
{
    return bShown && nMin >= 0 && nMax > 0 && nPage > 0 && nMin < nMax && nPage < nMax - nMin;
}

void stTableGrid::Layout(int clientWidth, int clientHeight)
{
    // The width is a divisor below, so zero or less ends here with no columns.
    if (nCellWidth <= 0) {
        nColumns = 0;
        UpdateScrollRange(clientHeight);
        return;
    }
    const int usable = clientWidth - kScrollBarWidth;
    nColumns = usable > 0 ? usable / nCellWidth : 0;
    if (nColumns <= 0) {
        nColumns = 0;
        UpdateScrollRange(clientHeight);
        return;
    }
    // The leftover width is shared among the gaps, one more than the columns. A client width of
    // 653 leaves 637 usable; cells of 160 give 3 columns, a rest of 157 and gaps of 39.
    nGap = (usable % nCellWidth) / (nColumns + 1);
    // Rounds up so that a partly filled last row counts: 10 tables in 3 columns make 4 rows.
    nRows = (nTableCount + nColumns - 1) / nColumns;
    UpdateScrollRange(clientHeight);
    nScrollOffset = -scroll.nPos;
}

void stTableGrid::UpdateScrollRange(int clientHeight)
{
    // Computed as long long because rows times a large cell height can exceed int.
    const long long overflow = static_cast<long long>(nRows) * (nCellHeight + kRowBand) - clientHeight + 47;
    scroll.nMin = 0;
    if (overflow > kRowBand) {
        scroll.bShown = true;
        // Page and maximum are chosen so that MaxPos comes out at about the overflow. Five rows of
        // 120 + 17 in a height of 568 overflow by 164: page 41, maximum 205, largest position 165.
        scroll.nPage = ClampToInt(static_cast<long long>(overflow * 0.25));
        scroll.nMax = ClampToInt(static_cast<long long>(overflow * 1.25));
    } else {
        scroll.bShown = false;
        scroll.nPage = 0;
        scroll.nMax = 0;
    }
    // The range may have shrunk, so the old position is fitted into it again before the offset is
    // taken from it.
    scroll.SetPos(scroll.nPos);
    nScrollOffset = -scroll.nPos;
}

void stTableGrid::ScrollTo(int position)
{
    scroll.SetPos(position);
    nScrollOffset = -scroll.nPos;
}

stGridRect stTableGrid::CellRect(int index) const
{
    if (nColumns <= 0)
        return {};
    const int row = index / nColumns;
    const int column = index % nColumns;
    // With 3 columns, gap 39 and cells of 160 x 120, index 4 is row 1, column 1: left 39 + 199 =
    // 238, and unscrolled top 137 + 17 = 154.
    const int left = ClampToInt(nGap + static_cast<long long>(column) * (nCellWidth + nGap));
    const int top = ClampToInt(nScrollOffset + static_cast<long long>(row) * (nCellHeight + kRowBand) + kRowBand);
    return {left, top, left + nCellWidth, top + nCellHeight};
}

int stTableGrid::CellAt(int x, int y, int& cellX, int& cellY) const
{
    // These three conditions protect the divisions below.
    if (nColumns <= 0 || nCellWidth <= 0 || nCellHeight + kRowBand <= 0)
        return -1;
    const int across = x - nGap;
    const int down = y - nScrollOffset;
    // Division rounds towards zero, so a point left of the first gap's end would otherwise count
    // as column 0.
    if (across < 0 || down < 0)
        return -1;
    // Reverses CellRect: with its numbers, point (248, 164) gives across 209, so column 1 and
    // cellX 10, and down 164, so row 1 and inRow 27. cellX and cellY are meaningful only when the
    // result is not -1.
    const int column = across / (nCellWidth + nGap);
    cellX = across % (nCellWidth + nGap);
    const int row = down / (nCellHeight + kRowBand);
    const int inRow = down % (nCellHeight + kRowBand);
    if (cellX >= nCellWidth || column >= nColumns || inRow <= kRowBand)
        return -1;
    cellY = inRow - kRowBand;
    const long long index = static_cast<long long>(row) * nColumns + column;
    return index < nTableCount ? static_cast<int>(index) : -1;
}

stGridRect SeatRect(const stSeatLayout& layout, const stSeatPictureSizes& sizes, int seatSize, int32_t user,
                    int32_t loginUser)
{
    int width = seatSize;
    int height = seatSize;
    int left = layout.PosX;
    int top = layout.PosY;
    // Covers both forms of an empty seat: -1 before anyone sat there and 0 after clearing.
    if (user <= 0) {
        width = sizes.emptyWidth;
        height = sizes.emptyHeight;
    } else if (user == loginUser && !layout.SelfImage.empty()) {
        width = sizes.selfWidth;
        height = sizes.selfHeight;
    } else if (!layout.SittingImage.empty()) {
        width = sizes.seatedWidth;
        height = sizes.seatedHeight;
    } else {
        // Without a picture the face square is used, which has its own offset from the seat's
        // place.
        left += layout.SelectPosX;
        top += layout.SelectPosY;
    }
    return {left, top, left + width, top + height};
}

stSeatHit HitTestSeat(const stTableGrid& grid, const CTableSet& tables,
                      const std::vector<stSeatPictureSizes>& pictures, int32_t loginUser, int x, int y)
{
    stSeatHit hit;
    int cellX = 0;
    int cellY = 0;
    const int index = grid.CellAt(x, y, cellX, cellY);
    const CGameTable* table = tables.Find(index);
    if (!table)
        return hit;
    const stHallLayout& layout = tables.Layout();
    // Where seats overlap, the first in seat-map order wins, which within a group of sixteen is
    // the highest position.
    for (int position : SeatMapOrder(layout.SeatCount())) {
        // Positions beyond the picture list get zero sizes. A rectangle of zero size contains no
        // point, so such a seat is hit only through its face square.
        const stSeatPictureSizes sizes =
            position < static_cast<int>(pictures.size()) ? pictures[position] : stSeatPictureSizes();
        const stSeatLayout& seat = layout.seats[position];
        const stGridRect rect = SeatRect(seat, sizes, layout.nSeatSize, table->GetSeatUser(position), loginUser);
        if (!rect.Contains(cellX, cellY))
            continue;
        const stGridRect cell = grid.CellRect(index);
        hit.nTable = index;
        hit.nPosition = position;
        hit.nNumber = seat.nID;
        // Table 2 of a 4-seat layout with nID 3 gives 11.
        hit.nCode = index * layout.SeatCount() + seat.nID;
        // The seat's rectangle is relative to the cell, so the cell's corner moves it into client
        // coordinates.
        hit.rect = rect.Moved(cell.left, cell.top);
        return hit;
    }
    return hit;
}

stSearchFocus FocusOnSeat(const stTableGrid& grid, const stHallLayout& layout, int table, int position,
                          int clientHeight)
{
    stSearchFocus focus;
    // A focus of all zeros is returned when there is no column to divide by or no such seat.
    if (grid.nColumns <= 0 || position < 0 || position >= layout.SeatCount())
        return focus;
    const int row = table / grid.nColumns;
    const int column = table % grid.nColumns;
    const stSeatLayout& seat = layout.seats[position];
    const int rowTop = ClampToInt(static_cast<long long>(row) * (grid.nCellHeight + kRowBand));
    focus.x = grid.nGap + column * (grid.nGap + grid.nCellWidth) + seat.PosX + layout.nSeatSize / 2;
    focus.y = rowTop + kRowBand + seat.PosY + layout.nSeatSize / 2;
    const int cellBottom = rowTop + grid.nCellHeight + kRowBand;
    if (static_cast<long long>(grid.nCellHeight + grid.nGap) * grid.nRows - clientHeight < cellBottom)
        focus.scrollPos = cellBottom - clientHeight;
    else
        focus.scrollPos = rowTop;
    return focus;
}
