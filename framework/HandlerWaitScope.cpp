#include "HandlerWaitScope.h"

#include "AfterQueuedInput.h"

namespace {

thread_local int t_waits = 0;

// What may start a command or a modal loop when it is handled.
bool StartsWork(UINT msg)
{
    switch (msg) {
    case WM_CLOSE:
    case WM_ENDSESSION:
    case WM_SYSCOMMAND:
    case WM_COMMAND:
        return true;
    default:
        return false;
    }
}

} // namespace

CHandlerWaitScope::CHandlerWaitScope()
{
    ++t_waits;
}

CHandlerWaitScope::~CHandlerWaitScope()
{
    // What the user did meanwhile comes before what the step shows.
    if (--t_waits == 0)
        HoldQueuedInput();
}

bool CHandlerWaitScope::IsWaiting()
{
    return t_waits > 0;
}

bool PostedForAfterTheWait(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A message of this thread's own sending is part of the work that runs
    // now (a paint, an answer to another thread); only what came from
    // elsewhere waits.
    if (t_waits == 0 || !StartsWork(msg) || !::InSendMessage())
        return false;
    return ::PostMessageA(window, msg, wParam, lParam) != FALSE;
}
