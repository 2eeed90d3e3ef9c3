// The windows an owner owns stay above it on the screen itself when the
// user's click activates the owner or moves the focus inside it: with a tip
// of the owner shown over them, and with a window owned by an owned one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RealInput.h"
#include "Window.h"
#include "WindowPainted.h"

namespace {

// A top-level window of one colour, so that the screen tells it apart.
class PlainWindow : public CWindow
{
public:
    explicit PlainWindow(COLORREF colour) : m_brush(::CreateSolidBrush(colour)) {}
    ~PlainWindow() override { ::DeleteObject(m_brush); }

protected:
    BOOL OnEraseBkgnd(HDC dc) override
    {
        const RECT area = GetClientRect();
        ::FillRect(dc, &area, m_brush);
        return TRUE;
    }

private:
    HBRUSH m_brush;
};

void HandleMessages()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        CWindow::HandleLoopMessage(&msg, nullptr);
}

// The state holds once this thread has handled what it was sent.
std::function<StateSeen()> Handling(const std::function<StateSeen()>& look)
{
    return [look] {
        HandleMessages();
        return look();
    };
}

struct OrderRow
{
    const char* name;
    bool tipShown;       // a topmost tip of the owner shows over its windows when the user clicks
    bool ownedByOwned;   // a second window, owned by the first, shows beside it
    bool clickControl;   // the click lands on a control of the owner already active, not on its empty part
    bool plainControl;   // that control is a plain one, not a window of the framework
};

std::ostream& operator<<(std::ostream& out, const OrderRow& row)
{
    return out << row.name;
}

// The shown windows of the test from the top down, as the system lists
// them: "O" the owner, "F" and "S" its windows, "x" any other.
std::string ShownOrder(HWND owner, HWND first, HWND second)
{
    std::string order;
    for (HWND window = ::GetTopWindow(nullptr); window; window = ::GetWindow(window, GW_HWNDNEXT)) {
        if (::IsWindowVisible(window))
            order += window == owner ? " O" : window == first ? " F" : window == second ? " S" : " x";
    }
    return order;
}

class OwnedWindowOrder : public ::testing::TestWithParam<OrderRow>
{
};

TEST_P(OwnedWindowOrder, StaysAboveTheOwnerOnTheScreen)
{
    const OrderRow& row = GetParam();
    PlainWindow owner(RGB(40, 90, 200)), first(RGB(230, 200, 40)), second(RGB(60, 180, 90)), tip(RGB(250, 250, 220));
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 700, 600}, nullptr, 0));
    CWindow framed;
    HWND field = nullptr;
    if (row.plainControl) {
        field = ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 20, 500, 180, 24,
                                  owner.m_hWnd, nullptr, nullptr, nullptr);
    } else if (framed.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                               RECT{20, 500, 200, 524}, owner.m_hWnd, 1)) {
        field = framed.m_hWnd;
    }
    ASSERT_TRUE(field);
    ASSERT_TRUE(first.CreateEx(0, nullptr, "first", WS_POPUP | WS_CAPTION | WS_VISIBLE, RECT{100, 100, 340, 340},
                               owner.m_hWnd, 0));
    if (row.ownedByOwned) {
        ASSERT_TRUE(second.CreateEx(0, nullptr, "second", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                    RECT{380, 100, 620, 340}, first.m_hWnd, 0));
    }
    std::vector<HWND> owned = {first.m_hWnd};
    if (row.ownedByOwned)
        owned.push_back(second.m_hWnd);
    for (HWND window : owned)
        ASSERT_EQ("", WaitForState("the window on the screen", 5000, Handling([&] { return ScreenShows(window); })));

    if (row.clickControl) {
        // The owner active, its window above it: the click then moves the
        // focus inside the owner only.
        ASSERT_TRUE(ClickAt(ScreenPointOf(owner.m_hWnd, {600, 40})));
        ASSERT_EQ("", WaitForState("the owner active", 5000, Handling([&] {
                                       return StateSeen{::GetActiveWindow() == owner.m_hWnd, "another active"};
                                   })));
        ASSERT_EQ("", WaitForState("the window on the screen", 5000, Handling([&] { return ScreenShows(first.m_hWnd); })));
    }
    if (row.tipShown) {
        ASSERT_TRUE(tip.CreateEx(WS_EX_TOOLWINDOW, nullptr, "tip", WS_POPUP, RECT{150, 120, 210, 140}, owner.m_hWnd, 0));
        ::SetWindowPos(tip.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        HandleMessages();
    }

    const POINT click = row.clickControl ? MiddleOf(field) : ScreenPointOf(owner.m_hWnd, {600, 450});
    ASSERT_TRUE(ClickAt(click));
    ASSERT_EQ("", WaitForState("the click handled", 5000, Handling([&] {
                                   return StateSeen{::GetFocus() == (row.clickControl ? field : owner.m_hWnd) ||
                                                        (!row.clickControl && ::GetActiveWindow() == owner.m_hWnd),
                                                    "the focus elsewhere"};
                               })));
    // The tip goes as the pointer leaves it.
    if (row.tipShown)
        ::SetWindowPos(tip.m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    for (HWND window : owned) {
        EXPECT_EQ("", WaitForState("the owned window on the screen", 3000,
                                   Handling([&] { return ScreenShows(window); })))
            << (window == first.m_hWnd ? "first" : "second")
            << " window; shown from the top:" << ShownOrder(owner.m_hWnd, first.m_hWnd, second.m_hWnd);
    }
    // Once the display's own events are handled, the system's list agrees.
    HandleMessages();
    for (HWND window : owned) {
        HWND above = window;
        while (above && above != owner.m_hWnd)
            above = ::GetWindow(above, GW_HWNDNEXT);
        EXPECT_EQ(owner.m_hWnd, above) << "the owner lies above the owned window in the system's list";
    }
}

const OrderRow kRows[] = {
    {"owner-clicked", false, false, false, false},
    {"owner-clicked-under-its-tip", true, false, false, false},
    {"owner-clicked-with-a-window-owned-by-its-window", false, true, false, false},
    {"control-of-the-active-owner-clicked", false, false, true, false},
    {"plain-control-of-the-active-owner-clicked", false, false, true, true},
};
INSTANTIATE_TEST_SUITE_P(Rows, OwnedWindowOrder, ::testing::ValuesIn(kRows));

}  // namespace
