/*
 * Computes each border piece's box as x, y, width and height, taking right and bottom as exclusive
 * limits. Edges get whatever length the corners leave. Nothing is clamped: a rectangle smaller
 * than its corners gives edges a negative length.
 */
#include "hall/web/WebFrameLayout.h"

std::array<stFrameBox, FRAME_PIECE_COUNT> LayOutWebFrame(int L, int T, int R, int B,
                                                         const std::array<stFrameSize, FRAME_PIECE_COUNT>& size)
{
    std::array<stFrameBox, FRAME_PIECE_COUNT> box{};
    const stFrameSize &topLeft = size[FRAME_TOP_LEFT], &topRight = size[FRAME_TOP_RIGHT];
    const stFrameSize &bottomLeft = size[FRAME_BOTTOM_LEFT], &bottomRight = size[FRAME_BOTTOM_RIGHT];
    box[FRAME_TOP_LEFT] = {L, T, topLeft.width, topLeft.height};
    box[FRAME_TOP_RIGHT] = {R - topRight.width, T, topRight.width, topRight.height};
    box[FRAME_BOTTOM_LEFT] = {L, B - bottomLeft.height, bottomLeft.width, bottomLeft.height};
    box[FRAME_BOTTOM_RIGHT] = {R - bottomRight.width, B - bottomRight.height, bottomRight.width,
                               bottomRight.height};
    // With L 0, R 100 and top corners 10 and 15 wide, the edge starts at 10 and is 100 - 10 - 15 -
    // 0 = 75 wide.
    box[FRAME_TOP_MID] = {L + topLeft.width, T, R - topLeft.width - topRight.width - L,
                          size[FRAME_TOP_MID].height};
    box[FRAME_BOTTOM_MID] = {L + topLeft.width, B - size[FRAME_BOTTOM_MID].height,
                             R - L - topLeft.width - topRight.width, size[FRAME_BOTTOM_MID].height};
    box[FRAME_MID_LEFT] = {L, T + topLeft.height, size[FRAME_MID_LEFT].width,
                           B - T - topLeft.height - bottomLeft.height};
    // With T 0, B 80 and right corners 8 and 12 high, the edge starts at 8 and is 60 high.
    box[FRAME_MID_RIGHT] = {R - size[FRAME_MID_RIGHT].width, T + topRight.height, size[FRAME_MID_RIGHT].width,
                            B - T - topRight.height - bottomRight.height};
    return box;
}
