// Two checks of files beside the lobby program after a login: the web-start
// control's registration and the administrator bar's condition.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// The web-start control's ProgID; web pages start games through it.
constexpr wchar_t kWebStartProgId[] = L"LumogameAdaptor.WebStart";

// When the ProgID is not registered, registers the control of the program
// folder (with its trailing backslash) silently: the system folder's
// regsvr32.exe (the program folder comes first on the Path, so a program
// of that name there must not be the one run) with the DLL's path quoted,
// so a folder with blanks works. Does not wait. TRUE when it was started.
BOOL RegisterWebStartIfMissing(HWND owner, const std::string& programFolder);

// The administrator bar's condition: "admindll.dll" in the program folder
// (tested by its attributes only: loading it would run its code) and a user
// id from 1 to 1000.
bool QualifiesForAdministratorBar(const std::string& programFolder, int32_t userId);
