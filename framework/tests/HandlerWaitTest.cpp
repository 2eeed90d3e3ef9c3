// What waits for a handler's wait, and what comes after the user's input:
// messages other threads send while a handler waits (HandlerWaitScope.h),
// and a step's outcome posted after the queued input (AfterQueuedInput.h).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "AfterQueuedInput.h"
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

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        switch (msg) {
        case WM_CLOSE:
        case WM_ENDSESSION:
        case WM_SYSCOMMAND:
        case WM_COMMAND:
        case WM_LBUTTONDOWN:
        case WM_OUTCOME:
            seen.push_back(msg);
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
