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
// So after the focus moves into or inside a top-level window, the windows
// that window owns (and theirs) go above it again, on the display too: from
// the lowest up, each becoming the first shown window as it goes to the
// top; those that would keep it from that step aside (hidden) until their
// own turn. A window of the framework hears of the focus itself; any other
// (a plain control) is seen once the user's click or key that moved the
// focus has been handled. A window of the framework moved in the order
// restacks its windows too. Nothing here runs for the other messages a
// thread handles.
#pragma once

#include <windows.h>

// How the owner came above its windows: moved in the system's list (the
// display follows), or raised by the display alone when the focus moved
// (the windows in the way step aside, as above).
enum class OwnerRaised { ByTheSystem, OnTheDisplayAlone };

// Restacks the windows the owner owns on this thread, as above.
void RestackOwnedWindows(HWND owner, OwnerRaised raised);

// Follows a message a window of the framework has handled: the focus
// taken, a move in the order.
void FollowOwnedWindows(HWND window, UINT msg, LPARAM lParam);

// Follows the focus after a message of the program's loops is handled: a
// click or a key that moved it to a window outside the framework.
void FollowFocusAfterInput(UINT msg);
