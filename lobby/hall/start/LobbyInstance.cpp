/*
 * Lets a second process reach the running lobby through a property on its main window. The running
 * lobby must have marked the window before a search can find it, and both sides must use the same
 * atom; the window found then receives the start block.
 */
#include "hall/start/LobbyInstance.h"

#include "ModalOwner.h"
#include "net/util/WindowUtil.h"

namespace {

struct FindState
{
    ATOM atom;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM state)
{
    auto* find = reinterpret_cast<FindState*>(state);
    const auto mark = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(::GetPropA(window, kMainWindowProperty)));
    if (mark != find->atom)
        return TRUE;
    find->found = window;
    return FALSE;
}

} // namespace

HWND FindLobbyMainWindow(ATOM atom)
{
    // A window without the property reads as 0, so an atom of 0 would match the first unmarked
    // window.
    if (!atom)
        return nullptr;
    FindState state = {atom, nullptr};
    ::EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&state));
    return state.found;
}

void SendStartBlock(HWND window, const stStartBlock& block)
{
    if (::IsIconic(window))
        RestoreWithOwnedWindows(window);
    // A box the running lobby waits on stays in front of its main window.
    ::SetForegroundWindow(ModalOwnerOf(window));
    COPYDATASTRUCT data = {};
    data.dwData = 0;
    data.cbData = sizeof block;
    data.lpData = const_cast<stStartBlock*>(&block);
    ::SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

void MarkLobbyMainWindow(HWND window, ATOM atom)
{
    ::SetPropA(window, kMainWindowProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(atom)));
}
