#include "net/http/HandlerWait.h"

#include "HandlerWaitScope.h"

namespace {

// What wakes the wait: messages sent to the thread's windows, painting,
// and anything posted, looked at only for a WM_QUIT. A posted message is
// left where it is: the handler that waits may be the login's, and a
// network package or a timer run inside it would start a second login
// within the first.
constexpr UINT kWakingMessages = QS_SENDMESSAGE | QS_PAINT | QS_POSTMESSAGE;
constexpr int kMostPaintsPerLook = 64;

// True when a WM_QUIT was queued: it is queued again for the loop that
// ends on it.
bool TookQuit()
{
    MSG message;
    if (!::PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        return false;
    ::PostQuitMessage(static_cast<int>(message.wParam));
    return true;
}

// Hands on what is queued now of what the wait answers. Run before every
// sleep: a message queued before the wait, or already seen by a look at
// the queue, would not wake it.
void HandleSentAndPainting()
{
    MSG message;
    // Sent messages are handled inside the look itself and never returned.
    ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    // A few at a time: a window that never ends its painting must not keep
    // the wait from its deadline.
    for (int painted = 0; painted < kMostPaintsPerLook &&
                          ::PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE | PM_QS_PAINT | PM_QS_SENDMESSAGE);
         ++painted)
        ::DispatchMessageA(&message);
}

} // namespace

bool WaitHandlingMessages(HANDLE event, ULONGLONG deadline)
{
    // What others send that would start work of the lobby's is kept for
    // after the wait (HandlerWaitScope.h).
    const CHandlerWaitScope waiting;
    for (;;) {
        if (::WaitForSingleObject(event, 0) == WAIT_OBJECT_0)
            return true;
        // The look for a quit first: any look at the queue makes what is
        // in it old, and the wait below wakes only for what is new, so the
        // painting must be looked at last.
        if (TookQuit())
            return ::WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
        HandleSentAndPainting();
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline)
            return ::WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
        const DWORD wait = ::MsgWaitForMultipleObjects(1, &event, FALSE, static_cast<DWORD>(deadline - now),
                                                       kWakingMessages);
        if (wait == WAIT_OBJECT_0)
            return true;
        if (wait == WAIT_FAILED)
            ::Sleep(10);  // never spin on a wait that cannot be made
    }
}
