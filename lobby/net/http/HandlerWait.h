// The wait of a handler that asks the network. While it waits, its window
// stays painted and answers what other threads and processes send; nothing
// posted to the thread (network packages, timers, commands, the user's
// keys and clicks) runs inside it: those stay queued, in order, for the
// message loop the handler returns to. What other threads and programs send
// that would start work of the lobby's (a close, the end of the session, a
// command) is posted again for that loop too (the framework's
// CHandlerWaitScope), so no box opens inside the wait; and what the user
// did meanwhile is handled before a box the handler opens after the wait
// (AfterQueuedInput.h).
#pragma once

#include <windows.h>

// Waits for the event while this thread's sent messages and painting are
// handled, until the tick count reaches the deadline. False when the time
// ran out. A WM_QUIT ends the wait early and stays queued for the loop.
bool WaitHandlingMessages(HANDLE event, ULONGLONG deadline);
