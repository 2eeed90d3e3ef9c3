// The agent's own texts of WinHTTP's errors, for a system whose WinHTTP
// carries none (Wine's): what each number means to WinHTTP, which is not
// always what the same number means to WinInet (12100 to 12103 among
// others). Lobby text (code page 936).
#pragma once

#include <windows.h>

// The text of a WinHTTP error; null for a number WinHTTP does not define.
const char* WinHttpErrorText(DWORD error);
