// Geometry of the skinned scroll bar along its length: thumb size and
// place, the area under a point, and the position a thumb drag reaches.
// No Win32 here.
#pragma once

// Areas of a bar, in the order the hit test tries them.
enum enScrollArea
{
    SCROLL_AREA_FIRST_ARROW = 0,   // up or left
    SCROLL_AREA_SECOND_ARROW = 1,  // down or right
    SCROLL_AREA_THUMB = 2,
    SCROLL_AREA_TRACK_BEFORE = 3,
    SCROLL_AREA_TRACK_AFTER = 4,
    SCROLL_AREA_NONE = 5,
};

constexpr int kScrollArrowSize = 16;     // arrow buttons are 16 by 16, the bar 16 thick
constexpr int kScrollMinThumb = 14;
constexpr int kScrollTrackCap = 7;        // cap rows or columns of the track picture

struct stScrollState
{
    int nMin = 0;
    int nMax = 0;
    int nPage = 0;
    int nPos = 0;
};

// Thumb length for a bar `length` pixels long; 0 means no thumb (empty
// range, or a page larger than the range).
int ScrollThumbLength(const stScrollState& state, int length);
// Thumb offset from the bar's near end; 0 without a thumb or with the
// position outside the range.
int ScrollThumbOffset(const stScrollState& state, int length);
// The area at `along` pixels from the near end, for a point that lies in
// the near arrow square (inFirstArrow) or the far one (inSecondArrow).
enScrollArea ScrollHitArea(const stScrollState& state, int length, int along, bool inFirstArrow,
                           bool inSecondArrow);
// The position a thumb drag reaches after moving `moved` pixels along the
// bar from where it started at `startPos`; returns false when the bar has
// no room to drag in.
bool ScrollDragPosition(const stScrollState& state, int length, int startPos, int moved, int& position);
