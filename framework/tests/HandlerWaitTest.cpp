// What waits for a handler's wait, and what comes after the user's input:
// messages other threads send while a handler waits (HandlerWaitScope.h),
// a step's outcome posted after the queued input, and a modal dialog
// opened after a wait (AfterQueuedInput.h).
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "AfterQueuedInput.h"
#include "Dialog.h"
#include "FrameworkTest.h"
#include "HandlerWaitScope.h"
#include "Window.h"
#include "WindowPicture.h"

namespace {

constexpr UINT WM_OUTCOME = WM_APP + 7;

// Records the messages that reach its handlers, in order.
class MessageLog : public CWindow
{
public:
    std::vector<UINT> seen;
    // Run by a click, after it is recorded.
    std::function<void()> onClick;
    // Run by a step's outcome, after it is recorded.
    std::function<void()> onOutcome;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        switch (msg) {
        case WM_CLOSE:
        case WM_ENDSESSION:
        case WM_SYSCOMMAND:
        case WM_COMMAND:
            seen.push_back(msg);
            return 0;
        case WM_OUTCOME:
            seen.push_back(msg);
            if (onOutcome)
                onOutcome();
            return 0;
        case WM_LBUTTONDOWN:
            seen.push_back(msg);
            if (onClick)
                onClick();
            return 0;
        case WM_SETTEXT:
            seen.push_back(msg);
            break;
        default:
            break;
        }
        return CWindow::OnMessage(msg, wParam, lParam);
    }
};

// Hands out only what other threads send, as the gate's wait does, until
// the flag is set.
void HandleSentUntil(const std::atomic<bool>& done)
{
    while (!done) {
        MSG msg;
        ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_SENDMESSAGE);
    }
}

// Dispatches what is queued (and what the system makes of it) for a while.
void DispatchQueued()
{
    PumpMessages(100);
}

// The user clicks the middle of the window with the mouse.
bool ClickWithTheMouse(HWND window)
{
    RECT place = {};
    ::GetWindowRect(window, &place);
    ::SetCursorPos((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    return ::SendInput(2, click, sizeof(INPUT)) == 2;
}

// A modal dialog over the owner that notes, as it opens, what the owner has
// seen by then and which dialog of the test it is; it closes itself.
class NotingDialog : public CDialog
{
public:
    NotingDialog(HWND owner, const MessageLog& log, std::vector<std::string>& opened, const char* name)
        : CDialog(IDD_FRAMEWORK_TEST, owner), m_log(log), m_opened(opened), m_name(name)
    {
    }
    std::vector<UINT> seenAtOpen;
    bool initialised = false;

protected:
    BOOL OnInitDialog() override
    {
        initialised = true;
        seenAtOpen = m_log.seen;
        m_opened.push_back(m_name);
        PostMessage(WM_COMMAND, IDCANCEL);
        return TRUE;
    }

private:
    const MessageLog& m_log;
    std::vector<std::string>& m_opened;
    const char* m_name;
};

// A modal question that stays open a moment (the loops of the held input
// go on inside it meanwhile) and is then answered "yes".
class LingeringQuestion : public CDialog
{
public:
    explicit LingeringQuestion(HWND owner, UINT openForMs = 150)
        : CDialog(IDD_FRAMEWORK_TEST, owner), m_openForMs(openForMs)
    {
    }

protected:
    BOOL OnInitDialog() override
    {
        SetTimer(1, m_openForMs);
        return TRUE;
    }
    void OnTimer(UINT_PTR) override
    {
        KillTimer(1);
        EndDialog(IDYES);
    }

private:
    UINT m_openForMs;
};

// A modal dialog that runs a step as it opens and stays open until it is
// ended: its loop is the one that runs while the step's outcome waits.
class StepDialog : public CDialog
{
public:
    explicit StepDialog(std::function<void()> step) : CDialog(IDD_FRAMEWORK_TEST, nullptr), m_step(std::move(step))
    {
    }

protected:
    BOOL OnInitDialog() override
    {
        m_step();
        return TRUE;
    }

private:
    std::function<void()> m_step;
};

// The window the user clicks, on top and visible.
bool OpenClickTarget(MessageLog& window)
{
    if (!window.CreateEx(WS_EX_TOPMOST, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{100, 100, 200, 200}, nullptr, 0))
        return false;
    PumpMessages(200);
    return true;
}

// A window that stays busy for a while: each paint posts it a message and
// asks for the next paint, as an opening room drawing what keeps coming
// does, so something is always queued (the system's timers never come).
class BusyWindow : public CWindow
{
public:
    explicit BusyWindow(ULONGLONG busyForMs) : m_busyUntil(::GetTickCount64() + busyForMs) {}
    bool Busy() const { return ::GetTickCount64() < m_busyUntil; }

protected:
    void OnPaint() override
    {
        PAINTSTRUCT paint;
        ::BeginPaint(m_hWnd, &paint);
        ::EndPaint(m_hWnd, &paint);
        if (!Busy())
            return;
        PostMessage(WM_NULL);
        Invalidate(FALSE);
    }

private:
    const ULONGLONG m_busyUntil;
};

// A window that posts itself its message again each time it handles it,
// for a while: something posted is always queued, paint or none.
class RepostingWindow : public CWindow
{
public:
    static constexpr UINT WM_AGAIN = WM_APP + 9;
    explicit RepostingWindow(ULONGLONG busyForMs) : m_busyUntil(::GetTickCount64() + busyForMs) {}
    bool Busy() const { return ::GetTickCount64() < m_busyUntil; }
    bool Start()
    {
        return CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{300, 100, 400, 200}, nullptr, 0) &&
               PostMessage(WM_AGAIN);
    }

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_AGAIN) {
            if (Busy())
                PostMessage(WM_AGAIN);
            return 0;
        }
        return CWindow::OnMessage(msg, wParam, lParam);
    }

private:
    const ULONGLONG m_busyUntil;
};

// Runs the thread's messages as the program's loop does, until the
// condition holds, the program quits or the time is up; whether it quit.
bool RunAsTheProgramUntil(const std::function<bool()>& done, ULONGLONG forMs)
{
    const ULONGLONG end = ::GetTickCount64() + forMs;
    while (!done() && ::GetTickCount64() < end) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return true;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            EndHoldOnceInputHandled();
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return false;
}

// How long past its bound a box may come on a loaded machine.
constexpr ULONGLONG kBoundSlackMs = 800;

}  // namespace

// Another program asks the window to close, the session to end, a system
// command, or presses a button while a handler waits: the sender is
// answered at once, nothing runs inside the wait, and each comes after it,
// in order. A text sent meanwhile is answered inside the wait.
TEST(HandlerWait, WhatAnotherThreadSendsToStartWorkWaitsForTheWait)
{
    MessageLog window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "", WS_POPUP, RECT{0, 0, 100, 50}, nullptr, 0));
    const UINT sent[] = {WM_CLOSE, WM_ENDSESSION, WM_SYSCOMMAND, WM_COMMAND};
    std::atomic<bool> done{false};
    std::vector<bool> answered;
    {
        const CHandlerWaitScope waiting;
        std::thread sender([&] {
            for (UINT msg : sent) {
                DWORD_PTR result = 1;
                answered.push_back(::SendMessageTimeoutA(window, msg, 0, 0, SMTO_NORMAL, 2000, &result) && result == 0);
            }
            const LPARAM text = reinterpret_cast<LPARAM>("文字");
            ::SendMessageTimeoutA(window, WM_SETTEXT, 0, text, SMTO_NORMAL, 2000, nullptr);
            done = true;
        });
        HandleSentUntil(done);
        sender.join();
        EXPECT_EQ(std::vector<UINT>{WM_SETTEXT}, window.seen) << "only the text ran inside the wait";
    }
    EXPECT_EQ(std::vector<bool>(4, true), answered);
    DispatchQueued();
    EXPECT_EQ((std::vector<UINT>{WM_SETTEXT, WM_CLOSE, WM_ENDSESSION, WM_SYSCOMMAND, WM_COMMAND}), window.seen);
}

// The thread's own sending, and another's outside a wait, run at once.
TEST(HandlerWait, ACloseOfTheThreadItselfOrOutsideAWaitRunsAtOnce)
{
    MessageLog window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "", WS_POPUP, RECT{0, 0, 100, 50}, nullptr, 0));
    {
        const CHandlerWaitScope waiting;
        ::SendMessageA(window, WM_CLOSE, 0, 0);
    }
    std::atomic<bool> done{false};
    std::thread sender([&] {
        ::SendMessageTimeoutA(window, WM_CLOSE, 0, 0, SMTO_NORMAL, 2000, nullptr);
        done = true;
    });
    HandleSentUntil(done);
    sender.join();
    EXPECT_EQ((std::vector<UINT>{WM_CLOSE, WM_CLOSE}), window.seen);
    DispatchQueued();  // the mark of the waits' input
}

// A step's outcome posted after the queued input reaches its window after
// the user's click made before it, and after what was posted before it.
TEST(AfterQueuedInput, TheOutcomeComesAfterTheClickQueuedBeforeIt)
{
    MessageLog window;
    ASSERT_TRUE(
        window.CreateEx(WS_EX_TOPMOST, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{100, 100, 200, 200}, nullptr, 0));
    PumpMessages(200);
    ::SetCursorPos(150, 150);
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(2u, ::SendInput(2, click, sizeof(INPUT)));
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(PostAfterQueuedInput(window, WM_OUTCOME, 0, 0));
    for (int waited = 0; waited < 5000 && window.seen.size() < 3; waited += 50)
        PumpMessages(50);
    ::SetCursorPos(0, 0);
    EXPECT_EQ((std::vector<UINT>{WM_CLOSE, WM_LBUTTONDOWN, WM_OUTCOME}), window.seen);
}

TEST(AfterQueuedInput, AWindowGoneMeanwhileGetsNothing)
{
    auto* window = new MessageLog;
    ASSERT_TRUE(window->CreateEx(0, nullptr, "", WS_POPUP, RECT{0, 0, 100, 50}, nullptr, 0));
    HWND handle = *window;
    ASSERT_TRUE(PostAfterQueuedInput(handle, WM_OUTCOME, 0, 0));
    delete window;
    EXPECT_FALSE(PostAfterQueuedInput(handle, WM_OUTCOME, 0, 0));
    DispatchQueued();  // the first is posted to no window
}

// Another thread has neither the window's input nor its loop: its message
// is posted at once.
TEST(AfterQueuedInput, FromAnotherThreadItIsPostedAtOnce)
{
    MessageLog window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "", WS_POPUP, RECT{0, 0, 100, 50}, nullptr, 0));
    std::thread([&] { EXPECT_TRUE(PostAfterQueuedInput(window, WM_OUTCOME, 0, 0)); }).join();
    MSG msg = {};
    ASSERT_TRUE(::PeekMessageA(&msg, window, WM_OUTCOME, WM_OUTCOME, PM_REMOVE));
}

// Steps' outcomes are taken back where the user left what they belong to:
// within a window (its own and those of the windows inside it), or within
// the whole thread; whether they still wait for the input or were posted
// at once by another thread. What lies outside still comes.
struct stWithdrawal
{
    const char* name;
    enum Within { kParent, kChild, kThread } within;
    bool fromAnotherThread;
    // Whether the parent, its child and another window still get theirs.
    bool parentGets, childGets, otherGets;
};

class WithdrawnOutcomes : public ::testing::TestWithParam<stWithdrawal>
{
};

TEST_P(WithdrawnOutcomes, ComeOnlyOutsideWhatWasLeft)
{
    const stWithdrawal& row = GetParam();
    MessageLog parent, child, other, later;
    const RECT place = {0, 0, 100, 50};
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP, place, nullptr, 0));
    ASSERT_TRUE(child.CreateEx(0, nullptr, "", WS_CHILD, place, parent, 1));
    ASSERT_TRUE(other.CreateEx(0, nullptr, "", WS_POPUP, place, nullptr, 0));
    ASSERT_TRUE(later.CreateEx(0, nullptr, "", WS_POPUP, place, nullptr, 0));
    const auto post = [&](HWND window) {
        if (row.fromAnotherThread)
            std::thread([window] { EXPECT_TRUE(PostAfterQueuedInput(window, WM_OUTCOME, 0, 0)); }).join();
        else
            EXPECT_TRUE(PostAfterQueuedInput(window, WM_OUTCOME, 0, 0));
    };
    for (HWND window : {parent.m_hWnd, child.m_hWnd, other.m_hWnd})
        post(window);
    WithdrawAfterQueuedInput(row.within == stWithdrawal::kParent  ? parent.m_hWnd
                             : row.within == stWithdrawal::kChild ? child.m_hWnd
                                                                  : nullptr);
    // One posted after the withdrawal comes after all it left.
    post(later);
    RunAsTheProgramUntil([&] { return !later.seen.empty(); }, 5000);
    ASSERT_FALSE(later.seen.empty());
    EXPECT_EQ(row.parentGets, !parent.seen.empty());
    EXPECT_EQ(row.childGets, !child.seen.empty());
    EXPECT_EQ(row.otherGets, !other.seen.empty());
}

void PrintTo(const stWithdrawal& row, std::ostream* out)
{
    *out << row.name;
}

const stWithdrawal kWithdrawals[] = {
    {"parent_and_what_lies_inside_it", stWithdrawal::kParent, false, false, false, true},
    {"child_alone", stWithdrawal::kChild, false, true, false, true},
    {"every_window_of_the_thread", stWithdrawal::kThread, false, false, false, false},
    {"parent_and_what_lies_inside_it_posted_by_another_thread", stWithdrawal::kParent, true, false, false, true},
    {"child_alone_posted_by_another_thread", stWithdrawal::kChild, true, true, false, true},
    {"every_window_of_the_thread_posted_by_another_thread", stWithdrawal::kThread, true, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Within, WithdrawnOutcomes, ::testing::ValuesIn(kWithdrawals),
                         [](const ::testing::TestParamInfo<stWithdrawal>& row) { return row.param.name; });

// The user clicks the window while a handler waits, and the step then
// opens a modal box over it: the click, and what was posted before it,
// reach the window before the box disables it.
TEST(AfterQueuedInput, ABoxAfterAWaitOpensOnceTheClickQueuedDuringTheWaitHasBeenHandled)
{
    MessageLog window;
    ASSERT_TRUE(OpenClickTarget(window));
    {
        const CHandlerWaitScope waiting;
        ::PostMessageA(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(ClickWithTheMouse(window));
    }
    std::vector<std::string> opened;
    NotingDialog box(window, window, opened, "box");
    box.DoModal();
    ::SetCursorPos(0, 0);
    EXPECT_EQ((std::vector<UINT>{WM_CLOSE, WM_LBUTTONDOWN}), box.seenAtOpen);
    EXPECT_EQ((std::vector<UINT>{WM_CLOSE, WM_LBUTTONDOWN}), window.seen);
}

// The click opens a box of its own (the close question, say): that box
// comes first, and the step's box once it has been answered.
TEST(AfterQueuedInput, ABoxTheHeldClickOpensComesBeforeTheStepsBox)
{
    MessageLog window;
    ASSERT_TRUE(OpenClickTarget(window));
    std::vector<std::string> opened;
    NotingDialog question(window, window, opened, "question");
    window.onClick = [&] { question.DoModal(); };
    {
        const CHandlerWaitScope waiting;
        ASSERT_TRUE(ClickWithTheMouse(window));
    }
    NotingDialog box(window, window, opened, "box");
    box.DoModal();
    ::SetCursorPos(0, 0);
    EXPECT_EQ((std::vector<std::string>{"question", "box"}), opened);
}

// The program quits while the held input is handled: the box does not open
// and the quit stays for the loop that ends on it.
TEST(AfterQueuedInput, ABoxAfterAWaitDuringWhichTheProgramQuitsDoesNotOpen)
{
    MessageLog window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 50}, nullptr, 0));
    {
        const CHandlerWaitScope waiting;
        ::PostQuitMessage(3);
    }
    std::vector<std::string> opened;
    NotingDialog box(window, window, opened, "box");
    EXPECT_EQ(-1, box.DoModal());
    EXPECT_FALSE(box.initialised);
    MSG msg = {};
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(3u, msg.wParam);
    DispatchQueued();  // the mark of the wait's input
}

// The click asks whether to quit, and the user answers yes while the
// question is open (the held input is handled inside its loop): the step's
// box does not open, and the quit stays for the loop that ends on it.
TEST(AfterQueuedInput, ABoxAfterAWaitDoesNotOpenOnceTheHeldClickHasQuitTheProgram)
{
    MessageLog window;
    ASSERT_TRUE(OpenClickTarget(window));
    LingeringQuestion question(window);
    window.onClick = [&] {
        if (question.DoModal() == IDYES)
            ::PostQuitMessage(5);
    };
    {
        const CHandlerWaitScope waiting;
        ASSERT_TRUE(ClickWithTheMouse(window));
    }
    std::vector<std::string> opened;
    NotingDialog box(window, window, opened, "box");
    EXPECT_EQ(-1, box.DoModal());
    ::SetCursorPos(0, 0);
    EXPECT_EQ(std::vector<UINT>{WM_LBUTTONDOWN}, window.seen);
    EXPECT_FALSE(box.initialised);
    MSG msg = {};
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(5u, msg.wParam);
    DispatchQueued();
}

// The system's box opens as a framework dialog does: once the click held
// by the wait has reached its window.
TEST(AfterQueuedInput, ASystemBoxAfterAWaitOpensOnceTheClickQueuedDuringTheWaitHasBeenHandled)
{
    MessageLog window;
    ASSERT_TRUE(OpenClickTarget(window));
    {
        const CHandlerWaitScope waiting;
        ASSERT_TRUE(ClickWithTheMouse(window));
    }
    // Inside the box's loop: what the window has seen by then, and the box
    // answered.
    std::vector<UINT> seenAtOpen;
    bool boxSeen = false;
    std::function<void(int)> answer = [&](int looks) {
        HWND box = ::FindWindowA(nullptr, "held input box");
        if (!box && looks > 0) {
            RunLater(100, [&answer, looks] { answer(looks - 1); });
            return;
        }
        boxSeen = box != nullptr;
        seenAtOpen = window.seen;
        ::EndDialog(box, IDOK);
    };
    RunLater(200, [&answer] { answer(50); });
    EXPECT_EQ(IDOK, SystemMessageBox(window, "text", "held input box", MB_OK));
    ::SetCursorPos(0, 0);
    EXPECT_TRUE(boxSeen);
    EXPECT_EQ(std::vector<UINT>{WM_LBUTTONDOWN}, seenAtOpen);
}

// Without a wait before it a dialog opens at once: what is queued comes
// inside its loop.
TEST(AfterQueuedInput, ADialogWithoutAWaitBeforeItOpensAtOnce)
{
    MessageLog window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "", WS_POPUP, RECT{0, 0, 100, 50}, nullptr, 0));
    DispatchQueued();
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    std::vector<std::string> opened;
    NotingDialog box(window, window, opened, "box");
    box.DoModal();
    EXPECT_TRUE(box.initialised);
    EXPECT_TRUE(box.seenAtOpen.empty());
    EXPECT_EQ(std::vector<UINT>{WM_CLOSE}, window.seen);
}

// Another window of the thread keeps the queue busy after the wait: the box
// still waits for the click made during the wait, and for nothing more.
TEST(AfterQueuedInput, ABoxAfterAWaitOpensPromptlyWhileAnotherWindowKeepsTheQueueBusy)
{
    MessageLog window;
    ASSERT_TRUE(OpenClickTarget(window));
    BusyWindow busy(4000);
    ASSERT_TRUE(busy.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{300, 100, 400, 200}, nullptr, 0));
    {
        const CHandlerWaitScope waiting;
        ASSERT_TRUE(ClickWithTheMouse(window));
    }
    const ULONGLONG waitEnded = ::GetTickCount64();
    std::vector<std::string> opened;
    NotingDialog box(window, window, opened, "box");
    box.DoModal();
    const ULONGLONG boxAfterMs = ::GetTickCount64() - waitEnded;
    ::SetCursorPos(0, 0);
    EXPECT_TRUE(box.initialised);
    EXPECT_EQ(std::vector<UINT>{WM_LBUTTONDOWN}, box.seenAtOpen);
    EXPECT_LT(boxAfterMs, 1000u) << "the box waited for the busy window";
    EXPECT_TRUE(busy.Busy()) << "the busy window stopped before the box came";
    while (busy.Busy())
        PumpMessages(100);
    DispatchQueued();
}

// The same while a step's outcome waits in a dialog's loop: it comes after
// the click made during the wait, and not only once the busy window stops.
TEST(AfterQueuedInput, AnOutcomeAfterAWaitComesPromptlyWhileAnotherWindowKeepsTheQueueBusy)
{
    MessageLog window;
    ASSERT_TRUE(OpenClickTarget(window));
    BusyWindow busy(4000);
    ASSERT_TRUE(busy.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{300, 100, 400, 200}, nullptr, 0));
    ULONGLONG waitEnded = 0;
    bool clicked = false;
    StepDialog dialog([&] {
        {
            const CHandlerWaitScope waiting;
            clicked = ClickWithTheMouse(window);
        }
        waitEnded = ::GetTickCount64();
        PostAfterQueuedInput(window, WM_OUTCOME, 0, 0);
    });
    ULONGLONG outcomeAfterMs = 0;
    window.onOutcome = [&] {
        outcomeAfterMs = ::GetTickCount64() - waitEnded;
        dialog.EndDialog(IDOK);
    };
    dialog.DoModal();
    ::SetCursorPos(0, 0);
    EXPECT_TRUE(clicked);
    EXPECT_EQ((std::vector<UINT>{WM_LBUTTONDOWN, WM_OUTCOME}), window.seen);
    EXPECT_LT(outcomeAfterMs, 1000u) << "the outcome waited for the busy window";
    EXPECT_TRUE(busy.Busy()) << "the busy window stopped before the outcome came";
    while (busy.Busy())
        PumpMessages(100);
    DispatchQueued();
}

// Another window of the thread keeps posting to itself after the wait, so
// the queue never falls idle: the box opens within the held input's bound
// all the same, while the posting goes on.
TEST(AfterQueuedInput, ABoxAfterAWaitOpensWithinItsBoundWhileAnotherWindowKeepsPosting)
{
    MessageLog window;
    ASSERT_TRUE(OpenClickTarget(window));
    RepostingWindow posting(kHeldInputDelaysAtMostMs + 2500);
    ASSERT_TRUE(posting.Start());
    {
        const CHandlerWaitScope waiting;
    }
    const ULONGLONG waitEnded = ::GetTickCount64();
    std::vector<std::string> opened;
    NotingDialog box(window, window, opened, "box");
    box.DoModal();
    const ULONGLONG boxAfterMs = ::GetTickCount64() - waitEnded;
    EXPECT_TRUE(box.initialised);
    EXPECT_LT(boxAfterMs, kHeldInputDelaysAtMostMs + kBoundSlackMs) << "the box waited for the posting window";
    EXPECT_TRUE(posting.Busy()) << "the posting stopped before the box came";
    while (posting.Busy())
        PumpMessages(100);
    DispatchQueued();
}

// The same for a step's outcome posted after the queued input while a
// dialog's loop runs.
TEST(AfterQueuedInput, AnOutcomeAfterAWaitComesWithinItsBoundWhileAnotherWindowKeepsPosting)
{
    MessageLog window;
    ASSERT_TRUE(OpenClickTarget(window));
    RepostingWindow posting(kHeldInputDelaysAtMostMs + 2500);
    ASSERT_TRUE(posting.Start());
    ULONGLONG waitEnded = 0, outcomeAfterMs = 0;
    StepDialog dialog([&] {
        {
            const CHandlerWaitScope waiting;
        }
        waitEnded = ::GetTickCount64();
        PostAfterQueuedInput(window, WM_OUTCOME, 0, 0);
    });
    window.onOutcome = [&] {
        outcomeAfterMs = ::GetTickCount64() - waitEnded;
        dialog.EndDialog(IDOK);
    };
    dialog.DoModal();
    EXPECT_EQ(std::vector<UINT>{WM_OUTCOME}, window.seen);
    EXPECT_LT(outcomeAfterMs, kHeldInputDelaysAtMostMs + kBoundSlackMs) << "the outcome waited for the posting window";
    EXPECT_TRUE(posting.Busy()) << "the posting stopped before the outcome came";
    while (posting.Busy())
        PumpMessages(100);
    DispatchQueued();
}

namespace {

// What the answer to the question that the held click opened does.
struct stQuestionAnswer
{
    const char* name;
    enum Does { kNothing, kClosesTheWindow, kQuits } does;
    bool outcomeComes;
};

void PrintTo(const stQuestionAnswer& answer, std::ostream* out)
{
    *out << answer.name;
}

class OutcomeAfterTheHeldClicksQuestion : public ::testing::TestWithParam<stQuestionAnswer>
{
};

} // namespace

// The click made during the wait opens a question that stays open longer
// than the input takes to be handled, and the step's outcome waits for
// the click: it comes once the question has been answered, and not at all
// when the answer closed its window or quit the program.
TEST_P(OutcomeAfterTheHeldClicksQuestion, ComesOnlyOnceTheQuestionHasBeenAnswered)
{
    const stQuestionAnswer& answer = GetParam();
    MessageLog window;
    ASSERT_TRUE(OpenClickTarget(window));
    LingeringQuestion question(window, static_cast<UINT>(kInputArrivesWithinMs + 600));
    bool questionOpen = false, questionAsked = false, outcomeWithTheQuestion = false;
    int outcomes = 0;
    window.onClick = [&] {
        questionAsked = questionOpen = true;
        question.DoModal();
        questionOpen = false;
        if (answer.does == stQuestionAnswer::kClosesTheWindow)
            ::DestroyWindow(window);
        else if (answer.does == stQuestionAnswer::kQuits)
            ::PostQuitMessage(6);
    };
    window.onOutcome = [&] {
        ++outcomes;
        outcomeWithTheQuestion = questionOpen;
    };
    {
        const CHandlerWaitScope waiting;
        ASSERT_TRUE(ClickWithTheMouse(window));
    }
    ASSERT_TRUE(PostAfterQueuedInput(window, WM_OUTCOME, 0, 0));
    // Where none may come, past the hold's bound after the answer.
    const bool quit = RunAsTheProgramUntil([&] { return outcomes > 0; }, answer.outcomeComes ? 5000 : 3000);
    ::SetCursorPos(0, 0);
    EXPECT_TRUE(questionAsked);
    EXPECT_FALSE(outcomeWithTheQuestion) << "the outcome came over the question";
    EXPECT_EQ(answer.outcomeComes ? 1 : 0, outcomes);
    EXPECT_EQ(answer.does == stQuestionAnswer::kQuits, quit);
    ::DestroyWindow(window);
    DispatchQueued();  // what is left of the mark
}

const stQuestionAnswer kQuestionAnswers[] = {
    {"keeps_the_window", stQuestionAnswer::kNothing, true},
    {"closes_the_window", stQuestionAnswer::kClosesTheWindow, false},
    {"quits_the_program", stQuestionAnswer::kQuits, false},
};

INSTANTIATE_TEST_SUITE_P(Answers, OutcomeAfterTheHeldClicksQuestion, ::testing::ValuesIn(kQuestionAnswers),
                         [](const ::testing::TestParamInfo<stQuestionAnswer>& row) { return row.param.name; });

// Two steps' outcomes waited for the input; the first opens a box: the
// second comes once the box has been answered, one box at a time.
TEST(AfterQueuedInput, OutcomesThatWaitedComeOneAtATime)
{
    MessageLog window;
    ASSERT_TRUE(OpenClickTarget(window));
    LingeringQuestion box(window, static_cast<UINT>(kInputArrivesWithinMs + 200));
    bool boxOpen = false, secondWithTheBox = false;
    int outcomes = 0;
    window.onOutcome = [&] {
        if (++outcomes == 1) {
            boxOpen = true;
            box.DoModal();
            boxOpen = false;
        } else {
            secondWithTheBox = boxOpen;
        }
    };
    {
        const CHandlerWaitScope waiting;
    }
    ASSERT_TRUE(PostAfterQueuedInput(window, WM_OUTCOME, 0, 0));
    ASSERT_TRUE(PostAfterQueuedInput(window, WM_OUTCOME, 0, 0));
    RunAsTheProgramUntil([&] { return outcomes == 2; }, 5000);
    EXPECT_EQ(2, outcomes);
    EXPECT_FALSE(secondWithTheBox) << "the second outcome came over the first one's box";
    DispatchQueued();
}
