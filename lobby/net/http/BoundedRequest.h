// One web request that no server can stall for long: it runs on a thread of
// its own within the connect and receive bounds of g_FetchTimings, follows
// its redirects itself (FollowRedirects: each target read by the one
// address reader, a few at most, the verb kept) and reads at most a given
// size of answer, while the calling thread waits in WaitHandlingMessages
// (its windows paint and answer sent messages). The lobby's byte fetches and page calls both ask this way.
#pragma once

#include <cstddef>
#include <string>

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
};

struct stBoundedAnswer
{
    unsigned long status = 0;  // the final answer's HTTP status
    std::string bytes;
};

BoundedOutcome AskWithinBounds(const stBoundedRequest& request, stBoundedAnswer& answer);
