// The lobby's one gate to the network. Every request of the lobby is asked
// here, within one total deadline that our clock keeps whatever the server
// sends or withholds: the transfer runs on a thread of its own, the calling
// thread waits in WaitHandlingMessages (its windows paint and answer what is
// sent to them), and when the time is up the caller stops waiting and closes
// the transfer's connection from its side, so that the thread and the
// connection end within moments.
#pragma once

#include <cstddef>
#include <string>

#include "net/http/GateBounds.h"
#include "net/http/HttpRedirect.h"

enum class BoundedOutcome {
    kAnswered,      // the whole answer is in the bytes
    kRefused,       // the address or a redirect target is not to be asked
    kNoConnection,  // no connection or request could be opened, or too many redirects
    kNotSent,       // the request could not be sent (nothing listens, an untrusted certificate)
    kBadAnswer,     // the answer ended before its announced length, or is too long
    kOutOfTime,     // the fetch's bounds ran out first
};

struct stBoundedRequest
{
    std::string url;
    std::string verb = "GET";
    unsigned long flags = 0;   // WinInet request flags; redirects are always left to us
    std::size_t maxBytes = 0;  // a longer answer is a bad one
    // Redirects are followed here (FollowRedirects: each target read by the
    // one address reader, a few at most, the verb kept); when false, a
    // redirect is the final answer and its target is never asked.
    // A redirect is followed only to the origin of the address asked or to
    // an origin of the portal (SameOriginOrPortal): every request of the
    // gate either asks for what decides where the lobby connects or carries
    // the user's name, password or ticket.
    bool followRedirects = true;
};

struct stBoundedAnswer
{
    unsigned long status = 0;  // the final answer's HTTP status
    std::string bytes;
    // kRefused: the address not asked, as a log shows it (LocationForLog);
    // empty when a redirect named none that resolves.
    std::string refused;
};

// Asks the request through WinInet within the bounds of g_FetchTimings and
// of the thread's step (CStepBound). A refused address is named in the
// lobby's debug output too.
BoundedOutcome AskWithinBounds(const stBoundedRequest& request, stBoundedAnswer& answer);
