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
// the system hands out, comes once nothing posted, no input and no paint is
// left, so a window that keeps repainting (and posting to itself as it
// paints) would hold it back as long as it goes on. So each of the
// framework's message loops (the program's, a modal dialog's, and the one
// that lets the held input through) also clears it after a message, once a
// short while has passed since the wait's end (for input the user gave as
// it ended to reach the queue), nothing posted is left and no input is
// queued. Only a loop outside the framework (the system's box, a drag's)
// leaves it to the timer's message. A message posted after the queued input
// with no wait before it waits alike, from the moment it was posted.
//
// A queue that never falls idle (another window that keeps posting to
// itself) would hold the mark for as long as it goes on: the mark clears
// at the latest kHeldInputDelaysAtMostMs after it was set, whatever the
// queue holds.
//
// A box the held input opened (the close question of a close clicked
// during the wait) is answered before what waited: while a modal loop
// opened after the mark runs (CModalLoopScope), the mark stays, so the
// step's box does not open over the question; an answer that quits the
// program or closes the window that waited leaves the step's box unopened.
// The messages that waited go one at a time, each once a box the one
// before it opened has been answered. Each is handed to its window when its
// moment comes, not posted again: behind a queue another program floods it
// would come only after everything posted before it.
#pragma once

#include <windows.h>

// Posts the message to the window once the thread's queued input has been
// handled; a window gone by then does not get it, so the values carry no
// memory to free. From another thread than the window's it is posted at
// once. False when it could be neither queued nor posted.
BOOL PostAfterQueuedInput(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// Takes back every such message not yet handled, waiting or already
// posted, to the window or to a window inside it; with null, to any window
// of this thread. What the user left meanwhile (the login of a user who
// changed user, a program closed) shows nothing, and one place that knows
// what the user left takes back all of it, whichever step posted it.
void WithdrawAfterQueuedInput(HWND within);

// The framework's message loops take their next message here: in the
// system's order, but after a long run of posted messages the user's input
// and then painting get a turn. A queue another program floods would hand
// out neither until the flood stops: the window would not paint, and a box
// opened meanwhile would disable the window the user clicked before the
// click came. Returns as GetMessage does.
BOOL NextMessage(MSG& msg);

// Marks what is queued on this thread now as held by a handler's wait: the
// wait's scope calls it as the wait ends.
void HoldQueuedInput();

// Clears the mark, and posts what waited for it, once the held input has
// been handled. A message loop of the framework calls it after each
// message it hands out, so a queue kept busy does not hold the mark.
void EndHoldOnceInputHandled();

// Runs this thread's messages until the input a handler's wait held has
// been handled; returns at once when none is held. A modal loop of its own
// calls it before it disables its owner, and then opens a CModalLoopScope:
// what was posted after the queued input comes once the box is answered.
// False when the program is quitting, whether its quit came before or
// during the held input (a box the input opened may have ended on it): the
// WM_QUIT stays queued for the loop that ends on it.
bool LetHeldInputThrough();

// How long after a wait's end input the user gave as it ended may still
// reach the thread's queue: a click of the real mouse comes through the X
// server under Wine, and one made as the wait ends races its end. On a
// loaded machine a click sent just before the end reached the queue more
// than 100 ms later. Whenever the queue falls idle sooner, the timer's
// message ends the hold before this.
constexpr ULONGLONG kInputArrivesWithinMs = 400;
// The longest the held input delays what waits for it while the queue
// never falls idle: the time for that input to arrive, and a second to
// handle it.
constexpr ULONGLONG kHeldInputDelaysAtMostMs = kInputArrivesWithinMs + 1000;

// A modal loop of the framework (a dialog's, the system's box) runs on this
// thread: what waits for the held input waits for it to end when it was
// opened after the mark.
class CModalLoopScope
{
public:
    CModalLoopScope();
    ~CModalLoopScope();
    CModalLoopScope(const CModalLoopScope&) = delete;
    CModalLoopScope& operator=(const CModalLoopScope&) = delete;
};
