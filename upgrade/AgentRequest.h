// One GET request of the upgrade agent (the list, a cabinet; the size
// query has CSizeQuery) through WinInet, each asked through AgentGet,
// which bounds its waits. Nothing is read from or written
// to the system's Internet cache, and redirects are not followed by the
// library: every address, the first and each target, is shown to the
// caller's filter first and only accepted ones are asked, so no byte comes
// from a host the agent does not trust. The request connects to the host
// and port the filter judged (see FollowRedirects), never to what the
// library would read from the address text.
// The request is closed with its connection when the object goes; a body
// not read to its end is the library's to let go of. Under Wine, WinInet
// reads the rest of it first, 1 KB at a time for as long as the server
// sends, which no option of the request or of its parents shortens:
// closing the session or the connection first, a receive timeout set on
// the request and an empty read before the close all drained a server
// that kept sending for seconds to minutes. So a length the size query
// already reported over the bound is refused before a request is made
// (DownloadCabinet); one first announced here is still closed this way.
#pragma once

#include <windows.h>
#include <wininet.h>
#include <cstdint>
#include <string>

#include "net/http/HttpRedirect.h"

class CAgentRequest
{
public:
    using Result = RequestResult;

    CAgentRequest(HINTERNET session, AddressFilter accept);
    ~CAgentRequest();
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
    // Sends a GET of the address; false when it gets no answer.
    bool Send(const stHttpAddress& address);
    void Close();

    HINTERNET m_session;
    AddressFilter m_accept;
    HINTERNET m_connection = nullptr;
    HINTERNET m_request = nullptr;
    DWORD m_sendError = 0;
};
