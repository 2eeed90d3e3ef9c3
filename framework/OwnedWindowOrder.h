// An owned window stays above its owner on the screen. The system keeps
// that order in its own list of windows, but where the windows are laid on
// the display by another party (Wine's unmanaged X windows) the owner is
// raised on the display whenever the keyboard focus moves into it (a click
// that activates it, a click on one of its controls), the system's list
// then follows the display, and no message tells the owner. Such a display
// raises a window only when it becomes the first shown window of all: a
// window with shown windows of its own, or under a shown topmost window (a
// tip, a notice), is never raised by a move to the top.
//
// So each thread that has windows of the framework restacks, after the
// focus moves into or inside a top-level window and after a window of the
// framework moves in the order, the windows it owns (and theirs) above it
// again, on the display too: from the lowest up, each becomes the first
// shown window as it goes to the top; those that would keep it from that
// step aside (hidden) until their own turn.
#pragma once

#include <windows.h>

// Restacks the windows the owner owns on this thread, as above.
void RestackOwnedWindows(HWND owner);

// Whether the message moved the top-level window in the order.
bool RaisesInOrder(HWND window, UINT msg, LPARAM lParam);

// Has the thread restack owned windows whenever one of its windows takes
// the focus. Once per thread is enough; later calls do nothing.
void KeepOwnedWindowsAboveOnThisThread();
