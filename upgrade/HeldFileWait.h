// A file of the component that another program still holds (a program that
// is ending, the copy of the agent that the start test ran, a scanner that
// reads each new file) refuses to move for a moment: the agent tries the
// call again for a bounded time rather than failing the whole upgrade.
// Only a sharing or lock violation is waited for; any other error is final
// at once.
#pragma once

#include <windows.h>

// How long a held file gets: an ending program under load has closed its
// files well within this; a file held for longer fails the upgrade, which
// is undone and tried again at the next start.
constexpr DWORD kHeldFileWait = 5000;  // ms
constexpr DWORD kHeldFileRetryPause = 50;  // ms between two tries

// The bound in force (kHeldFileWait unless a test set another).
DWORD HeldFileWait();
void SetHeldFileWait(DWORD milliseconds);

// True for the errors of a file that someone else has open.
bool IsHeldFileError(DWORD error);

// Calls act() until it succeeds, fails with another error than a held
// file's, or the bound has passed; returns its last result with its error.
template <class Act>
BOOL RetryWhileHeld(Act act)
{
    const ULONGLONG deadline = GetTickCount64() + HeldFileWait();
    for (;;) {
        if (act())
            return TRUE;
        const DWORD error = GetLastError();
        if (!IsHeldFileError(error) || GetTickCount64() >= deadline) {
            SetLastError(error);
            return FALSE;
        }
        Sleep(kHeldFileRetryPause);
    }
}
