// The target of a WinInet request's redirect: its Location header resolved
// against the address that answered (lobby text). Apart from HttpRedirect.h,
// which WinHTTP's users include too: the two clients' headers cannot meet.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <string>

// Empty when the answer has no Location or it cannot be resolved.
std::string WinInetRedirectTarget(HINTERNET request, const std::string& from);
