// The outcome of a step the user waited through, shown after what the user
// did meanwhile. A handler that waited for the network holds the user's
// clicks and keys in the queue; a message it posts at its end would be
// handled before them (the system hands out posted messages before input),
// and a box it opened would take them to a disabled window. Posted this
// way, the message goes to its window only once the input queued now, and
// what was posted before, has been handled: a timer's message, the last the
// system hands out, posts it.
#pragma once

#include <windows.h>

// Posts the message to the window once the thread's queued input has been
// handled; a window gone by then does not get it, so the values carry no
// memory to free. From another thread than the window's it is posted at
// once. False when it could be neither queued nor posted.
BOOL PostAfterQueuedInput(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
