/*
 * Turns a scroll range, page and position into pixels along the bar, and a drag in pixels back
 * into a position. The thumb length comes first: the offset and the hit test both build on it, and
 * a length of 0 leaves no thumb or track to hit.
 */
#include "ui/core/ScrollBarGeometry.h"

int ScrollThumbLength(const stScrollState& state, int length)
{
    const int range = state.nMax - state.nMin;
    if (range <= 0 || state.nPage > range)
        return 0;
    // Computed in double so that a large page times the length cannot overflow an int. Page 25 of
    // a range of 100 on a 136-pixel bar gives 25.
    const int thumb = static_cast<int>(static_cast<double>(state.nPage) * (length - 36) / range);
    return thumb < kScrollMinThumb ? kScrollMinThumb : thumb;
}

int ScrollThumbOffset(const stScrollState& state, int length)
{
    const int thumb = ScrollThumbLength(state, length);
    if (state.nPos < state.nMin || state.nPos > state.nMax || thumb == 0)
        return 0;
    int offset = state.nPos * (length - 38) / (state.nMax - state.nMin) + 19;
    // The formula above ignores the thumb's length, so near the end it can overshoot the bar.
    if (offset > length - thumb - 1)
        offset = length - thumb - 1;
    if (offset < 1)
        offset = 1;
    return offset;
}

enScrollArea ScrollHitArea(const stScrollState& state, int length, int along, bool inFirstArrow,
                           bool inSecondArrow)
{
    if (inFirstArrow)
        return SCROLL_AREA_FIRST_ARROW;
    if (inSecondArrow)
        return SCROLL_AREA_SECOND_ARROW;
    const int thumb = ScrollThumbLength(state, length);
    if (thumb == 0)
        return SCROLL_AREA_NONE;
    const int offset = ScrollThumbOffset(state, length);
    if (along >= offset && along < offset + thumb)
        return SCROLL_AREA_THUMB;
    if (along >= kScrollArrowSize && along < offset)
        return SCROLL_AREA_TRACK_BEFORE;
    if (along >= offset + thumb && along < length - kScrollArrowSize)
        return SCROLL_AREA_TRACK_AFTER;
    return SCROLL_AREA_NONE;
}

bool ScrollDragPosition(const stScrollState& state, int length, int startPos, int moved, int& position)
{
    const int span = length - 2 * kScrollTrackCap;
    if (span == 0)
        return false;
    position = moved * (state.nMax - state.nMin + 1) / span + startPos;
    if (position < 0)
        position = 0;
    // Stops where the last page is full: with nMax 99 and nPage 20 the highest position is 80.
    if (position > state.nMax - state.nPage + 1)
        position = state.nMax - state.nPage + 1;
    return true;
}
