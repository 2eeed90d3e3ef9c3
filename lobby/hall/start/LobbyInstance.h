// How two lobby processes of one session find each other: a named mutex
// says that a lobby runs, a global atom names it, and the running lobby's
// main window carries the atom in a window property. A second start hands
// its start block to that window with WM_COPYDATA.
#pragma once

#include <windows.h>

#include "hall/start/StartBlock.h"

constexpr char kLobbyMutexName[] = "LUMO_vidudezo_060404";
constexpr char kLobbyAtomName[] = "Lumogame_Inst_ID";
constexpr char kMainWindowProperty[] = "Lumogame_mainwnd_prop";

// The top-level window whose property holds the atom; null when none does.
// Every top-level window of the desktop is looked at, so the lobby is found
// whether or not any window is in the foreground.
HWND FindLobbyMainWindow(ATOM atom);

// Restores the window when minimised, brings it forward and sends it the
// block (dwData 0, 640 bytes). Returns when the window has taken it.
void SendStartBlock(HWND window, const stStartBlock& block);

// Marks the window as the running lobby's.
void MarkLobbyMainWindow(HWND window, ATOM atom);
