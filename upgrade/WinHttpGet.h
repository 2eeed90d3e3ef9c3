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

// One GET: its connection and request, closed in reverse order (the
// request first).
struct stWinHttpAnswer
{
    WinHttpHandle connection, request;
    void Close();
};

// Sends a GET of the address to the host and port it names, fresh from the
// server through any proxy cache, and receives the answer's head; false,
// with the library's error, when no answer came.
bool SendGet(HINTERNET session, const stHttpAddress& address, stWinHttpAnswer& answer);

// Of an answer: its status code (0 when unreadable), its Content-Length
// header read whole (ReadContentLength; false when missing or unreadable),
// and its redirect's target resolved against the address asked (empty
// when none resolves).
DWORD AnswerStatus(HINTERNET request);
bool AnswerContentLength(HINTERNET request, std::uint64_t& length);
std::string AnswerRedirectTarget(HINTERNET request, const std::string& from);
