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
// So while a thread shows a window of the framework that has an owner, it
// restacks, after the focus moves into or inside a top-level window, the
// windows that window owns (and theirs) above it again, and so does a
// window of the framework moved in the order: on the display too, from the
// lowest up, each becoming the first shown window as it goes to the top;
// those that would keep it from that step aside (hidden) until their own
// turn.
#pragma once

#include <windows.h>

// Restacks the windows the owner owns on this thread, as above.
void RestackOwnedWindows(HWND owner);

// Follows a message a window of the framework has handled: a window with
// an owner shown or hidden starts or ends the watch on the focus, a move in
// the order restacks the windows the window owns.
void FollowOwnedWindows(HWND window, UINT msg, LPARAM lParam);
