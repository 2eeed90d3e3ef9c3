// One GET request of the upgrade agent (the list, a cabinet; the size
// query has CSizeQuery) through WinHTTP, each asked through AgentGet,
// which bounds its waits. WinHTTP keeps no cache, and the request asks for
// a fresh answer through any proxy's. Redirects are not followed by the
// library: every address, the first and each target, is shown to the
// caller's filter first and only accepted ones are asked, so no byte comes
// from a host the agent does not trust. The request connects to the host
// and port the filter judged (see FollowRedirects), never to what the
// library would read from the address text.
// The request is closed with its connection when the object goes; a body
// not read to its end is not read on the close: its connection is dropped
// at once, so a refused answer costs nothing more however long the server
// would send.
#pragma once

#include <cstdint>
#include <string>

#include "SchemeSessions.h"
#include "WinHttpGet.h"
#include "net/http/HttpRedirect.h"

class CAgentRequest
{
public:
    using Result = RequestResult;

    // Each hop in the session of its scheme, which the request keeps
    // alive, on the thread of an exchange the watch watches (its answer is
    // held by it, WinHttpGet.h).
    CAgentRequest(stSchemeSessions sessions, AddressFilter accept, CStallWatch& watch);
    CAgentRequest(const CAgentRequest&) = delete;
    CAgentRequest& operator=(const CAgentRequest&) = delete;

    // GET of the address (lobby text), following accepted redirects (at
    // most kMostRedirects of them; more count as unreachable).
    Result Open(const std::string& url);

    // Of the final answer: its status code (0 before Open), and its
    // Content-Length header read whole (ReadContentLength); false when it
    // has none or an unreadable one.
    DWORD StatusCode() const;
    bool ContentLength(std::uint64_t& length) const;
    // The library's error of the last request that got no answer (0 when
    // every one was answered).
    DWORD SendError() const { return m_sendError; }
    // Waits until some of the body has come: how much can be read now
    // without waiting, 0 at its end. False with the library's error.
    bool WaitForData(DWORD& available);
    // The next piece of the body, at most size bytes; read is 0 at its
    // end. False with the library's error when the read fails.
    bool ReadPiece(void* buffer, DWORD size, DWORD& read);

private:
    stSchemeSessions m_sessions;
    AddressFilter m_accept;
    stWinHttpAnswer m_answer;
    DWORD m_sendError = 0;
};
