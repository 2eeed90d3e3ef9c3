// A point of the widgets: x across, y down, in render-surface pixels.
#pragma once

#include <cstdint>

struct QPoint
{
    int32_t x;
    int32_t y;
};
