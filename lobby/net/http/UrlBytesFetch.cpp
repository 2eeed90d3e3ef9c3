// FetchUrlBytes: a GET within the bounds of AskWithinBounds, taken only
// when the server answered 200 OK.
#include "net/http/HttpFetch.h"

#include <windows.h>
#include <wininet.h>

#include "net/http/BoundedRequest.h"

namespace {

// Fresh from the server, nothing kept.
constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI;

} // namespace

bool FetchUrlBytes(const std::string& url, std::size_t maxBytes, std::string& bytes)
{
    bytes.clear();
    stBoundedRequest request;
    request.url = url;
    request.flags = kRequestFlags;
    request.maxBytes = maxBytes;
    stBoundedAnswer answer;
    if (AskWithinBounds(request, answer) != BoundedOutcome::kAnswered || answer.status != HTTP_STATUS_OK)
        return false;
    bytes = std::move(answer.bytes);
    return true;
}
