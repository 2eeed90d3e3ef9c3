#include "AfterQueuedInput.h"

#include <vector>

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

void CALLBACK PostTheLaterMessages(HWND, UINT, UINT_PTR, DWORD)
{
    ::KillTimer(nullptr, t_timer);
    t_timer = 0;
    std::vector<stLaterMessage> later;
    later.swap(t_later);
    for (const stLaterMessage& message : later)
        ::PostMessageA(message.window, message.msg, message.wParam, message.lParam);
}

} // namespace

BOOL PostAfterQueuedInput(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!::IsWindow(window))
        return FALSE;
    // Only the window's own thread has its input and a loop for the timer.
    if (::GetWindowThreadProcessId(window, nullptr) != ::GetCurrentThreadId())
        return ::PostMessageA(window, msg, wParam, lParam);
    if (!t_timer)
        t_timer = ::SetTimer(nullptr, 0, USER_TIMER_MINIMUM, PostTheLaterMessages);
    if (!t_timer)
        return ::PostMessageA(window, msg, wParam, lParam);
    t_later.push_back({window, msg, wParam, lParam});
    return TRUE;
}
