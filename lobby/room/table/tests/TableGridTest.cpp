// The grid of table cells: columns, gaps, rows, the scroll range, the
// seat under a point and the search focus.
#include <gtest/gtest.h>

#include "TableTestLayouts.h"
#include "room/table/core/TableGrid.h"

namespace {

stTableGrid GridOf(const stHallLayout& layout, int tables, int width, int height)
{
    stTableGrid grid;
    grid.nCellWidth = layout.nTableWidth;
    grid.nCellHeight = layout.nTableHeight;
    grid.nTableCount = tables;
    grid.Layout(width, height);
    return grid;
}

TEST(TableGrid, ColumnsGapAndRows)
{
    struct Case
    {
        int cellWidth, tables, width;
        int columns, gap, rows;
    } cases[] = {
        {160, 5, 16 + 2 * 160 + 30, 2, 10, 3},  // 5 tables in 2 columns: 3 rows
        {160, 12, 653, 3, 39, 4},
        {160, 12, 16 + 159, 0, 8, 0},  // narrower than one cell: nothing
        {0, 12, 653, 0, 8, 0},         // no cell width
    };
    for (const Case& c : cases) {
        stHallLayout layout = MakeTestLayout(4, c.cellWidth);
        stTableGrid grid = GridOf(layout, c.tables, c.width, 568);
        EXPECT_EQ(c.columns, grid.nColumns) << c.width;
        EXPECT_EQ(c.gap, grid.nGap) << c.width;
        EXPECT_EQ(c.rows, grid.nRows) << c.width;
    }
}

TEST(TableGrid, CellsSitBelowTheirRowBand)
{
    stTableGrid grid = GridOf(MakeTestLayout(4), 5, 16 + 2 * 160 + 30, 400);
    EXPECT_EQ((stGridRect{10, 17, 170, 137}), grid.CellRect(0));
    EXPECT_EQ((stGridRect{180, 17 + 137, 340, 137 + 137}), grid.CellRect(3));
}

TEST(TableGrid, ScrollBarOnlyAboveSeventeenPixelsOfOverflow)
{
    // Three rows of 137 pixels: 411 + 47 - height of overflow.
    struct Case
    {
        int height;
        bool shown;
        int page, max;
    } cases[] = {
        {411 + 47 - 17, false, 0, 0},
        {411 + 47 - 18, true, 4, 22},
        {411 + 47 - 100, true, 25, 125},
        {900, false, 0, 0},
    };
    for (const Case& c : cases) {
        stTableGrid grid = GridOf(MakeTestLayout(4), 5, 16 + 2 * 160 + 30, c.height);
        EXPECT_EQ(c.shown, grid.scroll.bShown) << c.height;
        EXPECT_EQ(c.page, grid.scroll.nPage) << c.height;
        EXPECT_EQ(c.max, grid.scroll.nMax) << c.height;
        EXPECT_EQ(c.shown, grid.scroll.SkinBarWanted()) << c.height;
    }
}

TEST(TableGrid, ScrollingMovesTheCellsAndStaysInRange)
{
    stTableGrid grid = GridOf(MakeTestLayout(4), 5, 16 + 2 * 160 + 30, 358);  // overflow 100
    grid.ScrollTo(30);
    EXPECT_EQ(-30, grid.nScrollOffset);
    EXPECT_EQ(17 - 30, grid.CellRect(0).top);
    grid.ScrollTo(1000);
    EXPECT_EQ(101, grid.scroll.nPos);  // max - page + 1
    grid.ScrollTo(-5);
    EXPECT_EQ(0, grid.scroll.nPos);
    grid.ScrollTo(60);
    grid.Layout(16 + 2 * 160 + 30, 2000);  // all rows fit: back to the top
    EXPECT_EQ(0, grid.nScrollOffset);
}

TEST(TableGrid, PointsOnCells)
{
    stTableGrid grid = GridOf(MakeTestLayout(4), 5, 16 + 2 * 160 + 30, 400);
    struct Case
    {
        int x, y;
        int table, cellX, cellY;
    } cases[] = {
        {10, 18, 0, 0, 1},      {169, 136, 0, 159, 119}, {9, 50, -1, 0, 0},   // gap left of a cell
        {170, 50, -1, 0, 0},    // gap between cells
        {10, 17, -1, 0, 0},     // first pixel of the cell: band
        {10, 5, -1, 0, 0},      {185, 137 + 20, 3, 5, 3}, {345, 50, -1, 0, 0},  // beyond the last column
        {185, 2 * 137 + 20, -1, 0, 0},  // beyond the last table
    };
    for (const Case& c : cases) {
        int cellX = 0, cellY = 0;
        EXPECT_EQ(c.table, grid.CellAt(c.x, c.y, cellX, cellY)) << c.x << "," << c.y;
        if (c.table >= 0) {
            EXPECT_EQ(c.cellX, cellX) << c.x << "," << c.y;
            EXPECT_EQ(c.cellY, cellY) << c.x << "," << c.y;
        }
    }
}

TEST(TableGrid, NoColumnsNothingIsHit)
{
    stHallLayout layout = MakeTestLayout(4, 0);
    CTableSet tables(layout);
    tables.SetTableCount(4);
    stTableGrid grid = GridOf(layout, 4, 653, 400);
    EXPECT_EQ(-1, HitTestSeat(grid, tables, {}, 1, 20, 40).nCode);
}

TEST(SeatRect, ShowsWhatTheSeatShows)
{
    stSeatLayout seat;
    seat.PosX = 10;
    seat.PosY = 20;
    seat.SelectPosX = 3;
    seat.SelectPosY = 4;
    stSeatPictureSizes sizes{30, 31, 40, 41, 50, 51};
    EXPECT_EQ((stGridRect{10, 20, 40, 51}), SeatRect(seat, sizes, 32, 0, 7));
    EXPECT_EQ((stGridRect{13, 24, 45, 56}), SeatRect(seat, sizes, 32, 7, 7));  // no pictures: the face
    seat.SittingImage = "s.bmp";
    EXPECT_EQ((stGridRect{10, 20, 50, 61}), SeatRect(seat, sizes, 32, 7, 7));
    seat.SelfImage = "m.bmp";
    EXPECT_EQ((stGridRect{10, 20, 60, 71}), SeatRect(seat, sizes, 32, 7, 7));
    EXPECT_EQ((stGridRect{10, 20, 50, 61}), SeatRect(seat, sizes, 32, 8, 7));
}

TEST(HitTestSeat, GivesTableSeatNumberCodeAndRectangle)
{
    stHallLayout layout = MakeTestLayout(4);
    CTableSet tables(layout);
    tables.SetTableCount(5);
    stTableGrid grid = GridOf(layout, 5, 16 + 2 * 160 + 30, 400);
    std::vector<stSeatPictureSizes> pictures(4, stSeatPictureSizes{30, 30, 0, 0, 0, 0});
    // Table 3 is the second cell of the second row; seat 2 at (90, 20).
    const stSeatHit hit = HitTestSeat(grid, tables, pictures, 1, 180 + 95, 137 + 17 + 25);
    EXPECT_EQ(3, hit.nTable);
    EXPECT_EQ(2, hit.nNumber);
    EXPECT_EQ(3 * 4 + 2, hit.nCode);
    EXPECT_EQ((stGridRect{270, 174, 300, 204}), hit.rect);
    EXPECT_EQ(-1, HitTestSeat(grid, tables, pictures, 1, 180 + 5, 137 + 17 + 25).nCode);  // beside the seats
    // A seated user without a seated picture: the face square.
    tables.SetSeatUser(3, 2, 1002, 0, "b", 0, 0, false);
    const stSeatHit face = HitTestSeat(grid, tables, pictures, 1, 180 + 121, 137 + 17 + 25);
    EXPECT_EQ(3 * 4 + 2, face.nCode);
    EXPECT_EQ((stGridRect{270, 174, 302, 206}), face.rect);
}

TEST(FocusOnSeat, CentreAndScrollPosition)
{
    stHallLayout layout = MakeTestLayout(4);
    stTableGrid grid = GridOf(layout, 12, 16 + 2 * 160 + 30, 300);
    const stSearchFocus focus = FocusOnSeat(grid, layout, 5, 1, 300);
    // Row 2, column 1; seat 1 at (50, 20), seat size 32.
    EXPECT_EQ(10 + 170 + 50 + 16, focus.x);
    EXPECT_EQ(2 * 137 + 17 + 20 + 16, focus.y);
    EXPECT_EQ(2 * 137, focus.scrollPos);  // the row's top
}

}  // namespace
