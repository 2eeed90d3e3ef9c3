// Bringing one of the lobby's windows in front of the user.
#pragma once

#include <windows.h>

// Restores the window when it is minimised and makes it the foreground
// window, sharing the input state of the current foreground window's thread
// for the moment it takes; while a modal box has the window disabled, the
// box (ModalOwnerOf) comes to the front instead. True when that window
// became the foreground one.
bool BringWindowToFront(HWND window);
