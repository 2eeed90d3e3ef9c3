// The framed web page's border: corners at their size, edges stretched.
#include <gtest/gtest.h>

#include "hall/web/WebFrameLayout.h"

// Runs the web frame's layout on made-up picture sizes and compares the resulting boxes with
// worked positions. The first test gives each piece its own size, so a swapped index or axis
// shows; the second gives no sizes, so only the stretched lengths remain.
TEST(WebFrameLayout, PlacesCornersAndStretchesEdges)
{
    std::array<stFrameSize, FRAME_PIECE_COUNT> sizes{};
    sizes[FRAME_TOP_LEFT] = {6, 5};
    sizes[FRAME_TOP_MID] = {3, 7};
    sizes[FRAME_TOP_RIGHT] = {8, 4};
    sizes[FRAME_BOTTOM_LEFT] = {5, 6};
    sizes[FRAME_BOTTOM_MID] = {3, 2};
    sizes[FRAME_BOTTOM_RIGHT] = {7, 3};
    sizes[FRAME_MID_LEFT] = {4, 3};
    sizes[FRAME_MID_RIGHT] = {2, 3};
    sizes[FRAME_MID] = {3, 3};
    // The numbers are left, top, right and bottom, so the frame is 200 by 100. The bottom right
    // corner, 7 by 3, therefore starts at 210 - 7 = 203 and 120 - 3 = 117.
    const auto box = LayOutWebFrame(10, 20, 210, 120, sizes);
    const struct {
        enFramePiece piece;
        stFrameBox expected;
    } cases[] = {
        {FRAME_TOP_LEFT, {10, 20, 6, 5}},
        {FRAME_TOP_RIGHT, {202, 20, 8, 4}},
        {FRAME_BOTTOM_LEFT, {10, 114, 5, 6}},
        {FRAME_BOTTOM_RIGHT, {203, 117, 7, 3}},
        {FRAME_TOP_MID, {16, 20, 200 - 6 - 8, 7}},
        // The bottom edge lies between the top corners' widths too.
        {FRAME_BOTTOM_MID, {16, 118, 200 - 6 - 8, 2}},
        {FRAME_MID_LEFT, {10, 25, 4, 100 - 5 - 6}},
        {FRAME_MID_RIGHT, {208, 24, 2, 100 - 4 - 3}},
        {FRAME_MID, {0, 0, 0, 0}},
    };
    for (const auto& each : cases) {
        const stFrameBox& got = box[each.piece];
        EXPECT_EQ(each.expected, got) << "piece " << each.piece << ": " << got.x << "," << got.y << " " << got.width
                                      << "x" << got.height;
    }
}

TEST(WebFrameLayout, MissingPicturesLeaveEmptyPieces)
{
    // All sizes are zero here: edges keep their stretched length but have no thickness.
    const auto box = LayOutWebFrame(0, 0, 100, 50, {});
    EXPECT_EQ((stFrameBox{0, 0, 100, 0}), box[FRAME_TOP_MID]);
    EXPECT_EQ((stFrameBox{0, 0, 0, 50}), box[FRAME_MID_LEFT]);
    EXPECT_EQ((stFrameBox{100, 50, 0, 0}), box[FRAME_BOTTOM_RIGHT]);
}
