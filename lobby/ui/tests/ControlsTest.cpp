// Controls that the lobby's windows place: hyperlink and caption static,
// splitter bars, tool tips, the slider and the GDI holder.
#include <gtest/gtest.h>

#include "ui/controls/CaptionStatic.h"
#include "DeviceContext.h"
#include "ui/skin/GdiObjectSet.h"
#include "ui/controls/HyperLink.h"
#include "ui/controls/SkinSliderCtrl.h"
#include "ui/controls/SplitterBar.h"
#include "ui/controls/ToolTipCtrlEx.h"
#include "UiTest.h"
#include "UiTestSupport.h"
#include "WindowPicture.h"

namespace {

// HostDialog fills its client area with this colour, and the slider test looks for the same colour
// inside the slider to tell that the dialog shows through.
const COLORREF kHostBackground = RGB(250, 200, 0);

// A dialog of the hall or room client as far as its controls see it.
class HostDialog : public CDialog
{
public:
    HostDialog() : CDialog(IDD_TEST_HOST) {}

    // Filled by OnMessage in order of arrival. The splitter tests read its size as the number of
    // notifications and the pair as what the bar sent.
    std::vector<std::pair<int, UINT>> splitterMoves;  // (offset, bar id)

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_SPLITTER_MOVED) {
            // The offset travels in wParam, which is unsigned. Going through INT_PTR before int
            // brings a move to the left or upwards back as a negative number, such as -40.
            splitterMoves.emplace_back(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<UINT>(lParam));
            // The message is fully handled here and does not go on to CDialog.
            return 0;
        }
        return CDialog::OnMessage(msg, wParam, lParam);
    }
    BOOL OnEraseBkgnd(HDC dc) override
    {
        CBrush brush;
        brush.CreateSolidBrush(kHostBackground);
        const RECT client = GetClientRect();
        ::FillRect(dc, &client, brush);
        return TRUE;
    }
};

class RecordingLink : public CHyperLink
{
public:
    std::vector<std::string> opened;

protected:
    // Recording in place of the real call keeps the tests from starting a browser, and the order
    // of the addresses is kept for the comparison.
    void OpenInShell(const std::string& url) override { opened.push_back(url); }
};

// Counts exact matches, so a pixel blended with the background does not count. Each comparison
// adds 1 or 0.
int CountColour(const WindowPicture& picture, COLORREF colour)
{
    int count = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x)
            count += picture.Pixel(x, y) == colour;
    }
    return count;
}

// Clicks through the system's input queue, with x and y in client coordinates of the window.
// Windows then picks the receiver by hit testing, which a message sent straight to the window
// would bypass. The window therefore has to be visible at that point of the screen.
void Click(HWND window, int x, int y)
{
    POINT point = {x, y};
    ::ClientToScreen(window, &point);
    ::SetCursorPos(point.x, point.y);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, input, sizeof(INPUT));
    // SendInput only queues the press and the release, so messages have to be pumped before a
    // caller can look at the result.
    PumpMessages(100);
}

// Fixture with a live host dialog at a fixed place and an application whose main window is a
// recording fake. Tests attach their controls to the dialog's items and read main.calls for what
// was passed on to the main window.
class Controls : public ComTest
{
protected:
    void SetUp() override
    {
        ComTest::SetUp();
        ASSERT_TRUE(host.Create());
        // The fixed size matters to the splitter tests, which compute their ranges from a width of
        // 600.
        host.SetWindowPos(nullptr, 100, 100, 600, 300, SWP_NOZORDER);
        app.m_pMainWnd = &main;
        PumpMessages(50);
    }
    // Moves the cursor to the screen corner, outside the host at (100, 100), so that a position
    // left by Click or a drag does not hover over the next test's windows.
    void TearDown() override
    {
        ::SetCursorPos(0, 0);
        ComTest::TearDown();
    }

    CApplication app;
    FakeHallMainWindow main{IDD_TEST_MAIN};
    HostDialog host;
};

}  // namespace

TEST_F(Controls, HyperLinkOpensOnlyWebAddresses)
{
    RecordingLink link;
    ASSERT_TRUE(link.SubclassDlgItem(IDC_TEST_LINK, host));
    // The click below is sent directly to the label and needs no hit test, but the label is set up
    // here as one that takes clicks.
    link.SetNotify(TRUE);
    const struct {
        std::string url;
        const char* postData;
        std::vector<std::string> opened;
        std::vector<std::string> hallPage;
    } cases[] = {
        {"", nullptr, {}, {}},
        {"http://127.0.0.1/game.htm", nullptr, {"http://127.0.0.1/game.htm"}, {}},
        {"HTTPS://127.0.0.1/pay", nullptr, {"HTTPS://127.0.0.1/pay"}, {}},
        {"file:///C:/windows/notepad.exe", nullptr, {}, {}},
        {"notepad.exe", nullptr, {}, {}},
        {"javascript:alert(1)", nullptr, {}, {}},
        {"http://", nullptr, {}, {}},
        {"http://127.0.0.1/login", "user=游客&id=1", {}, {"ShowHallPage http://127.0.0.1/login 1 user=游客&id=1"}},
    };
    for (const auto& c : cases) {
        // One link and one main window serve all rows, so both records are emptied before the next
        // address is set.
        link.opened.clear();
        main.calls.clear();
        link.SetUrl(c.url, c.postData);
        link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        EXPECT_EQ(c.opened, link.opened) << c.url;
        EXPECT_EQ(c.hallPage, main.calls) << c.url;
    }
}

// A static control without SS_NOTIFY answers hit tests as transparent, so a real click goes to
// what lies beneath it. That is why this test uses Click and not SendMessage.
TEST_F(Controls, HyperLinkNeedsTheNotifyStyleForClicks)
{
    RecordingLink link;
    ASSERT_TRUE(link.SubclassDlgItem(IDC_TEST_LINK, host));
    link.SetUrl("http://127.0.0.1/");
    // Checks the starting condition: had the dialog template already set the style, the first half
    // would prove nothing.
    ASSERT_FALSE(link.GetStyle() & SS_NOTIFY);
    Click(link, 3, 3);
    EXPECT_TRUE(link.opened.empty()) << "the click went past the label";

    link.SetNotify(TRUE);
    Click(link, 3, 3);
    EXPECT_EQ(std::vector<std::string>{"http://127.0.0.1/"}, link.opened);
}

TEST_F(Controls, HyperLinkColourAndUnderlineShowAtOnce)
{
    CHyperLink link;
    ASSERT_TRUE(link.SubclassDlgItem(IDC_TEST_LINK, host));
    const COLORREF red = RGB(200, 0, 0);
    link.SetText("Lumo游戏大厅").SetTextColor(red);
    // The picture is taken straight after the setters, with no Invalidate or message pump in this
    // test, so the setters themselves have to bring the new look about. The count serves as the
    // baseline for the underlined picture.
    const int plain = CountColour(WindowPicture(link), red);
    EXPECT_GT(plain, 0);
    link.SetUnderline(TRUE);
    const WindowPicture underlined(link);
    underlined.Save("hyperlink.bmp");
    EXPECT_GT(CountColour(underlined, red), plain) << "the underline adds a line of the text colour";
}

TEST_F(Controls, CaptionStaticDrawsItsEllipseAndCentredText)
{
    CCaptionStatic caption;
    ASSERT_TRUE(caption.SubclassDlgItem(IDC_TEST_CAPTION, host));
    caption.MoveWindow(100, 0, 120, 40);
    caption.Invalidate();
    PumpMessages(50);
    const WindowPicture picture(caption);
    picture.Save("caption-static.bmp");
    // In a window of 120 by 40 an ellipse touches the left edge at half height, (0, 20), and the
    // top edge at half width, (60, 0).
    EXPECT_EQ(RGB(0, 0, 0), picture.Pixel(0, 20)) << "the outline at the left";
    EXPECT_EQ(RGB(0, 0, 0), picture.Pixel(60, 0)) << "the outline at the top";
    // The bounds start crossed, so if no pixel matches they stay at 120 and 0 and the assertion
    // after the loop fails.
    int left = 120, right = 0;
    for (int y = 5; y < 35; ++y) {
        for (int x = 10; x < 110; ++x) {
            if (picture.Pixel(x, y) == ::GetSysColor(COLOR_WINDOWTEXT)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_LT(left, right) << "the caption is drawn";
    EXPECT_LE(std::abs((left + right) / 2 - 60), 3) << "centred: " << left << ".." << right;
}

namespace {

// The host laid out for a vertical bar at x 200..204 between a control on
// its left (0..200) and one on its right (204..600).
class Splitters : public Controls
{
protected:
    void SetUp() override
    {
        Controls::SetUp();
        ::MoveWindow(host.GetDlgItem(IDC_TEST_LEFT), 0, 30, 200, 100, FALSE);
        ::MoveWindow(host.GetDlgItem(IDC_TEST_VBAR), 200, 30, 4, 100, FALSE);
        ::MoveWindow(host.GetDlgItem(IDC_TEST_RIGHT), 204, 30, 396, 100, FALSE);
        ::MoveWindow(host.GetDlgItem(IDC_TEST_HBAR), 0, 200, 600, 4, FALSE);
        ASSERT_TRUE(vertical.Attach(&host, IDC_TEST_VBAR));
        // At least 50 pixels stay on the left and 60 on the right. With a 4-pixel bar in a width
        // of 600, the bar's left edge can go from 50 to 536.
        vertical.SetMinSizes(50, 60);
        vertical.AddLeftControl(IDC_TEST_LEFT);
        vertical.AddRightControl(IDC_TEST_RIGHT);
        vertical.LayoutControls();
    }
    // Returns a child's rectangle in the host's client coordinates. MapWindowPoints treats the
    // rectangle as two points and converts both corners from the screen.
    RECT ChildRect(UINT id)
    {
        RECT rect;
        ::GetWindowRect(host.GetDlgItem(id), &rect);
        ::MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    // A message posted during a drag (to the bar when no window is given).
    struct Posted
    {
        // Null stands for the bar being dragged; Drag fills in its handle when posting.
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    // Presses the bar at (2, 50) and lets the posted messages run the drag.
    void Drag(CSplitterBar& bar, std::vector<Posted> during)
    {
        // Scheduled before the press, so the messages arrive even while the press is still being
        // handled. The list is copied into the callback, but the bar is held by reference and has
        // to outlive it.
        RunLater(20, [&bar, during] {
            for (const Posted& msg : during)
                ::PostMessageA(msg.window ? msg.window : bar.m_hWnd, msg.message, msg.wParam, msg.lParam);
        });
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 50));
        PumpMessages(30);
    }
    // The coordinates are relative to the bar's client area, like those of the press, and may be
    // negative: MAKELPARAM keeps the low 16 bits of each.
    static Posted Move(int x, int y) { return Posted{nullptr, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y)}; }
    static Posted Message(UINT message, WPARAM wParam = 0) { return Posted{nullptr, message, wParam, 0}; }

    CSplitterBarV vertical;
};

}  // namespace

TEST_F(Splitters, DragMovesTheBarAndItsControlsAndTellsTheDialog)
{
    // The expected offset is the last position less the press point at x 2: 32 - 2 = 30, -38 - 2 =
    // -40 and 22 - 2 = 20. The intermediate move to 10 adds nothing of its own.
    const struct {
        const char* name;
        std::vector<Posted> during;
        int offset;
    } cases[] = {
        {"button up", {Move(10, 50), Move(32, 50), Message(WM_LBUTTONUP)}, 30},
        {"escape keeps the place", {Move(-38, 50), Message(WM_KEYDOWN, VK_ESCAPE)}, -40},
        {"right button", {Move(22, 50), Message(WM_RBUTTONDOWN)}, 20},
    };
    // The cases share one bar, so the offsets add up: its left edge goes from 200 to 230, then
    // 190, then 210.
    int barLeft = 200;
    for (const auto& c : cases) {
        host.splitterMoves.clear();
        Drag(vertical, c.during);
        barLeft += c.offset;
        ASSERT_EQ(1u, host.splitterMoves.size()) << c.name;
        EXPECT_EQ(c.offset, host.splitterMoves[0].first) << c.name;
        EXPECT_EQ(UINT(IDC_TEST_VBAR), host.splitterMoves[0].second);
        EXPECT_EQ(barLeft, ChildRect(IDC_TEST_VBAR).left) << c.name;
        EXPECT_EQ(barLeft, ChildRect(IDC_TEST_LEFT).right) << c.name;
        EXPECT_EQ(0, ChildRect(IDC_TEST_LEFT).left);
        EXPECT_EQ(barLeft + 4, ChildRect(IDC_TEST_RIGHT).left) << c.name;
        EXPECT_EQ(600, ChildRect(IDC_TEST_RIGHT).right);
        // Whichever way the drag ended, it must have given up the mouse capture, or the next
        // case's press would be ignored.
        EXPECT_EQ(nullptr, ::GetCapture());
    }
}

TEST_F(Splitters, NothingHappensWithoutAMoveOrARange)
{
    // The move goes to the very point of the press, so the offset is 2 - 2 = 0.
    Drag(vertical, {Move(2, 50), Message(WM_LBUTTONUP)});
    EXPECT_TRUE(host.splitterMoves.empty()) << "offset 0 sends nothing";

    CWindow other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10}, nullptr, 0));
    ::SetCapture(other);
    Drag(vertical, {Move(30, 50), Message(WM_LBUTTONUP)});
    EXPECT_EQ(other.m_hWnd, ::GetCapture()) << "a press while another window holds the capture is ignored";
    ::ReleaseCapture();

    // Both minimums and the bar need 400 + 400 + 4 = 804 pixels of the 600 there are, so no
    // position is allowed and the bar stays at 200.
    vertical.SetMinSizes(400, 400);  // the dialog is too narrow for both
    Drag(vertical, {Move(30, 50), Message(WM_LBUTTONUP)});
    EXPECT_EQ(200, ChildRect(IDC_TEST_VBAR).left);
    EXPECT_TRUE(host.splitterMoves.empty());
}

TEST_F(Splitters, CursorIsConfinedToTheRange)
{
    RECT clip = {};
    // The clip rectangle has to be read while the drag is running; the button-up posted right
    // after it ends the drag and lets the press below return.
    RunLater(20, [&] {
        ::GetClipCursor(&clip);
        vertical.PostMessage(WM_LBUTTONUP);
    });
    vertical.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 50));
    POINT origin = {0, 0};
    ::ClientToScreen(host, &origin);
    // The bar's left edge from 50 to 600 - 60 - 4 + 1, the press point 2 pixels in.
    EXPECT_EQ(origin.x + 2 + 50, clip.left);
    // A clip rectangle excludes its right edge, hence the + 1: the furthest cursor column puts the
    // bar at 536, and the right control then starts at 540 with its minimum of 60.
    EXPECT_EQ(origin.x + 2 + 600 - 60 - 4 + 1, clip.right);
    // Vertically the cursor is held to the bar's own rows, 30 to 130 in the host.
    EXPECT_EQ(origin.y + 30, clip.top);
    EXPECT_EQ(origin.y + 130, clip.bottom);
}

TEST_F(Splitters, KeysOtherThanEscapeAreSwallowedDuringADrag)
{
    CWindow edit;
    ASSERT_TRUE(edit.CreateEx(0, "EDIT", "abc", WS_CHILD | WS_VISIBLE, RECT{300, 250, 400, 270}, host, 77));
    // Puts the caret before the "a", so that a Delete key that got through would leave "bc".
    edit.SendMessage(EM_SETSEL, 0, 0);
    // The key is addressed to the edit control and not to the bar, so the drag has to take it out
    // of the queue on behalf of other windows.
    Drag(vertical, {Posted{edit, WM_KEYDOWN, VK_DELETE, 0}, Move(12, 50), Message(WM_LBUTTONUP)});
    PumpMessages(30);
    EXPECT_EQ("abc", edit.GetWindowText());
    EXPECT_EQ(1u, host.splitterMoves.size());
}

TEST_F(Splitters, HorizontalBarSendsItsSignedOffset)
{
    CSplitterBarH horizontal;
    ASSERT_TRUE(horizontal.Attach(&host, IDC_TEST_HBAR));
    horizontal.SetMinSizes(20, 20);
    // Drag presses at y 50, so moving to y 25 gives -25 and takes the bar from 200 to 175. The
    // press point lies below the 4-pixel bar, which does not matter because only the difference
    // counts.
    Drag(horizontal, {Move(2, 25), Message(WM_LBUTTONUP)});
    ASSERT_EQ(1u, host.splitterMoves.size());
    EXPECT_EQ(-25, host.splitterMoves[0].first);
    EXPECT_EQ(UINT(IDC_TEST_HBAR), host.splitterMoves[0].second);
    EXPECT_EQ(175, ChildRect(IDC_TEST_HBAR).top);
}

TEST_F(Controls, ToolTipsUseTheLobbysDelays)
{
    CToolTipCtrlEx tip;
    ASSERT_TRUE(tip.Create(host));
    HWND link = host.GetDlgItem(IDC_TEST_LINK), caption = host.GetDlgItem(IDC_TEST_CAPTION);
    tip.AddWindowTool(link, "链接提示");
    tip.AddWindowTool(caption, "标题提示");
    EXPECT_TRUE(tip.AddRectTool(host, 9, RECT{0, 150, 100, 200}, "区域提示"));
    EXPECT_EQ(3, tip.SendMessage(TTM_GETTOOLCOUNT));
    EXPECT_EQ(100, tip.SendMessage(TTM_GETDELAYTIME, TTDT_INITIAL));
    EXPECT_EQ(5000, tip.SendMessage(TTM_GETDELAYTIME, TTDT_AUTOPOP));

    char text[64] = {};
    TTTOOLINFOA info = {};
    // The V1 size ends at lpszText, so the query works with version 5 of the common controls as
    // well as with version 6.
    info.cbSize = TTTOOLINFOA_V1_SIZE;
    info.hwnd = host;
    // A tool added with TTF_IDISHWND is identified by its window handle, so the lookup needs the
    // handle as the id and the parent in hwnd.
    info.uId = reinterpret_cast<UINT_PTR>(link);
    info.lpszText = text;
    ASSERT_TRUE(tip.SendMessage(TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(UINT(TTF_IDISHWND | TTF_SUBCLASS), info.uFlags & (TTF_IDISHWND | TTF_SUBCLASS));
    EXPECT_STREQ("链接提示", text);
}

TEST_F(Controls, SliderIgnoresTheKeyboardAndShowsItsBackground)
{
    CSkinSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | TBS_HORZ, RECT{460, 220, 590, 250}, host, 1200));
    slider.SetRange(0, 10, TRUE);
    // The middle of the range leaves room both ways, so any of the keys below would show as a
    // changed position, Home as 0 and End as 10.
    slider.SetPos(5);
    // Shown over the painted dialog (an empty part of it), as a dialog's slider is.
    host.Invalidate();
    PumpMessages(100);
    slider.ShowWindow(SW_SHOW);
    PumpMessages(100);

    for (UINT key : {VK_RIGHT, VK_LEFT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END}) {
        slider.SendMessage(WM_KEYDOWN, key, 1);
        slider.SendMessage(WM_KEYUP, key, 0xC0000001);
        EXPECT_EQ(5, slider.GetPos()) << "key " << key;
    }
    RECT channel = {};
    slider.SendMessage(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    // Two pixels inside the channel's right end lies well beyond the thumb at the middle, so the
    // slider pages towards its maximum.
    slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(channel.right - 2, (channel.top + channel.bottom) / 2));
    slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(channel.right - 2, (channel.top + channel.bottom) / 2));
    EXPECT_GT(slider.GetPos(), 5) << "a click on the channel still pages";

    slider.Invalidate();
    PumpMessages(50);
    const WindowPicture picture(slider);
    picture.Save("slider.bmp");
    EXPECT_EQ(kHostBackground, picture.Pixel(1, 1)) << "the dialog shows behind the slider";
}

TEST(GdiObjectSet, DeletesTheObjectsItHolds)
{
    HGDIOBJ brush = ::CreateSolidBrush(RGB(1, 2, 3)), pen = ::CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
    {
        CGdiObjectSet set;
        // Slots 2 and 5 are filled and others stay empty, so the set's destruction has to cope
        // with gaps. The raw handles are kept outside the set to query them afterwards.
        set.m_objects[2].Attach(brush);
        set.m_objects[5].Attach(pen);
        EXPECT_EQ(OBJ_BRUSH, static_cast<int>(::GetObjectType(brush)));
    }
    // GetObjectType returns 0 for a handle that no longer names an object. Nothing creates GDI
    // objects in between that could take over the handle value.
    EXPECT_EQ(0u, ::GetObjectType(brush));
    EXPECT_EQ(0u, ::GetObjectType(pen));
}
