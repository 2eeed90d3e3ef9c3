// What a step the user waited through shows, after what the user did
// meanwhile. While a handler waits for the network (HandlerWaitScope.h)
// the user's clicks and keys stay queued. A box the step then opens would
// disable its owner before its loop hands them out, and a click on the
// owner would be lost; a message the step posts would be handled before
// them (the system hands out posted messages before input). So the end of
// a handler's wait marks the thread's queued input as held. Until the mark
// clears a modal dialog of the framework lets that input through before it
// takes its owner (CDialog::DoModal, and the system's box through
// SystemMessageBox), and a message posted with PostAfterQueuedInput waits.
//
// The mark clears at the first of two moments. A timer's message, the last
// the system hands out, comes once nothing posted and no input is left;
// a window that keeps posting to itself or repainting holds it back. So
// the loop of a dialog that waits for the mark also clears it once input
// made before the wait's end has surely reached the queue (a short while:
// under Wine a click comes through the X server), nothing posted is left
// and no input is queued. A message posted after the queued input, with no
// dialog waiting, still goes only with the timer's message.
#pragma once

#include <windows.h>

// Posts the message to the window once the thread's queued input has been
// handled; a window gone by then does not get it, so the values carry no
// memory to free. From another thread than the window's it is posted at
// once. False when it could be neither queued nor posted.
BOOL PostAfterQueuedInput(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// Marks what is queued on this thread now as held by a handler's wait: the
// wait's scope calls it as the wait ends.
void HoldQueuedInput();

// Runs this thread's messages until the input a handler's wait held has
// been handled; returns at once when none is held. A modal loop of its own
// calls it before it disables its owner. False when the program is
// quitting, whether its quit came before or during the held input (a box
// the input opened may have ended on it): the WM_QUIT stays queued for the
// loop that ends on it.
bool LetHeldInputThrough();
