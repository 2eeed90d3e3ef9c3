// One GET of the upgrade agent whose body is handed to the caller piece by
// piece: the upgrade list, each cabinet. The server chooses neither how
// much nor how slowly:
// - The whole exchange (the request, each redirect, the head, the body)
//   runs on a thread of its own while the caller waits on our clock
//   (RunWatched): when no byte has come for the stall time
//   (g_DownloadBounds.stallMs) the exchange fails with
//   ERROR_INTERNET_TIMEOUT (WinHTTP's ERROR_WINHTTP_TIMEOUT) and the caller
//   goes on at once. The thread comes out of the library's wait then too,
//   the request's waits cut short as the caller gives up (WinHttpGet.h),
//   and closes the request with its connection; a head that a server sends
//   a byte at a time ends on the same clock as a body that stalls. The
//   thread reaches nothing of the caller's after that: its
//   filter, its sink and its progress are called only while the caller
//   waits, and a byte that still comes is not read on.
// - The body is held to what was announced: the answer's Content-Length,
//   or else the length the size query was told, or else the ceiling. A
//   length above the ceiling is refused before a byte is taken, and one
//   byte more than allowed fails the exchange (ERROR_FILE_TOO_LARGE); a
//   body that ends short of an announced length fails it too
//   (ERROR_HANDLE_EOF).
#pragma once

#include <windows.h>
#include <urlmon.h>

#include <cstdint>
#include <functional>
#include <string>

#include "SchemeSessions.h"
#include "net/http/HttpRedirect.h"

// The sessions of the agent ("upgrade agent", each scheme's through the
// system's proxy for it, SystemProxy.h) whose waits the library itself
// ends at the stall time too; false (operator bool) when one cannot be
// opened. Every exchange started in them keeps them alive.
stSchemeSessions OpenAgentSessions();

struct stAgentGet
{
    std::string url;
    AddressFilter accept;
    std::uint64_t queriedLength = 0;  // what the size query was told; 0: nothing
    std::uint64_t mostBytes = 0;      // the ceiling
    // Keeps a piece of the body; false, with the thread's last error, when
    // it cannot.
    std::function<bool(const char* bytes, DWORD size)> keep;
    // Told of each piece (OnProgress: received, allowed) when given.
    IBindStatusCallback* progress = nullptr;
};

struct stAgentGetOutcome
{
    RequestResult asked = RequestResult::kUnreachable;
    DWORD sendError = 0;            // the library's, when no answer came
    DWORD status = 0;               // the final answer's HTTP status
    DWORD error = ERROR_SUCCESS;    // why an answered 200 did not arrive whole
    std::uint64_t allowed = 0;      // the most the body could be
    std::uint64_t received = 0;
};

// Asks the address in its scheme's session; the outcome says how far it came. A
// 200 answer's body arrived whole when error is ERROR_SUCCESS.
stAgentGetOutcome GetWithinBounds(const stSchemeSessions& sessions, const stAgentGet& get);
