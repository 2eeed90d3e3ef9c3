#include "AfterQueuedInput.h"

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

thread_local std::vector<stLaterMessage> t_later;
thread_local UINT_PTR t_timer = 0;
thread_local bool t_inputHeld = false;
// When the last wait ended or the last message was queued for after the
// input: input made before then is what the mark waits for.
thread_local ULONGLONG t_heldSince = 0;

// How long after a wait's end input the user gave as it ended may still
// reach the thread's queue: a click of the real mouse comes through the X
// server under Wine, and one made as the wait ends races its end. On a
// loaded machine a click sent just before the end reached the queue more
// than 100 ms later. Whenever the queue falls idle sooner, the timer's
// message ends the hold before this.
constexpr ULONGLONG kInputArrivesWithinMs = 400;

// The held input has been handled: what waited for it goes now.
void EndHold()
{
    if (t_timer)
        ::KillTimer(nullptr, t_timer);
    t_timer = 0;
    t_inputHeld = false;
    std::vector<stLaterMessage> later;
    later.swap(t_later);
    for (const stLaterMessage& message : later)
        ::PostMessageA(message.window, message.msg, message.wParam, message.lParam);
}

// The timer's message came: nothing posted and no input is queued.
void CALLBACK OnQueuedInputHandled(HWND, UINT, UINT_PTR, DWORD)
{
    EndHold();
}

// Whether what the wait held has been handled, judged without the timer's
// message, which a window that keeps repainting holds back: once input
// given as the wait ended has surely arrived, nothing posted is left (what
// was posted before the end came out first) and no input is queued. The
// peek also fetches what the X server has sent meanwhile.
bool HeldInputHandled()
{
    if (::GetTickCount64() - t_heldSince < kInputArrivesWithinMs)
        return false;
    if (HIWORD(::GetQueueStatus(QS_POSTMESSAGE)) & QS_POSTMESSAGE)
        return false;
    MSG msg;
    return !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_INPUT);
}

// The thread's timer repeats until its message has been handled, so a loop
// that takes one message of it without handing it on delays it only.
bool WatchForQueuedInputHandled()
{
    if (!t_timer)
        t_timer = ::SetTimer(nullptr, 0, USER_TIMER_MINIMUM, OnQueuedInputHandled);
    return t_timer != 0;
}

} // namespace

BOOL PostAfterQueuedInput(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!::IsWindow(window))
        return FALSE;
    // Only the window's own thread has its input and a loop for the timer.
    if (::GetWindowThreadProcessId(window, nullptr) != ::GetCurrentThreadId())
        return ::PostMessageA(window, msg, wParam, lParam);
    if (!WatchForQueuedInputHandled())
        return ::PostMessageA(window, msg, wParam, lParam);
    t_later.push_back({window, msg, wParam, lParam});
    t_heldSince = ::GetTickCount64();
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

} // namespace

void HoldQueuedInput()
{
    if (ShowsAWindow() && WatchForQueuedInputHandled()) {
        t_inputHeld = true;
        t_heldSince = ::GetTickCount64();
    }
}

void EndHoldOnceInputHandled()
{
    if (t_timer && HeldInputHandled())
        EndHold();
}

bool LetHeldInputThrough()
{
    if (!t_inputHeld)
        return true;
    MSG msg;
    while (t_inputHeld) {
        EndHoldOnceInputHandled();
        if (!t_inputHeld)
            break;
        if (::GetMessageA(&msg, nullptr, 0, 0) <= 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (!CWindow::PreTranslateChain(&msg, nullptr)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    // A loop the held input ran (a box it opened) may have ended on the
    // program's quit after the mark came, and queued the quit again.
    return !::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
}
