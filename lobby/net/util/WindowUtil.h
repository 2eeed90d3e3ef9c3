// Bringing one of the lobby's windows in front of the user, minimising
// and restoring a window with the windows it owns, and hiding all of them.
#pragma once

#include <windows.h>

#include <vector>

// Restores the window when it is minimised and makes it the foreground
// window, sharing the input state of the current foreground window's thread
// for the moment it takes; while a modal box has the window disabled, the
// box (ModalOwnerOf) comes to the front instead. True when that window
// became the foreground one.
bool BringWindowToFront(HWND window);

// Minimises the window as its system menu does (WM_SYSCOMMAND): the windows
// it owns are hidden with it, and its restore shows them again. Under Wine,
// ShowWindow minimises the window alone and leaves its owned windows on the
// empty desktop.
void MinimizeWithOwnedWindows(HWND window);
// Restores the window as its system menu does: the owned windows its
// minimising hid come back above it. ShowWindow would restore the window
// alone under Wine, its owned windows left hidden.
void RestoreWithOwnedWindows(HWND window);

// Hides every shown top-level window of this thread; the ones that were
// hidden already, which a later showing leaves alone.
std::vector<HWND> HideThreadWindows();
