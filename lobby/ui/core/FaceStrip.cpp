/*
 * Counts the whole square cells in a picture: 100 by 24 gives 4.
 */
#include "ui/core/FaceStrip.h"

int32_t FaceStripCells(int32_t width, int32_t height)
{
    if (height < 1 || height > kMaxFaceCellSide || width < height)
        return 0;
    const int32_t cells = width / height;
    return cells <= kMaxFaceCells ? cells : 0;
}
