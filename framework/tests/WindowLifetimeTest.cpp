// Window objects let go from inside their own handlers: they stay until the
// last handler on the stack has returned, ignore what arrives meanwhile, and
// go then; the guard reports one deleted under its handler.
#include <gtest/gtest.h>

#include <functional>
#include <new>

#include "Window.h"
#include "WindowLifetimeGuard.h"

namespace {

// Messages from WM_APP up are left to the application, so no system message takes the test branch
// in OnMessage.
constexpr UINT WM_TEST_ACT = WM_APP + 7;
constexpr UINT kButtonId = 10;

// Counts its deletion; WM_TEST_ACT runs `act`, a click on its button runs
// `onClick`; owns itself once its window is gone.
class Probe : public CWindow
{
public:
    explicit Probe(int& deleted, bool ownsItself = false) : m_deleted(deleted), m_bOwnsItself(ownsItself) {}
    ~Probe() override { ++m_deleted; }

    // The button needs m_hWnd, so it is made second, and a failure of either window returns false.
    // The probe's own id is 1, which keeps a nested probe apart from kButtonId in its parent's
    // OnCommand.
    BOOL Create(HWND parent = nullptr)
    {
        const DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
        return CreateEx(0, nullptr, "probe", style, RECT{0, 0, 120, 80}, parent, 1) &&
               button.CreateEx(0, "BUTTON", "ok", WS_CHILD | WS_VISIBLE, RECT{0, 0, 40, 20}, m_hWnd, kButtonId);
    }

    std::function<void()> act;
    std::function<void()> onClick;
    int acts = 0;
    int ignored = 0;
    CWindow button;

protected:
    // The count goes up before the action runs, and no member is touched after it, because the
    // action may have ended the object by then.
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg != WM_TEST_ACT)
            return CWindow::OnMessage(msg, wParam, lParam);
        ++acts;
        if (act) {
            // A copy: the object may go inside.
            const std::function<void()> run = act;
            run();
        }
        return 0;
    }
    BOOL OnCommand(UINT, UINT id, HWND) override
    {
        if (id == kButtonId && onClick) {
            // Copied for the same reason as in OnMessage: the function being run must outlive the
            // member it came from.
            const std::function<void()> run = onClick;
            run();
        }
        return TRUE;
    }
    // Counts only the test message, so that a test can tell a message that arrived after the
    // disposal from one that ran `act`.
    LRESULT OnDisposedMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_TEST_ACT)
            ++ignored;
        return CWindow::OnDisposedMessage(msg, wParam, lParam);
    }
    void OnFinalMessage() override
    {
        // Only a probe made to own itself is disposed here. Others belong to the test, and one of
        // them lives on the stack.
        if (m_bOwnsItself)
            Dispose(this);
    }

private:
    // A reference to the test's counter, which can still be read once the object is gone.
    int& m_deleted;
    bool m_bOwnsItself;
};

// Runs the thread's messages for a moment, as a modal box would.
void RunModalLoop()
{
    const DWORD end = ::GetTickCount() + 50;
    MSG msg;
    while (::GetTickCount() < end) {
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(1);
    }
}

class WindowLifetime : public ::testing::Test
{
protected:
    // Lives as long as each test of the fixture, so a deletion under a handler fails that test
    // even where its own checks pass.
    WindowLifetimeGuard guard;
    int deleted = 0;
};

}  // namespace

TEST_F(WindowLifetime, ADisposeOutsideAnyHandlerDeletesAtOnce)
{
    auto* probe = new Probe(deleted);
    ASSERT_TRUE(probe->Create());
    // The handle is copied first, since the object can't be asked for it after the disposal.
    const HWND window = *probe;
    CWindow::Dispose(probe);
    EXPECT_EQ(1, deleted);
    EXPECT_FALSE(::IsWindow(window));
    CWindow::Dispose(nullptr);
}

TEST_F(WindowLifetime, DisposedUnderItsHandlerItWaitsIgnoringMessagesThenGoes)
{
    auto* probe = new Probe(deleted);
    ASSERT_TRUE(probe->Create());
    const HWND window = *probe;
    bool waited = false, hidden = false;
    probe->act = [&] {
        CWindow::Dispose(probe);
        CWindow::Dispose(probe);  // a second call changes nothing
        hidden = !::IsWindowVisible(window);
        // A box's loop delivers what was posted meanwhile.
        probe->PostMessage(WM_TEST_ACT);
        RunModalLoop();
        // The counter is looked at first: if the object had gone already, the && stops before
        // reading it.
        waited = deleted == 0 && probe->IsDisposed() && ::IsWindow(window);
    };
    ::SendMessageA(window, WM_TEST_ACT, 0, 0);
    EXPECT_TRUE(waited);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(1, deleted);
    EXPECT_FALSE(::IsWindow(window));
}

TEST_F(WindowLifetime, APostedMessageToADisposedWindowReachesOnlyItsDisposedHandler)
{
    auto* probe = new Probe(deleted);
    ASSERT_TRUE(probe->Create());
    int acts = -1, ignored = -1;
    // SendMessageA within the thread runs the window procedure before it returns, so both counters
    // are final when read. The outer message makes acts 1, and the inner one must raise ignored
    // instead of acts.
    probe->act = [&] {
        CWindow::Dispose(probe);
        ::SendMessageA(*probe, WM_TEST_ACT, 0, 0);
        acts = probe->acts;
        ignored = probe->ignored;
    };
    ::SendMessageA(*probe, WM_TEST_ACT, 0, 0);
    EXPECT_EQ(1, acts);
    EXPECT_EQ(1, ignored);
    EXPECT_EQ(1, deleted);
}

TEST_F(WindowLifetime, AWindowThatOwnsItselfAndIsClosedByItsButtonGoesAfterTheClick)
{
    // No line here disposes the probe. The click reaches OnCommand, which runs onClick,
    // DestroyWindow leads to OnFinalMessage, and that calls Dispose while OnCommand is still on
    // the stack.
    auto* probe = new Probe(deleted, true);
    ASSERT_TRUE(probe->Create());
    const HWND window = *probe;
    // Starts at -1 so that a handler that never ran fails the check for 0.
    int deletedInside = -1;
    probe->onClick = [&] {
        probe->DestroyWindow();
        deletedInside = deleted;
    };
    ::SendMessageA(probe->button, BM_CLICK, 0, 0);
    EXPECT_EQ(0, deletedInside);
    EXPECT_EQ(1, deleted);
    EXPECT_FALSE(::IsWindow(window));
}

TEST_F(WindowLifetime, AnOwnerDisposedFromTheHandlerOfAChildInsideItWaitsForThatHandler)
{
    // On the stack, so it is deleted only at the end of the body, after the last count is checked.
    Probe parent(deleted);
    ASSERT_TRUE(parent.Create());
    auto* owner = new Probe(deleted);
    ASSERT_TRUE(owner->Create(parent));
    int deletedInside = -1;
    owner->button.DestroyWindow();
    auto* child = new Probe(deleted);
    ASSERT_TRUE(child->Create(*owner));
    // Only the child's handler is on the stack when the owner is disposed, none of the owner's
    // own. The owner must still wait, then go alone: the count is 0 inside, 1 after the message,
    // and 2 once the child is disposed too.
    child->act = [&] {
        CWindow::Dispose(owner);  // the child is one of the owner's members here
        deletedInside = deleted;
    };
    ::SendMessageA(*child, WM_TEST_ACT, 0, 0);
    EXPECT_EQ(0, deletedInside);
    EXPECT_EQ(1, deleted) << "the owner";
    CWindow::Dispose(child);
    EXPECT_EQ(2, deleted);
}

TEST_F(WindowLifetime, AHandlerScopeHoldsACallFromElsewhere)
{
    auto* probe = new Probe(deleted);
    ASSERT_TRUE(probe->Create());
    {
        // The scope stands in for a handler on the stack without any message. The disposal inside
        // it is held back until the closing brace.
        CWindow::CHandlerScope scope(*probe);
        CWindow::Dispose(probe);
        EXPECT_EQ(0, deleted);
        EXPECT_TRUE(probe->IsDisposed());
    }
    EXPECT_EQ(1, deleted);
}

TEST_F(WindowLifetime, WindowPtrDisposes)
{
    WindowPtr<Probe> owned = MakeWindow<Probe>(deleted);
    ASSERT_TRUE(owned->Create());
    // A plain pointer is kept because `owned` is empty after the reset inside the handler.
    Probe* probe = owned.get();
    int deletedInside = -1;
    probe->act = [&] {
        owned.reset();
        deletedInside = deleted;
    };
    ::SendMessageA(*probe, WM_TEST_ACT, 0, 0);
    EXPECT_EQ(0, deletedInside);
    EXPECT_EQ(1, deleted);
}

namespace {
// At namespace scope because CountFault is a plain function and can't capture a test's local.
int g_faults = 0;
void CountFault(const CWindow*)
{
    ++g_faults;
}
}  // namespace

// A plain TEST, without the fixture: its guard would report the deletion made here on purpose as a
// failure.
TEST(WindowLifetimeCheck, ReportsAnObjectDestroyedUnderItsOwnHandler)
{
    // The object lies in storage that outlives it, so the handler's return
    // after the fault reads memory that is still there.
    int deleted = 0;
    alignas(Probe) static unsigned char storage[sizeof(Probe)];
    auto* probe = new (storage) Probe(deleted);
    ASSERT_TRUE(probe->Create());
    const HWND window = *probe;
    // The destructor is called directly, since the storage didn't come from the heap. It destroys
    // `act` too, but OnMessage is running its own copy.
    probe->act = [&] { probe->~Probe(); };
    // Reset here so that a repeated run in the same process starts from 0 again.
    g_faults = 0;
    CWindow::SetLifetimeFaultHandler(&CountFault);
    ::SendMessageA(window, WM_TEST_ACT, 0, 0);
    CWindow::SetLifetimeFaultHandler(nullptr);
    EXPECT_EQ(1, g_faults);
    EXPECT_EQ(1, deleted);
}
