// The wait of a handler that asks the network: its window stays painted and
// answers what other threads send while the answer is on its way.
#pragma once

#include <windows.h>

// Waits for the event while this thread's window messages are handled,
// until the tick count reaches the deadline. False when the time ran out.
bool WaitHandlingMessages(HANDLE event, ULONGLONG deadline);
