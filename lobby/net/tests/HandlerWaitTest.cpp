// The wait of a handler that asks the network, with a window of the waiting
// thread and another thread that acts on it while the wait goes on: what
// reaches the window inside the wait, and what is left for the loop after.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <thread>

#include "net/http/HandlerWait.h"

namespace {

constexpr UINT kPosted = WM_APP;      // a network package, a command
constexpr UINT kSent = WM_APP + 1;    // what another thread or process asks

// What reached the window, and when its first painting came.
struct stSeen
{
    int posted = 0;
    int timers = 0;
    int sent = 0;
    int painted = 0;
    ULONGLONG firstPaint = 0;
};

stSeen g_seen;

LRESULT CALLBACK CountingWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kPosted:
        ++g_seen.posted;
        return 0;
    case kSent:
        ++g_seen.sent;
        return 1;
    case WM_TIMER:
        ++g_seen.timers;
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        ::BeginPaint(window, &paint);
        ::EndPaint(window, &paint);
        if (!g_seen.painted++)
            g_seen.firstPaint = ::GetTickCount64();
        return 0;
    }
    default:
        return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

HWND CountingWindowOfThisThread()
{
    static const ATOM registered = [] {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = CountingWindow;
        windowClass.lpszClassName = "LumoWaitCounter";
        return ::RegisterClassA(&windowClass);
    }();
    EXPECT_NE(0, registered);
    HWND window = ::CreateWindowA("LumoWaitCounter", "waiting", WS_POPUP | WS_VISIBLE, 0, 0, 60, 60, nullptr,
                                  nullptr, nullptr, nullptr);
    // Its first painting is done before the case begins.
    ::UpdateWindow(window);
    return window;
}

// Hands on every queued message, as the message loop does after the wait.
void RunQueuedMessages()
{
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            continue;
        ::DispatchMessageA(&message);
    }
}

ULONGLONG ThreadCpuMs()
{
    FILETIME created, ended, kernel, user;
    ::GetThreadTimes(::GetCurrentThread(), &created, &ended, &kernel, &user);
    ULARGE_INTEGER k{{kernel.dwLowDateTime, kernel.dwHighDateTime}};
    ULARGE_INTEGER u{{user.dwLowDateTime, user.dwHighDateTime}};
    return (k.QuadPart + u.QuadPart) / 10000;
}

struct stCase
{
    const char* name;
    // On the waiting thread just before the wait.
    std::function<void(HWND)> before;
    // On another thread 100 ms into the wait.
    std::function<void(HWND, DWORD waitingThread)> during;
    // What the window saw inside the wait; `started` is when the wait began.
    std::function<void(const stSeen&, ULONGLONG started)> inside;
    // What it saw once the queue was run after the wait.
    std::function<void(const stSeen&)> after;
};

void PostOne(HWND window, DWORD)
{
    ::PostMessageA(window, kPosted, 0, 0);
}

// Runs a case with a wait of 700 ms that the event ends.
void RunCase(const stCase& c)
{
    SCOPED_TRACE(c.name);
    HWND window = CountingWindowOfThisThread();
    RunQueuedMessages();
    g_seen = stSeen();
    HANDLE done = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    const DWORD waitingThread = ::GetCurrentThreadId();
    if (c.before)
        c.before(window);
    std::thread other([&] {
        ::Sleep(100);
        if (c.during)
            c.during(window, waitingThread);
        ::Sleep(600);
        ::SetEvent(done);
    });
    const ULONGLONG started = ::GetTickCount64();
    EXPECT_TRUE(WaitHandlingMessages(done, started + 10000));
    const stSeen inside = g_seen;
    other.join();
    c.inside(inside, started);
    RunQueuedMessages();
    if (c.after)
        c.after(g_seen);
    ::KillTimer(window, 1);
    ::DestroyWindow(window);
    ::CloseHandle(done);
}

} // namespace

TEST(HandlerWait, OnlySentMessagesAndPaintingRunInsideTheWait)
{
    const stCase cases[] = {
        {"a package posted during the wait reaches its window after it",
         nullptr, PostOne,
         [](const stSeen& seen, ULONGLONG) { EXPECT_EQ(0, seen.posted); },
         [](const stSeen& seen) { EXPECT_EQ(1, seen.posted); }},
        {"a package posted before the wait, the queue already looked at, reaches its window after it",
         [](HWND window) {
             PostOne(window, 0);
             ::GetQueueStatus(QS_ALLINPUT);
         },
         nullptr,
         [](const stSeen& seen, ULONGLONG) { EXPECT_EQ(0, seen.posted); },
         [](const stSeen& seen) { EXPECT_EQ(1, seen.posted); }},
        {"a timer of the window never fires inside the wait",
         [](HWND window) { ::SetTimer(window, 1, 10, nullptr); },
         nullptr,
         [](const stSeen& seen, ULONGLONG) { EXPECT_EQ(0, seen.timers); },
         nullptr},
        {"a message sent by another thread is answered at once",
         nullptr,
         [](HWND window, DWORD) {
             const ULONGLONG asked = ::GetTickCount64();
             DWORD_PTR result = 0;
             EXPECT_TRUE(::SendMessageTimeoutA(window, kSent, 0, 0, SMTO_NORMAL, 5000, &result));
             EXPECT_EQ(1u, result);
             EXPECT_LT(::GetTickCount64() - asked, 300u);
         },
         [](const stSeen& seen, ULONGLONG) { EXPECT_EQ(1, seen.sent); },
         nullptr},
        {"a window uncovered during the wait is painted in it",
         nullptr,
         [](HWND window, DWORD) { ::InvalidateRect(window, nullptr, TRUE); },
         [](const stSeen& seen, ULONGLONG) { EXPECT_EQ(1, seen.painted); },
         nullptr},
        {"a painting due before the wait, the queue already looked at, is done at its start",
         [](HWND window) {
             ::InvalidateRect(window, nullptr, TRUE);
             ::GetQueueStatus(QS_ALLINPUT);
         },
         nullptr,
         [](const stSeen& seen, ULONGLONG started) {
             ASSERT_EQ(1, seen.painted);
             EXPECT_LT(seen.firstPaint - started, 100u);
         },
         nullptr},
    };
    for (const stCase& c : cases)
        RunCase(c);
}

// The loop that asked to end does so once the handler has returned: the
// wait stops at the WM_QUIT and leaves it queued.
TEST(HandlerWait, AQuitEndsTheWaitAndStaysQueued)
{
    HANDLE never = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    const DWORD waitingThread = ::GetCurrentThreadId();
    std::thread other([waitingThread] {
        ::Sleep(100);
        ::PostThreadMessageA(waitingThread, WM_QUIT, 3, 0);
    });
    const ULONGLONG started = ::GetTickCount64();
    EXPECT_FALSE(WaitHandlingMessages(never, started + 5000));
    EXPECT_LT(::GetTickCount64() - started, 1000u);
    other.join();
    MSG message;
    ASSERT_TRUE(::PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(3u, message.wParam);
    ::CloseHandle(never);
}

// A message left queued wakes the wait once, not over and over.
TEST(HandlerWait, AMessageLeftQueuedCostsTheWaitNoTime)
{
    HWND window = CountingWindowOfThisThread();
    HANDLE never = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread other([window] {
        ::Sleep(100);
        ::PostMessageA(window, kPosted, 0, 0);
    });
    const ULONGLONG cpu = ThreadCpuMs();
    EXPECT_FALSE(WaitHandlingMessages(never, ::GetTickCount64() + 1000));
    EXPECT_LT(ThreadCpuMs() - cpu, 200u);
    other.join();
    RunQueuedMessages();
    ::DestroyWindow(window);
    ::CloseHandle(never);
}
