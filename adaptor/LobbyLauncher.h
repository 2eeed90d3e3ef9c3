// Where the lobby is installed and how RunGame starts it.
#pragma once

#include <windows.h>

#include <string>

// EXEPATH of the lobby's registry record. A missing record gives an empty
// path silently; a record without a readable EXEPATH tells the user that the
// installation is damaged and gives an empty path.
std::string ReadLobbyPath();

// Starts the program in its own folder after a short pause; the new process
// id, or 0 when there is no path or the start fails.
DWORD LaunchLobby(const std::string& programPath, std::string commandLine);
