// An owned window stays above its owner on the screen. The system keeps
// that order in its own list of windows, but where the windows are laid on
// the display by another party (Wine's unmanaged X windows) the owner can
// end up drawn over the windows it owns once it is raised, and the system
// then believes nothing needs restacking. Each of the program's top-level
// windows therefore restacks the windows it owns whenever it is activated
// or moved in the order (CWindow::Dispatch does it for every window).
#pragma once

#include <windows.h>

// Whether the message brings the top-level window up in the order: its
// activation, or a change of its place among the windows.
bool RaisesInOrder(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// Puts the visible windows the owner owns (of its thread) above it again,
// in the order they had among themselves, without activating any of them.
void RestackOwnedWindows(HWND owner);
