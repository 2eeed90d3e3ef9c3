// What the lobby's windows show, looked at from outside its process: the
// looks that the window probe and the program tests wait on before they
// read or picture a window (see tests/common/StateWait.h).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "StateWait.h"

// The visible controls of the id anywhere in the window (a panel's
// controls lie in child dialogs).
std::vector<HWND> VisibleControls(HWND window, int id);

// A control of the id is visible.
StateSeen ControlShowing(HWND window, int id);
// A visible control of the id shows the caption followed by a value.
StateSeen ControlShowsValue(HWND window, int id, const std::string& caption);
// A visible tree of the id holds an item whose text begins with the start.
StateSeen TreeHoldsItem(HWND window, int id, const std::string& start);
// A visible list of the id holds the count of rows or more.
StateSeen ListHoldsRows(HWND window, int id, int count);
// No other visible top-level window of the window's process lies over it:
// its waiting tips, message boxes and dialogs are gone.
StateSeen NothingOwnOver(HWND window);
// Nothing of its own over it, and nothing left to paint (a tip just hidden
// leaves its pixels until the window repaints under it): the window as a
// picture should show it.
StateSeen ClearAndPainted(HWND window);
