// The skinned scroll bar as its owner sees it: messages, auto-repeat,
// thumb drags and what it draws.
#include "ListsTestSupport.h"

namespace {

class ScrollBar : public ListsTest
{
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        ASSERT_TRUE(host.Create(300, 300));
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | 1, RECT{20, 20, 36, 220}, host, 101));
        PumpMessages(30);
    }

    HostWindow& host = SharedHost();
    CSkinScrollBar bar;
};

TEST_F(ScrollBar, HoldingTheSecondArrowRepeatsEvery50MsAndStopsAtTheEnd)
{
    bar.SetRange(0, 100, 10, TRUE);
    bar.SetPos(80, TRUE);
    PointAt(bar, 8, 195);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    PumpMessages(900);
    SendMouse(MOUSEEVENTF_LEFTUP);
    PumpMessages(50);

    const std::vector<int> codes = host.ScrollCodes(WM_VSCROLL);
    // 80 -> 91: one step at the press, ten from the timer, then it stops
    // by itself because position + page passed the maximum.
    std::vector<int> expected(11, SB_LINEDOWN);
    expected.push_back(SB_ENDSCROLL);
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(bar.GetPos(), 91);
    std::vector<DWORD> steps;
    for (const RecordedMessage& m : host.messages) {
        if (LOWORD(m.wParam) == SB_LINEDOWN)
            steps.push_back(m.time);
    }
    ASSERT_GE(steps.size(), 3u);
    const double average = double(steps.back() - steps[1]) / (steps.size() - 2);
    EXPECT_GT(average, 35.0);
    EXPECT_LT(average, 110.0);
}

TEST_F(ScrollBar, TrackPagesUntilTheThumbReachesThePointer)
{
    bar.SetRange(0, 100, 10, TRUE);
    bar.SetPos(0, TRUE);
    // The thumb starts at 19; the pointer rests at 150 on the track below.
    PointAt(bar, 8, 150);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    PumpMessages(800);
    SendMouse(MOUSEEVENTF_LEFTUP);
    PumpMessages(50);
    const std::vector<int> codes = host.ScrollCodes(WM_VSCROLL);
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    for (size_t i = 0; i + 1 < codes.size(); ++i)
        EXPECT_EQ(codes[i], SB_PAGEDOWN);
    // Stopped with the thumb under the pointer, well before the end.
    const int offset = ScrollThumbOffset({0, 100, 10, bar.GetPos()}, 200);
    EXPECT_LE(offset, 150);
    EXPECT_LT(bar.GetPos(), 100);
}

TEST_F(ScrollBar, ReleaseAlwaysEndsTheScrollAndRightClicksDoNothing)
{
    bar.SetRange(0, 100, 101, TRUE);  // the page covers the range: no thumb
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 100));
    EXPECT_EQ(bar.GetArea(), SCROLL_AREA_NONE);
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(8, 100));
    bar.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(8, 100));
    bar.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(8, 100));
    EXPECT_EQ(host.ScrollCodes(WM_VSCROLL), std::vector<int>{SB_ENDSCROLL});
}

TEST_F(ScrollBar, ThumbDragTracksAndClampsAtBothEnds)
{
    bar.SetRange(0, 99, 10, TRUE);
    bar.SetPos(0, TRUE);
    // Thumb at 19 for a bar 200 long.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 25));
    ASSERT_EQ(bar.GetArea(), SCROLL_AREA_THUMB);
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, 25 + 93));  // 93 * 100 / 186 = 50
    EXPECT_EQ(bar.GetPos(), 50);
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, 600));
    EXPECT_EQ(bar.GetPos(), 90);
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, static_cast<WORD>(-300)));
    EXPECT_EQ(bar.GetPos(), 0);
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(8, 25));
    std::vector<int> positions;
    for (const RecordedMessage& m : host.messages) {
        if (LOWORD(m.wParam) == SB_THUMBTRACK)
            positions.push_back(HIWORD(m.wParam));
    }
    EXPECT_EQ(positions, (std::vector<int>{50, 90, 0}));
    EXPECT_EQ(host.ScrollCodes(WM_VSCROLL).back(), SB_ENDSCROLL);
}

TEST_F(ScrollBar, DrawsTrackArrowsAndThumbFromTheSkin)
{
    bar.SetRange(0, 100, 10, TRUE);
    bar.SetPos(50, TRUE);
    CSkinScrollBar horizontal;
    ASSERT_TRUE(horizontal.Create(WS_CHILD | WS_VISIBLE, RECT{50, 250, 250, 266}, host, 102));
    horizontal.SetRange(0, 100, 10, TRUE);
    horizontal.SetPos(100, TRUE);
    PumpMessages(100);
    const WindowPicture picture(host);
    picture.Save("scroll_bars.bmp");
    const WindowPicture vertical(bar);
    // Track body, thumb body (normal cell) and the up arrow's triangle.
    EXPECT_EQ(vertical.Pixel(8, 60), RGB(200, 215, 235));
    EXPECT_EQ(vertical.Pixel(8, ScrollThumbOffset({0, 100, 10, 50}, 200) + 8), RGB(90, 140, 210));
    EXPECT_EQ(vertical.Pixel(8, 1 + 10), RGB(70, 110, 170));
    // A horizontal thumb at the far end stays 18 pixels from the edge.
    const WindowPicture across(horizontal);
    const int thumb = ScrollThumbLength({0, 100, 10, 100}, 200);
    EXPECT_EQ(across.Pixel(200 - 18 - 1, 8), RGB(90, 140, 210));
    EXPECT_NE(across.Pixel(200 - 18 - thumb - 2, 8), RGB(90, 140, 210));
}

}  // namespace
