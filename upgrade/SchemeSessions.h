// The WinHTTP sessions a request's hops are sent in, one for each scheme
// (the same one where both reach servers alike): WinHTTP takes a proxy for
// a whole session, and the proxy may differ by scheme. Without the
// library's header, which clashes with WinInet's, for the callers that
// hand them on.
#pragma once

#include <memory>

#include "net/http/HttpAddress.h"

struct stSchemeSessions
{
    std::shared_ptr<void> plain, secure;  // HINTERNET of WinHTTP

    explicit operator bool() const { return plain && secure; }
    // The session (HINTERNET) of the address's scheme.
    void* For(const stHttpAddress& address) const { return (address.secure ? secure : plain).get(); }
};
