#include "net/http/PageNotice.h"

#include <windows.h>
#include <wininet.h>

#include "net/http/BoundedRequest.h"

namespace {

// What is read of an answer nobody reads: the gate reads on until the end
// or this much, then stops.
constexpr std::size_t kMostNoticeAnswerBytes = 64 * 1024;

} // namespace

bool SendPageNotice(const stPageNotice& notice)
{
    stBoundedRequest request;
    request.url = notice.url;
    request.verb = notice.verb;
    request.flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_NO_CACHE_WRITE |
                    (notice.textTransfer ? INTERNET_FLAG_TRANSFER_ASCII : 0);
    request.followRedirects = notice.followRedirects;
    request.maxBytes = kMostNoticeAnswerBytes;
    stBoundedAnswer answer;
    switch (AskWithinBounds(request, answer)) {
    case BoundedOutcome::kAnswered:
    case BoundedOutcome::kBadAnswer:  // an answer all the same
    case BoundedOutcome::kRefused:    // a redirect the lobby does not follow
        return true;
    default:
        return false;
    }
}
