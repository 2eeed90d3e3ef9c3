// Who a modal dialog or box belongs to, and who is active once it is gone.
// A box opened for a window over which a modal dialog already runs goes
// over that dialog, not beside it: the dialog is disabled in turn and the
// box stays above it whatever is clicked. When the box ends, the window
// that was active before it (that dialog) is active again, not the
// disabled window below both.
#pragma once

#include <windows.h>

// The top-level window the modal window opened for the window belongs to:
// the window's top-level ancestor or, while a modal loop has that disabled,
// the dialog of the loop, followed while that is disabled too; null for
// null. The dialog is the one a modal loop of the framework runs for over
// that window, else (the system's box) the window's last active pop-up: a
// pop-up that is no dialog of a loop (a notice) never takes a box.
HWND ModalOwnerOf(HWND window);

// A modal loop of the framework runs for the dialog over its owner, for as
// long as the scope lasts.
class CModalDialogScope
{
public:
    CModalDialogScope(HWND owner, HWND dialog);
    ~CModalDialogScope();
    CModalDialogScope(const CModalDialogScope&) = delete;
    CModalDialogScope& operator=(const CModalDialogScope&) = delete;

private:
    HWND m_hDialog;
};

// As a modal window ends: when it is still the active window, activates
// the window active before it opened, or the owner when that one is gone,
// hidden or disabled.
void ActivateAfterModal(HWND modal, HWND activeBefore, HWND owner);

// After the system's box has gone (the system activated its owner): while
// the program is still active, activates the window active before the box.
void ActivateAgainAfterBox(HWND activeBefore);
