// Thumb size and place, hit areas and drag positions of the skinned bar.
#include <gtest/gtest.h>

#include "ui/core/ScrollBarGeometry.h"

namespace {

TEST(ScrollBarGeometry, ThumbLength)
{
    struct Case
    {
        stScrollState state;
        int length;
        int thumb;
    } cases[] = {
        {{0, 100, 101, 0}, 200, 0},    // the page covers the range: no thumb
        {{5, 5, 1, 5}, 200, 0},         // empty range
        {{0, 1000, 10, 0}, 100, 14},    // 0.64 pixels raised to 14
        {{0, 100, 50, 0}, 236, 100},
        {{0, 100, 100, 0}, 136, 100},   // a page equal to the range still has a thumb
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollThumbLength(c.state, c.length), c.thumb);
}

TEST(ScrollBarGeometry, ThumbOffsetStaysInsideTheBar)
{
    EXPECT_EQ(ScrollThumbOffset({0, 100, 10, 0}, 238), 19);
    EXPECT_EQ(ScrollThumbOffset({0, 100, 10, 50}, 238), 50 * 200 / 100 + 19);
    const int thumb = ScrollThumbLength({0, 100, 10, 100}, 238);
    EXPECT_EQ(ScrollThumbOffset({0, 100, 10, 100}, 238), 238 - thumb - 1);
    EXPECT_EQ(ScrollThumbOffset({0, 100, 10, 101}, 238), 0);  // outside the range
    EXPECT_EQ(ScrollThumbOffset({0, 100, 101, 5}, 238), 0);   // no thumb
}

TEST(ScrollBarGeometry, HitAreas)
{
    const stScrollState state = {0, 100, 10, 50};  // bar 238 long: thumb at 119, 20 long
    const int offset = ScrollThumbOffset(state, 238);
    const int thumb = ScrollThumbLength(state, 238);
    ASSERT_EQ(offset, 119);
    ASSERT_EQ(thumb, 20);
    EXPECT_EQ(ScrollHitArea(state, 238, 3, true, false), SCROLL_AREA_FIRST_ARROW);
    EXPECT_EQ(ScrollHitArea(state, 238, 230, false, true), SCROLL_AREA_SECOND_ARROW);
    EXPECT_EQ(ScrollHitArea(state, 238, 120, false, false), SCROLL_AREA_THUMB);
    EXPECT_EQ(ScrollHitArea(state, 238, 16, false, false), SCROLL_AREA_TRACK_BEFORE);
    EXPECT_EQ(ScrollHitArea(state, 238, 139, false, false), SCROLL_AREA_TRACK_AFTER);
    EXPECT_EQ(ScrollHitArea(state, 238, 222, false, false), SCROLL_AREA_NONE);
    // No thumb: between the arrows is nothing.
    EXPECT_EQ(ScrollHitArea({0, 100, 101, 0}, 238, 100, false, false), SCROLL_AREA_NONE);
}

TEST(ScrollBarGeometry, DragClampsToBothEnds)
{
    const stScrollState state = {0, 99, 10, 0};
    int position = -1;
    ASSERT_TRUE(ScrollDragPosition(state, 114, 20, 50, position));
    EXPECT_EQ(position, 50 * 100 / 100 + 20);
    ASSERT_TRUE(ScrollDragPosition(state, 114, 20, -500, position));
    EXPECT_EQ(position, 0);
    ASSERT_TRUE(ScrollDragPosition(state, 114, 20, 500, position));
    EXPECT_EQ(position, 99 - 10 + 1);
    EXPECT_FALSE(ScrollDragPosition(state, 14, 0, 5, position));  // no room to drag in
}

}  // namespace
