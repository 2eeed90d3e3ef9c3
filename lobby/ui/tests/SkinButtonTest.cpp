// The skinned push button: sizes and regions from the pressed bitmap, the
// image of each state, hover tracking.
#include <gtest/gtest.h>

#include "net/util/PictureUtil.h"
#include "ui/controls/SkinButton.h"
#include "UiTestSupport.h"
#include "WindowPicture.h"

namespace {

// The fixture bitmaps differ in body colour, so one pixel read from the window tells which of the
// three images is on show.
const COLORREF kNormal = RGB(30, 120, 200), kHover = RGB(40, 170, 90), kPressed = RGB(200, 60, 40);

// Detach takes the handle away from the CBitmap, whose destructor would otherwise delete it on
// return. The tests pass the result straight to the button, which deletes it once it is replaced.
HBITMAP LoadFixture(const char* name)
{
    CBitmap bitmap;
    EXPECT_TRUE(LoadBitmapFile(SkinFixture(name), bitmap)) << name;
    return static_cast<HBITMAP>(bitmap.Detach());
}

// The magenta corners of the fixture buttons (60 x 24, x + y < 3 at each corner).
bool IsButtonKey(int x, int y, int width = 60, int height = 24)
{
    // Adds the distance to the nearer side edge to the distance to the nearer top or bottom edge.
    // At (1, 1) that is 2, a key pixel; at (2, 1) it is 3, part of the button. Six pixels are cut
    // at each corner.
    return std::min(x, width - 1 - x) + std::min(y, height - 1 - y) < 3;
}

class ButtonHost : public ComTest
{
protected:
    void SetUp() override
    {
        ComTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{100, 100, 500, 300}, nullptr, 0));
        ASSERT_TRUE(button.Create("按钮", WS_CHILD | WS_VISIBLE, RECT{20, 20, 120, 50}, parent, 5));
    }
    // The host lies at (100, 100) on the screen, so parking the cursor at the origin keeps it from
    // resting on the next test's button.
    void TearDown() override
    {
        ::SetCursorPos(0, 0);
        ComTest::TearDown();
    }

    SIZE WindowSize() const
    {
        const RECT rect = button.GetWindowRect();
        return SIZE{rect.right - rect.left, rect.bottom - rect.top};
    }
    // Painting arrives as a message, so the queue is pumped before the capture. The button's timer
    // can run in that time too and end a hover if the cursor is elsewhere.
    COLORREF Shown(int x, int y)
    {
        button.Invalidate();
        PumpMessages(50);
        return WindowPicture(button).Pixel(x, y);
    }
    // Moves the real cursor as well as sending the message: the message starts the hover, but the
    // button's timer would drop it again if the cursor were not over the window.
    void Hover()
    {
        const RECT rect = button.GetWindowRect();
        ::SetCursorPos(rect.left + 5, rect.top + 5);
        button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    }

    CWindow parent;
    CSkinButton button;
};

}  // namespace

TEST_F(ButtonHost, TakesTheSizeAndShapeOfThePressedBitmap)
{
    button.SetBitmaps(LoadFixture("btn_n.bmp"), LoadFixture("btn_h.bmp"), LoadFixture("btn_p.bmp"), TRUE);
    EXPECT_EQ(100, WindowSize().cx) << "keep-width keeps the width";
    EXPECT_EQ(24, WindowSize().cy);

    button.SetBitmaps(LoadFixture("btn_n.bmp"), LoadFixture("btn_h.bmp"), LoadFixture("btn_p.bmp"), FALSE);
    EXPECT_EQ(60, WindowSize().cx);
    EXPECT_EQ(24, WindowSize().cy);

    // GetWindowRgn copies into a region that must already exist, hence the empty one. Its
    // coordinates count from the window's top left corner.
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(button, region));
    // Counts pixels where "in the region" equals "is key", which should be opposites. A wrong
    // shape then gives one failure with a number instead of up to 1440 messages.
    int mismatches = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 60; ++x)
            mismatches += (::PtInRegion(region, x, y) != 0) == IsButtonKey(x, y);
    }
    EXPECT_EQ(0, mismatches) << "the window is exactly the non-magenta pixels";
    EXPECT_FALSE(::PtInRegion(region, 60, 5));
    ::DeleteObject(region);
}

TEST_F(ButtonHost, ShowsTheImageOfEachState)
{
    button.SetBitmaps(LoadFixture("btn_n.bmp"), LoadFixture("btn_h.bmp"), LoadFixture("btn_p.bmp"), FALSE);
    EXPECT_EQ(kNormal, Shown(30, 12));
    WindowPicture(button).Save("button-normal.bmp");

    Hover();
    EXPECT_TRUE(button.IsHovered());
    EXPECT_EQ(kHover, Shown(30, 12));
    WindowPicture(button).Save("button-hover.bmp");

    // BM_SETSTATE sets the pushed look without a click, so the cursor stays put and the hover is
    // still on underneath.
    button.SendMessage(BM_SETSTATE, TRUE);
    EXPECT_EQ(kPressed, Shown(30, 12)) << "pressed wins over hover";
    WindowPicture(button).Save("button-pressed.bmp");
    button.SendMessage(BM_SETSTATE, FALSE);

    // Leaving sends the button nothing; its timer notices within ~100 ms.
    ::SetCursorPos(0, 0);
    PumpMessages(300);
    EXPECT_FALSE(button.IsHovered());
    EXPECT_EQ(kNormal, Shown(30, 12));

    ::EnableWindow(button, FALSE);
    EXPECT_EQ(kNormal, Shown(30, 12)) << "a disabled button keeps its normal image";
}

TEST_F(ButtonHost, MissingStatesShowNoImage)
{
    button.SetBitmaps(LoadFixture("btn_n.bmp"), nullptr, nullptr, FALSE);
    EXPECT_EQ(100, WindowSize().cx) << "no pressed bitmap: the size stays";
    EXPECT_EQ(kNormal, Shown(30, 12));
    button.SendMessage(BM_SETSTATE, TRUE);
    EXPECT_EQ(kNormal, Shown(30, 12)) << "pressed falls back to normal";
    button.SendMessage(BM_SETSTATE, FALSE);
    Hover();
    EXPECT_NE(kNormal, Shown(30, 12)) << "hover has no image of its own";
}

TEST_F(ButtonHost, NoHoverWhenEnteredWithTheButtonHeld)
{
    button.SetBitmaps(LoadFixture("btn_n.bmp"), LoadFixture("btn_h.bmp"), LoadFixture("btn_p.bmp"), FALSE);
    button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_FALSE(button.IsHovered());
    EXPECT_EQ(kNormal, Shown(30, 12));
}

TEST_F(ButtonHost, StretchedButtonKeepsItsEnds)
{
    button.MoveWindow(20, 20, 300, 30);
    button.SetTransparentColor(RGB(255, 0, 255));
    button.SetStretchBitmaps(LoadFixture("btn_n.bmp"), LoadFixture("btn_h.bmp"), LoadFixture("btn_p.bmp"),
                             RGB(255, 255, 255));
    button.SetShowText(TRUE);
    EXPECT_EQ(300, WindowSize().cx);
    EXPECT_EQ(24, WindowSize().cy);

    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(button, region));
    // The right end maps back to the last ten bitmap columns: window x 299 becomes 59, and x 290
    // becomes 50.
    int mismatches = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 300; ++x) {
            // The ends keep the bitmap's key shape; the middle is whole.
            const bool key = x < 10 ? IsButtonKey(x, y) : x >= 290 ? IsButtonKey(x - 240, y) : false;
            mismatches += (::PtInRegion(region, x, y) != 0) == key;
        }
    }
    EXPECT_EQ(0, mismatches);
    ::DeleteObject(region);

    button.Invalidate();
    PumpMessages(50);
    const WindowPicture picture(button);
    EXPECT_EQ(kNormal, picture.Pixel(5, 12));
    EXPECT_EQ(kNormal, picture.Pixel(295, 12));
    EXPECT_EQ(kNormal, picture.Pixel(60, 3));
    picture.Save("button-stretched.bmp");

    // Replaced bitmaps are deleted, the new ones kept.
    HBITMAP normal, hover, pressed;
    // These are the button's own handles, not copies. Handing hover and pressed back in must
    // therefore leave them alive, while the normal one is replaced.
    button.GetBitmaps(&normal, &hover, &pressed);
    button.SetStretchBitmaps(LoadFixture("btn_h.bmp"), hover, pressed, RGB(255, 255, 255));
    BITMAP info;
    EXPECT_EQ(0, ::GetObjectA(normal, sizeof info, &info)) << "the old normal bitmap is gone";
    EXPECT_NE(0, ::GetObjectA(hover, sizeof info, &info));
}
