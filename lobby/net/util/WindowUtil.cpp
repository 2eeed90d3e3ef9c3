#include "net/util/WindowUtil.h"

#include "ModalOwner.h"

bool BringWindowToFront(HWND window)
{
    if (IsIconic(window))
        RestoreWithOwnedWindows(window);
    // A box the window waits on comes to the front, not the window: raised
    // over the box it would hide what the user must answer first.
    window = ModalOwnerOf(window);
    DWORD thisThread = GetCurrentThreadId();
    DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    // The system lets a thread take the foreground only while it shares the
    // input state of the thread that has it. A thread cannot attach to
    // itself, and needs not to when it already holds the foreground.
    if (foregroundThread == 0 || foregroundThread == thisThread)
        return SetForegroundWindow(window) != FALSE;
    if (!AttachThreadInput(thisThread, foregroundThread, TRUE))
        return false;
    bool done = SetForegroundWindow(window) != FALSE;
    AttachThreadInput(thisThread, foregroundThread, FALSE);
    return done;
}

void MinimizeWithOwnedWindows(HWND window)
{
    SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void RestoreWithOwnedWindows(HWND window)
{
    SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
}

std::vector<HWND> HideThreadWindows()
{
    std::vector<HWND> hidden;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM found) -> BOOL {
            if (::IsWindowVisible(window))
                ::ShowWindow(window, SW_HIDE);
            else
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&hidden));
    return hidden;
}
