// A handler's wait for the network on this thread (the lobby's gate makes
// one). Meanwhile the thread hands out only what other threads send and its
// painting: nothing posted runs inside the wait. Of what other threads and
// programs send, a message that starts a command or a modal loop of its own
// (a close, the end of the session, a system command, a command) would run
// it inside the wait, whose box would then hand out every posted message the
// wait holds back. Such a message is posted again instead, with its values,
// for the loop the waiting handler returns to; its sender is answered 0 at
// once. Every window of the framework passes its messages through this.
// As the wait ends, what the user did meanwhile is marked as held, to be
// handled before what the step shows (AfterQueuedInput.h).
#pragma once

#include <windows.h>

class CHandlerWaitScope
{
public:
    CHandlerWaitScope();
    ~CHandlerWaitScope();
    CHandlerWaitScope(const CHandlerWaitScope&) = delete;
    CHandlerWaitScope& operator=(const CHandlerWaitScope&) = delete;

    // Whether a handler of this thread waits.
    static bool IsWaiting();
};

// True when the message, sent from another thread while a handler of this
// thread waits, has been posted again for after the wait: the caller
// answers 0 without handling it.
bool PostedForAfterTheWait(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
