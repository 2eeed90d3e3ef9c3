/*
 * Computes the main window's layout, hit-test and notice choices from the numbers passed in, with
 * no window handle and nothing kept between calls. Callers pass current sizes and flags and apply
 * the result themselves, so each function can be called alone and in any order.
 */
#include "hall/window/MainWindowRules.h"

#include <algorithm>

namespace {

constexpr int kIconLeft = 6, kIconTop = 5, kIconRight = 22, kIconBottom = 21;
constexpr int kSizeGripSquare = 20;

bool Inside(int x, int y, int left, int top, int right, int bottom)
{
    return x >= left && x < right && y >= top && y < bottom;
}

} // namespace

stWebButtonRow LayoutWebButtonRow(int left, int right, int buttonWidth, int count, int scrollIndex)
{
    stWebButtonRow row;
    if (count <= 0)
        return row;
    row.shown = buttonWidth > 0 ? (right - left) / buttonWidth : 1;
    row.shown = std::clamp(row.shown, 1, count);
    // With a band from 0 to 500, buttons of 120, six buttons and scroll index 3, four fit, the gap
    // is (500 - 480) / 4 = 5, and since 3 + 4 >= 6 the index drops to 2 with only "<<" shown.
    row.gap = (right - buttonWidth * row.shown - left) / row.shown;
    row.scrollIndex = std::max(scrollIndex, 0);
    if (row.scrollIndex + row.shown >= count) {
        row.scrollIndex = count - row.shown;
        row.showNext = false;
    } else {
        row.showNext = true;
    }
    row.showPrevious = row.scrollIndex > 0;
    return row;
}

FrameHit MainFrameHitTest(int x, int y, int width, int height, int frameX, int frameY, int captionHeight)
{
    if (Inside(x, y, kIconLeft, kIconTop, kIconRight, kIconBottom))
        return FrameHit::Default;
    // Tested before the edges, because the grip reaches further in than a thin frame: with a frame
    // of 4, a point 15 pixels from the right and bottom still sizes by the corner.
    if (Inside(x, y, width - kSizeGripSquare, height - kSizeGripSquare, width, height))
        return FrameHit::BottomRight;
    const bool left = x < frameX, right = x >= width - frameX;
    const bool top = y < frameY, bottom = y >= height - frameY;
    // Corners come before plain edges, since a corner point satisfies both edge tests.
    if (left && top)
        return FrameHit::TopLeft;
    if (right && top)
        return FrameHit::TopRight;
    if (left && bottom)
        return FrameHit::BottomLeft;
    if (left)
        return FrameHit::Left;
    if (right)
        return FrameHit::Right;
    if (top)
        return FrameHit::Top;
    if (bottom)
        return FrameHit::Bottom;
    if (Inside(x, y, frameX, frameY, width - frameX, frameY + captionHeight))
        return FrameHit::Caption;
    return FrameHit::Default;
}

stSize MainWindowMinimumSize(int regionId, int desktopWidth, int desktopHeight)
{
    if (regionId > 0 && (desktopWidth >= 840 || desktopHeight >= 640))
        return {840, 640};
    return {760, 580};
}

std::string AntiAddictionNotice(int hour, const std::string& profilePage, bool& lastNotice)
{
    lastNotice = false;
    if (hour == 3)
        return "您已连续游戏三小时了，建议您稍事休息，健康娱乐。如果您已成年，请您填写身份证号。" + profilePage;
    if (hour == 5) {
        lastNotice = true;
        return "您已经连续游戏太长时间了，这会严重影响到您的休息和学习生活，请您注意休息。如果您已成年，请您填写身份证号。" +
               profilePage;
    }
    return {};
}

int ChooseNoticeSlot(const bool (&exists)[kNoticeSlots], const bool (&showing)[kNoticeSlots])
{
    for (int slot = 0; slot < kNoticeSlots; ++slot) {
        if (!exists[slot] || !showing[slot])
            return slot;
    }
    return kNoticeSlots - 1;
}
