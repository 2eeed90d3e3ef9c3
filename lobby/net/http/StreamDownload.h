// A download streamed to the caller piece by piece (the game installers),
// through the lobby's network layer: redirects followed here, each target
// read by the one address reader and counted (FollowRedirects), every call
// on the network within the gate's connect and receive bounds. It has no
// total bound: an installer takes as long as it takes, and the user can
// stop it.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>

enum class StreamFailure {
    kNone,
    kSetup,       // the system's internet functions could not be set up
    kConnect,     // no connection, no request, or a redirect refused or beyond the most followed
    kNoStatus,    // the answer carried no status
    kHttpStatus,  // the final answer was other than 200 OK (code: the status)
    kTransfer,    // the answer broke off, or ended before the length it announced
    kWrite,       // the caller could not keep a piece
};

struct stStreamDownload
{
    std::string url;
    std::string agent;      // the program's name, as the user agent
    HWND owner = nullptr;   // of the system's name-and-password dialog
    const std::atomic<bool>* abort = nullptr;  // looked at between pieces; a stop is no failure
    // The answer has come: its announced length, when it announced one.
    std::function<void(unsigned long long length, bool known)> started;
    // A piece of the body; false when it could not be kept.
    std::function<bool(const char* bytes, unsigned long size)> write;
};

struct stStreamResult
{
    StreamFailure failure = StreamFailure::kNone;
    unsigned long code = 0;  // the system's error, or the HTTP status
};

stStreamResult StreamDownload(const stStreamDownload& download);
