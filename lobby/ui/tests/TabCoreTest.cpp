// The tab control's list logic: selection and pages, the owner messages,
// layout, overlap, scrolling and fitting.
#include "TabTestSupport.h"

#include "ui/skin/ColorScheme.h"
#include "ui/tabs/TabStyle.h"
#include "ui/tabs/TabStyleClassic.h"
#include "ui/tabs/TabStyleSkin.h"
#include "UiTestSupport.h"

namespace {

// Exercises the tab control against a parent window that records the messages it receives. Mouse
// input is sent straight to the control at points computed from the tabs' current rectangles, and
// the queue is then pumped so that posted notifications reach the parent before a test looks at
// them. Selection, page visibility, layout and scroll offset are read back from the control's own
// members. Changes made directly to an item's fields need Reposition before the layout follows
// them.
class Tabs : public ComTest
{
protected:
    void SetUp() override
    {
        ComTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{50, 50, 650, 350}, nullptr, 0));
        AttachTabs(tabs, parent, RECT{0, 0, 400, 60});
    }

    // Three tabs with pages and ids 11, 12, 13.
    void AddThree()
    {
        for (int i = 0; i < 3; ++i) {
            pages[i] = MakePage(parent, RECT{0, 70, 200, 170}, "页");
            CTabItem* item = tabs.AddPage(-1, "房间" + std::to_string(i + 1), pages[i], -1);
            // The ids differ from the indices, so a test can tell which one a message carries and
            // which tab moved after a removal.
            item->m_nId = 11 + i;
        }
    }
    void Send(UINT msg, POINT point)
    {
        tabs.SendMessage(msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, Point(point.x, point.y));
        // Notifications are posted, so they reach the parent only once messages are pumped.
        PumpMessages(20);
    }
    // Computed afresh at each call, since layout, scrolling and removal move the rectangles.
    POINT ItemCentre(int index) { return Centre(tabs.GetItem(index)->m_rect); }

    TabParent parent;
    CSkinTabCtrl tabs;
    HWND pages[3] = {};
};

}  // namespace

TEST_F(Tabs, EmptyControlSelectsAndPostsNothing)
{
    EXPECT_EQ(-1, tabs.GetCurSel());
    EXPECT_EQ(nullptr, tabs.HitTest(20, 20));
    // With no tabs neither button finds an item, so the parent must hear nothing.
    Send(WM_LBUTTONDOWN, POINT{20, 40});
    Send(WM_RBUTTONUP, POINT{20, 40});
    EXPECT_TRUE(parent.posted.empty());
    EXPECT_FALSE(tabs.RemoveItem(0));
}

TEST_F(Tabs, ClicksSelectShowPagesAndPostToTheOwner)
{
    AddThree();
    // Selecting from code posts nothing either: the list is still empty after the pumping in the
    // next Send.
    tabs.SelectItem(0);
    EXPECT_TRUE(::IsWindowVisible(pages[0]));
    EXPECT_FALSE(::IsWindowVisible(pages[1]));

    Send(WM_LBUTTONDOWN, ItemCentre(0));  // already selected: nothing
    EXPECT_TRUE(parent.posted.empty());

    Send(WM_LBUTTONDOWN, ItemCentre(2));
    EXPECT_EQ(2, tabs.GetCurSel());
    EXPECT_TRUE(::IsWindowVisible(pages[2]));
    EXPECT_FALSE(::IsWindowVisible(pages[0]));
    ASSERT_EQ(1u, parent.posted.size());
    // The selection message carries the tab's id in wParam and the control's handle in lParam; the
    // other two messages below carry 0 there.
    EXPECT_EQ((Received{WM_TAB_SELECTED, 13, reinterpret_cast<LPARAM>(tabs.m_hWnd)}), parent.posted[0]);

    parent.posted.clear();
    Send(WM_RBUTTONUP, ItemCentre(2));  // the selected tab too
    Send(WM_RBUTTONUP, ItemCentre(1));
    Send(WM_LBUTTONDBLCLK, ItemCentre(0));
    const std::vector<Received> expected = {
        {WM_TAB_RBUTTONUP, 13, 0}, {WM_TAB_RBUTTONUP, 12, 0}, {WM_TAB_DBLCLK, 11, 0}};
    EXPECT_EQ(expected, parent.posted);
    EXPECT_EQ(2, tabs.GetCurSel()) << "neither message changes the selection";
}

TEST_F(Tabs, DisabledAndHiddenTabsAreNotHit)
{
    AddThree();
    // Taken first, so that the same point is tested with the tab disabled.
    const POINT first = ItemCentre(0);
    tabs.GetItem(0)->m_bEnabled = FALSE;
    EXPECT_EQ(nullptr, tabs.HitTest(first.x, first.y));
    tabs.GetItem(0)->m_bEnabled = TRUE;
    tabs.GetItem(1)->m_bVisible = FALSE;
    tabs.Reposition();
    // A hidden tab keeps its place in the list but takes no width once the strip has been laid out
    // again.
    EXPECT_EQ(0, tabs.GetItem(1)->m_nWidth);
}

TEST_F(Tabs, RemovingTheSelectedTabSelectsItsNeighbour)
{
    AddThree();
    tabs.SelectItem(1);
    // The third tab, id 13, slides from index 2 to 1 and becomes the selected one. When the last
    // tab goes, the selection falls back to index 0.
    ASSERT_TRUE(tabs.RemoveItem(1));
    EXPECT_EQ(1, tabs.GetCurSel());
    EXPECT_EQ(13, tabs.GetItem(1)->m_nId) << "the tab that moved into its place";
    EXPECT_TRUE(::IsWindowVisible(pages[2]));

    ASSERT_TRUE(tabs.RemoveItem(1));  // the selected last tab
    EXPECT_EQ(0, tabs.GetCurSel());
    EXPECT_TRUE(::IsWindowVisible(pages[0]));

    tabs.RemoveAllItems();
    EXPECT_EQ(-1, tabs.GetCurSel());
    EXPECT_TRUE(::IsWindowVisible(pages[0])) << "the last page stays shown";
}

TEST_F(Tabs, SelectItemClampsAndInsertAppends)
{
    AddThree();
    // An index outside the list is pulled to the nearest end: 99 becomes 2 and -5 becomes 0.
    tabs.SelectItem(99);
    EXPECT_EQ(2, tabs.GetCurSel());
    tabs.SelectItem(-5);
    EXPECT_EQ(0, tabs.GetCurSel());
    // Index 42 lies beyond the three tabs, so the item is appended and gets index 3.
    CTabItem* item = tabs.InsertItem(42);
    EXPECT_EQ(3, item->m_nIndex);
}

TEST_F(Tabs, AutomaticColoursRepeatAfterEight)
{
    for (int i = 0; i < 9; ++i)
        tabs.InsertItem(-1);
    EXPECT_EQ(kTabColorCode, tabs.GetItem(0)->m_nColor);
    EXPECT_EQ(kTabColorCode + 7, tabs.GetItem(7)->m_nColor);
    // The ninth tab starts the cycle again: index 8 gives the same code as index 0.
    EXPECT_EQ(kTabColorCode, tabs.GetItem(8)->m_nColor);
    // m_nColor holds a code here, which GetItemColor turns into a real colour; an ordinary colour,
    // as set below, comes back unchanged.
    EXPECT_EQ(0xE4A88Au, tabs.GetItemColor(tabs.GetItem(0)));
    EXPECT_EQ(0xC0ABD8u, tabs.GetItemColor(tabs.GetItem(7)));
    tabs.GetItem(1)->m_nColor = RGB(1, 2, 3);
    EXPECT_EQ(RGB(1, 2, 3), tabs.GetItemColor(tabs.GetItem(1)));
}

TEST_F(Tabs, NeighboursOverlapAndTheEarlierTabWins)
{
    AddThree();
    const RECT a = tabs.GetItem(0)->m_rect, b = tabs.GetItem(1)->m_rect;
    // Each tab starts 10 pixels before its neighbour ends, and the rectangle is 7 narrower than
    // the item's stored width.
    EXPECT_EQ(a.right - 10, b.left);
    EXPECT_EQ(tabs.GetItem(0)->m_nWidth - 7, a.right - a.left);
    const int y = (a.top + a.bottom) / 2;
    // b.left + 3 is a.right - 7, a point inside both rectangles; the search must return the first
    // tab. One pixel past a.right only the second is left.
    EXPECT_EQ(tabs.GetItem(0), tabs.HitTest(b.left + 3, y));
    EXPECT_EQ(tabs.GetItem(1), tabs.HitTest(a.right + 1, y));
}

TEST_F(Tabs, OverflowingTabsScrollWithTheButtons)
{
    // Seven tabs of 100 pixels in a 400-pixel strip.
    tabs.m_sizeMinimum.cx = tabs.m_sizeMaximum.cx = 100;
    // Equal minimum and maximum widths fix each tab at 100 pixels whatever its caption measures.
    for (int i = 0; i < 7; ++i)
        tabs.AddPage(-1, "游戏" + std::to_string(i), nullptr, -1);
    CTabBarButton& back = *tabs.m_buttons[0];
    CTabBarButton& forward = *tabs.m_buttons[1];
    CTabBarButton& close = *tabs.m_buttons[2];
    EXPECT_FALSE(::IsRectEmpty(&forward.m_rect));
    EXPECT_TRUE(forward.m_bEnabled);
    EXPECT_FALSE(::IsRectEmpty(&back.m_rect));
    // At offset 0 there is nothing to scroll back to, so the back button is shown but disabled.
    EXPECT_FALSE(back.m_bEnabled);
    // An empty rectangle is how a button that is not shown appears.
    EXPECT_TRUE(::IsRectEmpty(&close.m_rect));
    EXPECT_EQ(back.m_rect.right, forward.m_rect.left) << "back sits before forward";
    EXPECT_EQ(10, forward.m_rect.right - forward.m_rect.left);
    EXPECT_EQ(12, forward.m_rect.bottom - forward.m_rect.top);
    EXPECT_EQ(back.m_rect.left, tabs.m_rcStrip.right) << "the buttons lie outside the strip";

    forward.Click(TRUE);
    forward.Click(TRUE);
    // Each press moves the strip by 10, and the offset runs negative as the tabs move left. Five
    // presses back from -20 would give +30, which is held at 0.
    EXPECT_EQ(-20, tabs.m_nScrollOffset);
    EXPECT_TRUE(back.m_bEnabled);
    forward.Click(FALSE);  // the release itself does not scroll
    EXPECT_EQ(-20, tabs.m_nScrollOffset);
    for (int i = 0; i < 5; ++i)
        back.Click(TRUE);
    EXPECT_EQ(0, tabs.m_nScrollOffset) << "never positive";

    // Selecting the last tab scrolls it into view; the end never leaves
    // empty space.
    tabs.SelectItem(6);
    EXPECT_LT(tabs.m_nScrollOffset, 0);
    EXPECT_LE(tabs.GetItem(6)->m_rect.right, tabs.m_rcStrip.right);
    // A hundred presses ask for 1000 pixels, more than the seven tabs are wide, so the limit is
    // surely reached before one further press is tried.
    for (int i = 0; i < 100; ++i)
        forward.Click(TRUE);
    const int furthest = tabs.m_nScrollOffset;
    forward.Click(TRUE);
    EXPECT_EQ(furthest, tabs.m_nScrollOffset) << "scrolling stops at the last tab";
}

TEST_F(Tabs, HoldingForwardScrollsWhileThePointerStaysDown)
{
    tabs.m_sizeMinimum.cx = tabs.m_sizeMaximum.cx = 100;
    for (int i = 0; i < 7; ++i)
        tabs.AddPage(-1, "游戏", nullptr, -1);
    const POINT press = Centre(tabs.m_buttons[1]->m_rect);
    // The real cursor is moved too, and it needs screen coordinates, while the messages use client
    // ones.
    POINT screen = press;
    ::ClientToScreen(tabs, &screen);
    ::SetCursorPos(screen.x, screen.y);
    // The release is arranged beforehand, because handling the press does not return until the
    // button is let go.
    RunLater(120, [&] { tabs.PostMessage(WM_LBUTTONUP, 0, Point(press.x, press.y)); });
    tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(press.x, press.y));
    EXPECT_LE(tabs.m_nScrollOffset, -30) << "about 10 pixels each 10 ms";
    EXPECT_EQ(0, tabs.m_nScrollOffset % 10);
    // The mouse capture taken for the press has to be given back when the loop ends.
    EXPECT_EQ(nullptr, ::GetCapture());
    ::SetCursorPos(0, 0);
}

TEST_F(Tabs, FitShrinksTheWidestTabsFirst)
{
    const struct {
        std::vector<int> widths;
        int length;
        std::vector<int> expected;
    } cases[] = {
        {{120, 80, 40}, 220, {100, 80, 40}},
        {{120, 80, 80}, 200, {66, 66, 66}},
        {{50, 60}, 200, {50, 60}},
        {{300}, 120, {120}},
        {{100, 100, 50}, 210, {80, 80, 50}},
    };
    for (const auto& c : cases) {
        // In the first case the tabs are 20 too wide and the widest gives up all of it, 120 to
        // 100. In the second three tabs share 200, so each gets 66 and 2 pixels stay unused. In
        // the last the two of 100 give up 20 each and the 50 is left alone. Widths that already
        // fit do not grow.
        CSkinTabCtrl loose;  // no window: nothing measures the widths again
        for (int width : c.widths)
            loose.InsertItem(-1)->m_nWidth = width;
        loose.FitItems(c.length);
        std::vector<int> widths;
        for (int i = 0; i < loose.GetItemCount(); ++i)
            widths.push_back(loose.GetItem(i)->m_nWidth);
        EXPECT_EQ(c.expected, widths) << c.length;
    }
}

TEST_F(Tabs, FitLayoutShowsNoScrollButtons)
{
    // Set before the tabs are added. In this layout they shrink until they fit the 400 pixels, so
    // there is nothing to scroll.
    tabs.GetDrawer()->SetLayout(CTabDrawer::kLayoutFit);
    for (int i = 0; i < 8; ++i)
        tabs.AddPage(-1, "很长的房间名称", nullptr, -1);
    EXPECT_TRUE(::IsRectEmpty(&tabs.m_buttons[1]->m_rect));
    EXPECT_LE(tabs.GetTotalWidth(), 400);
}

TEST_F(Tabs, ChatTabsAtTheBottomSitAboveTheEdge)
{
    // Style 0 at position 2 with its own margins (2, 3, 6, 0).
    tabs.GetDrawer()->SetOrientation(CTabDrawer::kBottom, nullptr);
    tabs.GetDrawer()->m_bShowImages = FALSE;
    tabs.AddPage(-1, " 大厅聊天室", nullptr, -1);
    tabs.AddPage(-1, "私聊", nullptr, -1);
    const RECT r = tabs.GetItem(0)->m_rect;
    EXPECT_EQ(23, r.bottom - r.top);
    // The bottom margin of 3 puts the tabs at 34 to 57 in the strip of 60.
    EXPECT_EQ(60 - 3, r.bottom);
    EXPECT_EQ(2, r.left);
    // 60 - 26 + 1 = 35, so the page area reaches one pixel into the tabs, whose top is at 34.
    EXPECT_EQ(60 - (3 + 23) + 1, tabs.m_rcClient.bottom) << "the pages end where the strip begins";
}

TEST_F(Tabs, StyleNumbersAndTheirPainters)
{
    CTabDrawer& drawer = *tabs.GetDrawer();
    const struct {
        int style, painter;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 1}, {9, 4}, {12, 1}, {-1, 1}};
    for (const auto& c : cases) {
        drawer.SetStyle(c.style);
        EXPECT_EQ(c.painter, drawer.m_nPainter) << c.style;
    }
    drawer.SetStyle(12);
    EXPECT_NE(nullptr, dynamic_cast<CTabStyleClassic*>(drawer.m_pStyle));
    // The painter can be replaced on its own, without choosing another style.
    drawer.SetPainter(3);
    EXPECT_NE(nullptr, dynamic_cast<CTabPainterDefault*>(drawer.m_pPainter));
}

TEST_F(Tabs, SkinStyleTabsAreTwentyThreePixelsHigh)
{
    CTabDrawer& drawer = *tabs.GetDrawer();
    drawer.SetStyle(9);
    // The left and top margins become the first tab's position, 14 and 4.
    const RECT margins = {14, 4, 0, 0};
    drawer.SetOrientation(CTabDrawer::kTop, &margins);
    tabs.AddPage(0, "大厅", nullptr, -1);
    const RECT r = tabs.GetItem(0)->m_rect;
    EXPECT_EQ(23, r.bottom - r.top);
    EXPECT_EQ(4, r.top);
    EXPECT_EQ(14, r.left);
    EXPECT_TRUE(static_cast<CTabStyleSkin*>(drawer.m_pStyle)->HasPictures());
}

TEST_F(Tabs, SkinStyleWithoutOneBitmapDrawsCaptionsOnly)
{
    // The bitmap is away only while SetStyle runs, which is when the style loads its pictures, and
    // goes back at once so that later tests find it.
    const std::string path = GetAppFolder() + "skin\\tabbuttondown.bmp";
    ASSERT_TRUE(::MoveFileA(path.c_str(), (path + ".away").c_str()));
    tabs.GetDrawer()->SetStyle(9);
    ::MoveFileA((path + ".away").c_str(), path.c_str());
    EXPECT_FALSE(static_cast<CTabStyleSkin*>(tabs.GetDrawer()->m_pStyle)->HasPictures());
    tabs.AddPage(0, "大厅", nullptr, -1);
    tabs.Invalidate();
    PumpMessages(30);  // paints without pictures
}

TEST_F(Tabs, TooltipsOnlyForTabsThatHaveOne)
{
    AddThree();
    tabs.GetItem(1)->m_strTooltip = "第二个房间";
    TOOLINFOA info = {};
    info.cbSize = sizeof info;
    const POINT first = ItemCentre(0);
    // -1 tells the caller that the tab under the point has no tip.
    EXPECT_EQ(-1, tabs.OnToolHitTest(first, &info));
    const POINT second = ItemCentre(1);
    // The result matches the tab's index, 1, and not its id, which is 12.
    ASSERT_EQ(1, tabs.OnToolHitTest(second, &info));
    EXPECT_STREQ("第二个房间", info.lpszText);
    EXPECT_EQ(tabs.m_hWnd, info.hwnd);
    // The text is a copy allocated for the caller, who has to free it.
    free(info.lpszText);
}
