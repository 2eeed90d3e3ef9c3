// The arithmetic of the main window's frame and web-button row, and the
// texts of its hour notices. No windows.h: built natively too.
#pragma once

#include <string>

// Where the row of web buttons stands: the band's left and right edges and
// one button's width (from the skin), the number of buttons and the scroll
// index (the first button shown).
struct stWebButtonRow
{
    int shown = 1;          // buttons that fit
    int gap = 0;            // pixels between two of them
    int scrollIndex = 0;    // corrected so the last button ends the row
    bool showPrevious = false;  // "<<"
    bool showNext = false;      // ">>"
};
stWebButtonRow LayoutWebButtonRow(int left, int right, int buttonWidth, int count, int scrollIndex);

// Hit-test results, the values of the system's WM_NCHITTEST codes.
enum class FrameHit
{
    Default = 0,  // the system decides
    Caption = 2,
    Left = 10,
    Right = 11,
    Top = 12,
    TopLeft = 13,
    TopRight = 14,
    Bottom = 15,
    BottomLeft = 16,
    BottomRight = 17,
};

// The frame of the captionless, frameless-looking main window: x and y
// relative to the window's top left, the window's size, the dialog frame's
// width and height and the caption height. The icon square (6, 5)-(22, 21)
// is left to the system.
FrameHit MainFrameHitTest(int x, int y, int width, int height, int frameX, int frameY, int captionHeight);

struct stSize
{
    int width;
    int height;
};
// The smallest size the main window may be dragged to: larger with a
// region's wider skin, when the desktop has room for it.
stSize MainWindowMinimumSize(int regionId, int desktopWidth, int desktopHeight);

// The anti-addiction notice of an hour of play counted since the login,
// ending in the profile page's address; empty for hours without one. The
// fifth is the last: lastNotice tells to stop counting.
std::string AntiAddictionNotice(int hour, const std::string& profilePage, bool& lastNotice);

// Which of the five notice pop-ups takes a new notice: the first slot that
// is empty or not showing; slot 4 when all five show.
constexpr int kNoticeSlots = 5;
int ChooseNoticeSlot(const bool (&exists)[kNoticeSlots], const bool (&showing)[kNoticeSlots]);
