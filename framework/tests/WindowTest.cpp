// Windows of the framework: created or subclassed, messages reach the typed
// handlers, and notifications go back to the control that sent them.
#include <gtest/gtest.h>

#include "Button.h"
#include "Window.h"
#include "WindowPicture.h"

namespace {

// Stores what each handler was given in public fields, so a test can send messages first and
// compare plain values afterwards. Nothing here calls the base handlers.
class RecordingWindow : public CWindow
{
public:
    int width = 0, height = 0;
    std::vector<UINT_PTR> timers;
    std::vector<UINT> commands;
    bool finalMessage = false;

protected:
    void OnSize(UINT, int cx, int cy) override
    {
        width = cx;
        height = cy;
    }
    void OnTimer(UINT_PTR id) override
    {
        // A window timer repeats until it is killed. Without this, a 10 ms timer would fire again
        // while the test pumps messages, and the list would hold several 7s instead of the single
        // one expected.
        KillTimer(id);
        timers.push_back(id);
    }
    BOOL OnCommand(UINT, UINT id, HWND) override
    {
        commands.push_back(id);
        return TRUE;
    }
    void OnFinalMessage() override { finalMessage = true; }
};

// A button that handles its own click and colours itself.
class SelfHandlingButton : public CButton
{
public:
    int clicks = 0;
    int drawn = 0;
    // A brush created for this object has its own handle, so a test can tell by comparing handles
    // that the answer came from this button. The object owns it and deletes it in the destructor.
    HBRUSH brush = ::CreateSolidBrush(RGB(1, 2, 3));
    ~SelfHandlingButton() override { ::DeleteObject(brush); }

protected:
    BOOL OnReflectCommand(UINT code) override
    {
        // Other notification codes are declined with FALSE, so the count rises only for a click.
        if (code != BN_CLICKED)
            return FALSE;
        ++clicks;
        return TRUE;
    }
    HBRUSH OnReflectCtlColor(HDC, UINT) override { return brush; }
    BOOL OnReflectDrawItem(DRAWITEMSTRUCT*) override
    {
        ++drawn;
        return TRUE;
    }
};

RECT Rect(int left, int top, int right, int bottom)
{
    return RECT{left, top, right, bottom};
}

}  // namespace

TEST(Window, OwnWindowReachesTypedHandlers)
{
    RecordingWindow window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "窗口", WS_POPUP | WS_VISIBLE, Rect(10, 10, 210, 110), nullptr, 0));
    EXPECT_EQ(&window, CWindow::FromHandle(window));
    EXPECT_EQ(nullptr, CWindow::FromHandle(::GetDesktopWindow()));
    EXPECT_EQ("窗口", window.GetWindowText());

    // A WS_POPUP window without border or caption has a client area as large as the window, so the
    // size message carries exactly 300 and 120.
    window.MoveWindow(10, 10, 300, 120);
    EXPECT_EQ(300, window.width);
    EXPECT_EQ(120, window.height);

    window.SetTimer(7, 10);
    // Timer messages are delivered through the message queue, so the handler cannot run until
    // messages are pumped.
    PumpMessages(100);
    EXPECT_EQ(std::vector<UINT_PTR>{7}, window.timers);

    window.DestroyWindow();
    // Both effects must be complete when DestroyWindow returns; no messages are pumped in between.
    EXPECT_EQ(nullptr, window.m_hWnd);
    EXPECT_TRUE(window.finalMessage);
}

TEST(Window, NotificationsAreReflectedToTheirControl)
{
    RecordingWindow parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, Rect(0, 0, 200, 100), nullptr, 0));
    SelfHandlingButton own;
    ASSERT_TRUE(own.Create("按钮", WS_CHILD | WS_VISIBLE, Rect(0, 0, 80, 24), parent, 11));
    // This button has no CWindow object, which makes it the counterpart to the reflected one. For
    // a child window the menu argument carries the control id, here 12.
    HWND plain = ::CreateWindowExA(0, "BUTTON", "plain", WS_CHILD | WS_VISIBLE, 90, 0, 80, 24, parent,
                                   reinterpret_cast<HMENU>(12), nullptr, nullptr);

    ::SendMessageA(own, BM_CLICK, 0, 0);
    ::SendMessageA(plain, BM_CLICK, 0, 0);
    EXPECT_EQ(1, own.clicks);
    // Comparing the whole list also proves that id 11 is absent: OnReflectCommand returned TRUE
    // for it, and the parent's OnCommand was not run.
    EXPECT_EQ(std::vector<UINT>{12}, parent.commands) << "only the plain button's click reaches the parent";

    HDC dc = ::GetDC(parent);
    EXPECT_EQ(reinterpret_cast<LRESULT>(own.brush),
              ::SendMessageA(parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(own.m_hWnd)));
    ::ReleaseDC(parent, dc);

    // An owner-drawn button asks its parent to draw it, which is the request that has to be
    // reflected. UpdateWindow then paints at once, without a message loop, because Invalidate has
    // left an area to repaint.
    own.ModifyStyle(0, BS_OWNERDRAW);
    own.Invalidate();
    own.UpdateWindow();
    EXPECT_GT(own.drawn, 0);
}

TEST(Window, UnsubclassGivesTheWindowBack)
{
    RecordingWindow parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP, Rect(0, 0, 200, 100), nullptr, 0));
    HWND plain = ::CreateWindowExA(0, "BUTTON", "plain", WS_CHILD, 0, 0, 80, 24, parent,
                                   reinterpret_cast<HMENU>(12), nullptr, nullptr);
    SelfHandlingButton button;
    ASSERT_TRUE(button.SubclassDlgItem(12, parent));
    // The temporary is refused and destroyed at the end of this statement. The click that follows
    // shows that the first object is still attached.
    EXPECT_FALSE(SelfHandlingButton().SubclassWindow(plain)) << "a window has one object";
    ::SendMessageA(plain, BM_CLICK, 0, 0);
    EXPECT_EQ(1, button.clicks);

    EXPECT_EQ(plain, button.UnsubclassWindow());
    EXPECT_EQ(nullptr, CWindow::FromHandle(plain));
    ::SendMessageA(plain, BM_CLICK, 0, 0);
    // The count stays at 1 while the parent now records 12: the second click took the ordinary
    // route because no object is left to reflect it to.
    EXPECT_EQ(1, button.clicks);
    EXPECT_EQ(std::vector<UINT>{12}, parent.commands);
    EXPECT_TRUE(::IsWindow(plain));
}

namespace {

// Holds the procedure that ProcedureOnTop replaced. It has to be set before the next message
// reaches the button, since every message is passed on through it.
WNDPROC g_underneath = nullptr;
int g_passedOn = 0;
LRESULT CALLBACK ProcedureOnTop(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ++g_passedOn;
    // A value returned by SetWindowLongPtr may be a special handle rather than a plain address, so
    // it has to be called through CallWindowProc.
    return ::CallWindowProcA(g_underneath, window, msg, wParam, lParam);
}

}  // namespace

// A tool tip subclasses the controls it watches on top of ours: the control
// still handles its own notifications, and giving it back leaves the other
// procedure in place.
TEST(Window, ControlSubclassedAgainOnTopKeepsItsObject)
{
    RecordingWindow parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, Rect(0, 0, 200, 100), nullptr, 0));
    HWND plain = ::CreateWindowExA(0, "BUTTON", "plain", WS_CHILD | WS_VISIBLE, 0, 0, 80, 24, parent,
                                   reinterpret_cast<HMENU>(13), nullptr, nullptr);
    SelfHandlingButton button;
    ASSERT_TRUE(button.SubclassDlgItem(13, parent));
    g_underneath = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(plain, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ProcedureOnTop)));
    EXPECT_EQ(&button, CWindow::FromHandle(plain));
    ::SendMessageA(plain, BM_CLICK, 0, 0);
    EXPECT_EQ(1, button.clicks);
    EXPECT_TRUE(parent.commands.empty());
    button.ModifyStyle(0, BS_OWNERDRAW);
    button.Invalidate();
    button.UpdateWindow();
    EXPECT_GT(button.drawn, 0) << "the parent's drawing request reached the control";

    // Our procedure is no longer the outermost one here, so writing the button's first procedure
    // back would cut ProcedureOnTop out of the chain.
    button.UnsubclassWindow();
    EXPECT_EQ(nullptr, CWindow::FromHandle(plain));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&ProcedureOnTop), ::GetWindowLongPtrA(plain, GWLP_WNDPROC));
    // The clicks and painting above were counted too. After the reset, a single WM_NULL must give
    // exactly 1, which shows that the chain still works once the object has left it.
    g_passedOn = 0;
    ::SendMessageA(plain, WM_NULL, 0, 0);
    EXPECT_EQ(1, g_passedOn);
}
