// What the agent's two WinHTTP clients share, its GET requests
// (CAgentRequest) and its size query (CSizeQuery): the handles, closed
// with WinHttpCloseHandle, and one GET sent to the host and port an
// address filter judged, its redirects left to the caller and its answer's
// head read. An answer closed with its body unread is dropped with its
// connection at once.
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <cstdint>
#include <memory>
#include <string>

#include "StallWatch.h"
#include "net/http/HttpAddress.h"

struct WinHttpCloser
{
    void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using WinHttpHandle = std::unique_ptr<void, WinHttpCloser>;

// How a session reaches servers: WinHttpOpen's access type, and the proxy
// and its bypass list of a named proxy.
struct stWinHttpAccess
{
    DWORD type = WINHTTP_ACCESS_TYPE_NO_PROXY;
    std::wstring proxy, bypass;
};

// A session with the user agent "upgrade agent" whose own waits end at
// the stall time (g_DownloadBounds), shared by every exchange started in it
// so that one given up keeps it alive until it ends; null when it cannot
// be opened.
std::shared_ptr<void> OpenWinHttpSession(const stWinHttpAccess& access);

// One GET of an exchange run under a stall watch (StallWatch.h): its
// connection and request, closed in reverse order (the request first).
// While the request is open the watch holds it, one answer at a time: a
// caller that gives up cuts the request's waits short, so that a call
// blocked in it ends at the next byte at the latest (a head that comes a
// byte at a time restarts each of the library's own waits), and the
// exchange's thread then closes it with its connection. The handles are
// the exchange's thread's alone: closed from another thread, a call still
// blocked in them would go on (under Wine) or meet a handle since given to
// another request.
struct stWinHttpAnswer
{
    explicit stWinHttpAnswer(CStallWatch& watch) : watch(watch) {}
    ~stWinHttpAnswer() { Close(); }
    stWinHttpAnswer(const stWinHttpAnswer&) = delete;
    stWinHttpAnswer& operator=(const stWinHttpAnswer&) = delete;

    CStallWatch& watch;
    WinHttpHandle connection, request;
    void Close();
};

// Sends a GET of the address to the host and port it names, fresh from the
// server through any proxy cache, and receives the answer's head, which is
// a sign of life to the watch; false, with the library's error, when no
// answer came (ERROR_WINHTTP_TIMEOUT when the caller had given up first).
bool SendGet(HINTERNET session, const stHttpAddress& address, stWinHttpAnswer& answer);

// Of an answer: its status code (0 when unreadable), its Content-Length
// header read whole (ReadContentLength; false when missing or unreadable),
// and its redirect's target resolved against the address asked (empty
// when none resolves).
DWORD AnswerStatus(HINTERNET request);
bool AnswerContentLength(HINTERNET request, std::uint64_t& length);
std::string AnswerRedirectTarget(HINTERNET request, const std::string& from);
