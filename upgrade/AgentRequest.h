// One GET request of the upgrade agent (the list, a cabinet; the size
// query has CSizeQuery) through WinInet. Nothing is read from or written
// to the system's Internet cache, and redirects are not followed by the
// library: every address, the first and each target, is shown to the
// caller's filter first and only accepted ones are asked, so no byte comes
// from a host the agent does not trust. The request connects to the host
// and port the filter judged (see FollowRedirects), never to what the
// library would read from the address text.
#pragma once

#include <windows.h>
#include <wininet.h>
#include <urlmon.h>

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

    // Of the final answer: its status code (0 before Open) and its
    // Content-Length header read like atoi (0 when missing).
    DWORD StatusCode() const;
    int ContentLength() const;
    // The library's error of the last request that got no answer (0 when
    // every one was answered).
    DWORD SendError() const { return m_sendError; }
    // The whole body, at most `limit` bytes; false when a read fails, the
    // body is longer, or it is shorter than its Content-Length (the thread's
    // last error then says which: the library's, ERROR_FILE_TOO_LARGE,
    // ERROR_HANDLE_EOF).
    bool ReadBody(std::string& body, size_t limit);
    // Writes the body into a new file, reporting each block to the
    // callback's OnProgress (BINDSTATUS_DOWNLOADINGDATA, with the
    // Content-Length as the maximum). False, and no file left, when a read
    // or write fails or the body is shorter than its Content-Length; the
    // thread's last error then says why, as for ReadBody.
    bool SaveBody(const std::wstring& path, IBindStatusCallback* progress);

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
