#include "AfterQueuedInput.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "Window.h"

namespace {

struct stLaterMessage
{
    HWND window;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

thread_local std::deque<stLaterMessage> t_later;
thread_local UINT_PTR t_timer = 0;
thread_local bool t_inputHeld = false;
// When the last wait ended or the last message was queued for after the
// input: input made before then is what the mark waits for.
thread_local ULONGLONG t_heldSince = 0;
// The framework's modal loops running on the thread now, and how many ran
// when the hold began: one opened since is a box that the held input, or a
// message that waited, opened.
thread_local int t_modalLoops = 0;
thread_local int t_modalLoopsAtHold = 0;
// A box is about to open once the held input has been handled.
thread_local bool t_lettingInputThrough = false;

// What was posted at once (from another thread, or where no timer could
// be had) and not yet taken back, by window and message: a withdrawal
// finds it in the window's queue. Any thread posts; the window's own
// takes back.
std::mutex g_postedLock;
std::vector<std::pair<HWND, UINT>> g_posted;

BOOL PostAtOnce(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!::PostMessageA(window, msg, wParam, lParam))
        return FALSE;
    const std::lock_guard<std::mutex> lock(g_postedLock);
    // What went to windows gone since is past taking back.
    g_posted.erase(std::remove_if(g_posted.begin(), g_posted.end(),
                                  [](const std::pair<HWND, UINT>& posted) { return !::IsWindow(posted.first); }),
                   g_posted.end());
    if (std::find(g_posted.begin(), g_posted.end(), std::make_pair(window, msg)) == g_posted.end())
        g_posted.emplace_back(window, msg);
    return TRUE;
}

bool Holding()
{
    return t_inputHeld || !t_later.empty();
}

void BeginHold()
{
    t_modalLoopsAtHold = Holding() ? std::min(t_modalLoopsAtHold, t_modalLoops) : t_modalLoops;
    t_heldSince = ::GetTickCount64();
}

bool ABoxOpenedSinceTheHold()
{
    return Holding() && t_modalLoops > t_modalLoopsAtHold;
}

void StopWatching()
{
    if (t_timer)
        ::KillTimer(nullptr, t_timer);
    t_timer = 0;
}

void CALLBACK OnQueueIdle(HWND, UINT, UINT_PTR, DWORD);

// The thread's timer repeats until its message has been handled, so a loop
// that takes one message of it without handing it on delays it only.
bool WatchForQueuedInputHandled()
{
    if (!t_timer)
        t_timer = ::SetTimer(nullptr, 0, USER_TIMER_MINIMUM, OnQueueIdle);
    return t_timer != 0;
}

// The held input has been handled: the first message that waited goes now,
// and the others after it, once what it opened has been answered. One
// posted to a window gone meanwhile is dropped, and all of them once the
// program is quitting (a box the held input opened may have ended it).
void EndHold()
{
    StopWatching();
    t_inputHeld = false;
    MSG quit;
    if (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE))
        t_later.clear();
    while (!t_later.empty()) {
        const stLaterMessage next = t_later.front();
        t_later.pop_front();
        if (!::IsWindow(next.window))
            continue;
        if (!t_later.empty()) {
            BeginHold();
            if (!WatchForQueuedInputHandled()) {
                // Without a timer what is left goes at once.
                for (const stLaterMessage& message : t_later)
                    PostAtOnce(message.window, message.msg, message.wParam, message.lParam);
                t_later.clear();
            }
        }
        // Every caller runs at a loop's level, between two messages: this
        // is the message's turn.
        ::SendMessageA(next.window, next.msg, next.wParam, next.lParam);
        return;
    }
}

// The held input has been handled and a box is about to open: what
// waited comes after it.
void EndInputHold()
{
    t_inputHeld = false;
    if (t_later.empty())
        StopWatching();
}

// The timer's message came: nothing posted and no input is queued. A box
// opened since the hold began is answered first; its end watches again.
void CALLBACK OnQueueIdle(HWND, UINT, UINT_PTR, DWORD)
{
    if (t_lettingInputThrough)
        EndInputHold();
    else if (ABoxOpenedSinceTheHold())
        StopWatching();
    else
        EndHold();
}

// Whether what the wait held has been handled, judged without the timer's
// message, which a window that keeps repainting holds back: once input
// given as the wait ended has surely arrived, nothing posted is left (what
// was posted before the end came out first) and no input is queued; or
// once the hold has lasted its longest, whatever is queued. The peek also
// fetches what the X server has sent meanwhile.
bool HeldInputHandled()
{
    const ULONGLONG held = ::GetTickCount64() - t_heldSince;
    if (held >= kHeldInputDelaysAtMostMs)
        return true;
    if (held < kInputArrivesWithinMs)
        return false;
    if (HIWORD(::GetQueueStatus(QS_POSTMESSAGE)) & QS_POSTMESSAGE)
        return false;
    MSG msg;
    return !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_INPUT);
}

} // namespace

BOOL PostAfterQueuedInput(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!::IsWindow(window))
        return FALSE;
    // Only the window's own thread has its input and a loop for the timer.
    if (::GetWindowThreadProcessId(window, nullptr) != ::GetCurrentThreadId())
        return PostAtOnce(window, msg, wParam, lParam);
    if (!WatchForQueuedInputHandled())
        return PostAtOnce(window, msg, wParam, lParam);
    BeginHold();
    t_later.push_back({window, msg, wParam, lParam});
    return TRUE;
}

namespace {

// Only a thread that shows a window has the user's input to hold: a worker
// that waited (a download's, say) keeps no mark and no timer.
bool ShowsAWindow()
{
    BOOL shown = FALSE;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM found) -> BOOL {
            if (!::IsWindowVisible(window))
                return TRUE;
            *reinterpret_cast<BOOL*>(found) = TRUE;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown != FALSE;
}

// Whether the window is the one given or lies inside it; with null,
// whether it is one of this thread's.
bool Within(HWND within, HWND window)
{
    if (!within)
        return ::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId();
    return window == within || ::IsChild(within, window);
}

} // namespace

void WithdrawAfterQueuedInput(HWND within)
{
    // A window gone meanwhile would get nothing anyway.
    t_later.erase(std::remove_if(t_later.begin(), t_later.end(),
                                 [within](const stLaterMessage& later) {
                                     return !::IsWindow(later.window) || Within(within, later.window);
                                 }),
                  t_later.end());
    const std::lock_guard<std::mutex> lock(g_postedLock);
    for (auto posted = g_posted.begin(); posted != g_posted.end();) {
        // Only the window's own thread reaches its queue.
        if (!Within(within, posted->first) ||
            ::GetWindowThreadProcessId(posted->first, nullptr) != ::GetCurrentThreadId()) {
            ++posted;
            continue;
        }
        MSG taken;
        while (::PeekMessageA(&taken, posted->first, posted->second, posted->second, PM_REMOVE)) {
        }
        posted = g_posted.erase(posted);
    }
}

namespace {

// Posted messages the loops take in a row before input and painting get a
// turn: only a queue kept full by another thread or program comes near it.
constexpr int kPostedBeforeATurn = 64;
thread_local int t_postedInARow = 0;

// What the system hands out only once nothing posted is left.
bool ComesAfterPosted(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) || message == WM_INPUT ||
           message == WM_PAINT || message == WM_TIMER;
}

} // namespace

BOOL NextMessage(MSG& msg)
{
    if (t_postedInARow >= kPostedBeforeATurn) {
        t_postedInARow = 0;
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT) ||
            ::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE | PM_QS_PAINT))
            return TRUE;
    }
    const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    t_postedInARow = got > 0 && !ComesAfterPosted(msg.message) ? t_postedInARow + 1 : 0;
    return got;
}

void HoldQueuedInput()
{
    if (ShowsAWindow() && WatchForQueuedInputHandled()) {
        BeginHold();
        t_inputHeld = true;
    }
}

void EndHoldOnceInputHandled()
{
    if (Holding() && !ABoxOpenedSinceTheHold() && HeldInputHandled())
        EndHold();
}

bool LetHeldInputThrough()
{
    if (!t_inputHeld)
        return true;
    // Only the input goes before the box: what waited for it comes once
    // the box has been answered.
    const bool outer = t_lettingInputThrough;
    t_lettingInputThrough = true;
    WatchForQueuedInputHandled();
    MSG msg;
    while (t_inputHeld) {
        if (HeldInputHandled()) {
            EndInputHold();
            break;
        }
        if (NextMessage(msg) <= 0) {
            t_lettingInputThrough = outer;
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        CWindow::HandleLoopMessage(&msg, nullptr);
    }
    t_lettingInputThrough = outer;
    // A loop the held input ran (a box it opened) may have ended on the
    // program's quit after the mark came, and queued the quit again.
    return !::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
}

CModalLoopScope::CModalLoopScope()
{
    ++t_modalLoops;
}

CModalLoopScope::~CModalLoopScope()
{
    --t_modalLoops;
    t_modalLoopsAtHold = std::min(t_modalLoopsAtHold, t_modalLoops);
    // The box that what waited waits for has been answered: watch again.
    if (Holding() && !ABoxOpenedSinceTheHold())
        WatchForQueuedInputHandled();
}
