/*
 * Asks a page through the gate and turns its outcome into a zero-terminated buffer and a result
 * code.
 */
#include "net/http/HttpFetch.h"

#include <windows.h>
#include <wininet.h>

#include <cstring>

#include "net/http/BoundedRequest.h"
#include "net/http/HttpAddress.h"

int HttpRequestToBuffer(const std::string& url, char* buffer, std::size_t bufferSize)
{
    stHttpAddress address;
    if (!ParseHttpAddress(url, address))
        return -1;
    // Also keeps bufferSize - 1 below from wrapping round to a huge limit.
    if (!buffer || bufferSize == 0)
        return 0;

    stBoundedRequest request;
    request.url = url;
    request.verb = "PUT";
    // An https page is checked as usual: its certificate must be valid.
    request.flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_NO_CACHE_WRITE;
    request.maxBytes = bufferSize - 1;  // room for the zero
    stBoundedAnswer answer;
    switch (AskWithinBounds(request, answer)) {
    case BoundedOutcome::kAnswered:
        // No check here: the copy relies on kAnswered meaning at most maxBytes bytes, so 1024
        // takes 1023 and the zero.
        std::memcpy(buffer, answer.bytes.data(), answer.bytes.size());
        buffer[answer.bytes.size()] = '\0';
        return 1;
    case BoundedOutcome::kNotSent:
        return -1;
    default:
        return 0;
    }
}
