// A plain request over a socket, asked through the gate: the lookup, the
// connection, the request and the whole answer within one deadline that our
// clock keeps, while the calling thread's window keeps answering.
#pragma once

#include <cstddef>
#include <string>

#include "net/http/BoundedRequest.h"

struct stSocketRequest
{
    std::string host;  // a name or a numeric IPv4 address
    unsigned short port = 0;
    std::string bytes;          // sent as they stand
    std::size_t maxBytes = 0;   // a longer answer is a bad one
};

// Sends the bytes and reads the answer until the server closes the
// connection, within g_FetchTimings' total bound and the
// thread's step (CStepBound). kAnswered with the whole
// answer; kNoConnection when the host is not found or cannot be reached,
// kNotSent when the bytes could not be sent, kBadAnswer when the answer is
// longer than maxBytes (a broken connection ends the answer as a close
// does: the caller's length check tells), kOutOfTime when the bound
// ran out first.
BoundedOutcome AskOverSocket(const stSocketRequest& request, std::string& answer);
