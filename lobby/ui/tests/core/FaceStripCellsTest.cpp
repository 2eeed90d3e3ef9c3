/*
 * Pins how many square cells a strip holds: its width over its height, rounded down, so 90 by 20
 * gives 4, and 0 when a limit is passed or a size cannot hold a cell.
 */
#include <gtest/gtest.h>

#include "ui/core/FaceStrip.h"

TEST(FaceStrip, CellsOfAStripWithinItsBounds)
{
    const struct Case
    {
        int32_t width, height, cells;
    } cases[] = {
        {80, 20, 4},
        {90, 20, 4},  // the rest of a cell is left out
        {20, 20, 1},
        {4 * kMaxFaceCellSide, kMaxFaceCellSide, 4},
        {kMaxFaceCells * 16, 16, kMaxFaceCells},
        // No face strip.
        {4 * (kMaxFaceCellSide + 1), kMaxFaceCellSide + 1, 0},
        {(kMaxFaceCells + 1) * 16, 16, 0},
        {19, 20, 0},
        {80, 0, 0},
        {0, 0, 0},
        {80, -20, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cells, FaceStripCells(c.width, c.height)) << c.width << " x " << c.height;
}
