// The game icons the machine lacks, fetched once per run of the lobby on a
// thread of their own: each from the web base's hallconfig/_gameicons/
// into the program folder's pic\gameicons\. Every icon that arrives is
// posted to the panel (WM_GAME_ICON_ARRIVED, lParam a std::string* with
// the name that the panel deletes); a failed fetch is skipped silently.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

constexpr UINT WM_GAME_ICON_ARRIVED = WM_USER + 1010;

// Starts the thread on copies of the values; FALSE when it could not
// start. Names were checked to be plain file names by the caller.
BOOL StartGameIconFetch(HWND panel, const std::string& webBase, const std::string& programFolder,
                        const std::vector<std::string>& names);
