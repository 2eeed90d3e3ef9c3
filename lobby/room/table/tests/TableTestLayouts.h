// Small layouts for the table tests: n seats numbered 0 .. n - 1 in
// document order, with pictures of known sizes.
#pragma once

#include <string>

#include "room/table/core/HallLayout.h"

inline stHallLayout MakeTestLayout(int seatCount, int cellWidth = 160, int cellHeight = 120, int seatSize = 32)
{
    stHallLayout layout;
    layout.nTableWidth = cellWidth;
    layout.nTableHeight = cellHeight;
    layout.nSeatSize = seatSize;
    for (int n = 0; n < seatCount; ++n) {
        stSeatLayout seat;
        seat.nID = n;
        seat.PosX = 10 + 40 * n;
        seat.PosY = 20;
        seat.image = "seat" + std::to_string(n) + ".bmp";
        layout.seats.push_back(seat);
    }
    return layout;
}
