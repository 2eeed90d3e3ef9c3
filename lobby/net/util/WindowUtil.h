// Bringing one of the lobby's windows in front of the user, and minimising
// and restoring a window with the windows it owns.
#pragma once

#include <windows.h>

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
