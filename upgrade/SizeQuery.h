// The size query's web client: a GET per address whose answer's headers
// alone are read, the request then closed with its body unread, which
// WinHTTP drops with its connection at once (WinHttpGet.h). A query that
// receives nothing for the stall time (g_DownloadBounds) is given up on
// our clock, as unreachable. Direct to the server (no proxy), nothing
// cached, and every address, the first and each redirect target, is asked
// only when it passes the caller's filter, of the host and port the filter
// judged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "net/http/HttpRedirect.h"

class CSizeQuery
{
public:
    // A session with the user agent "upgrade agent", without proxy.
    CSizeQuery();
    ~CSizeQuery();
    CSizeQuery(const CSizeQuery&) = delete;
    CSizeQuery& operator=(const CSizeQuery&) = delete;

    explicit operator bool() const { return m_session != nullptr; }

    // GET of the address (lobby text), following accepted redirects; of
    // the final answer its Content-Length header, read whole as a 64-bit
    // number (ReadContentLength; 0 when missing or unreadable).
    RequestResult ContentLength(const std::string& url, const AddressFilter& accept, std::uint64_t& length);

private:
    // HINTERNET of WinHTTP, kept alive by a query given up until it ends.
    std::shared_ptr<void> m_session;
};
