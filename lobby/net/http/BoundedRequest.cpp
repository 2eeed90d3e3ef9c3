// A request on a thread of its own, redirects followed here, every wait
// bounded. A server that never ends its answer, or that sends the lobby
// round a loop of redirects, costs the caller at most the fetch's bounds and
// never its window.
#include "net/http/BoundedRequest.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "net/http/HandlerWait.h"
#include "net/http/HttpAddress.h"
#include "net/http/HttpFetch.h"
#include "net/http/HttpRedirect.h"
#include "net/http/InternetHandle.h"
#include "net/http/WinInetRedirect.h"

stFetchTimings g_FetchTimings;

namespace {

// What the caller and the transfer's thread share. The thread owns it with
// the caller: a caller that stops waiting leaves it to the thread.
struct stFetchState
{
    stBoundedRequest request;
    stFetchTimings timings;
    ULONGLONG deadline = 0;            // GetTickCount64 at which the fetch has run out of time
    std::atomic<bool> givenUp{false};  // the caller no longer waits
    HANDLE done = nullptr;             // set when the thread has finished
    BoundedOutcome outcome = BoundedOutcome::kNoConnection;
    stBoundedAnswer answer;

    ~stFetchState()
    {
        if (done)
            ::CloseHandle(done);
    }
    bool OutOfTime() const { return givenUp || ::GetTickCount64() >= deadline; }
};

void SetTimeout(HINTERNET handle, DWORD option, DWORD milliseconds)
{
    ::InternetSetOptionA(handle, option, &milliseconds, sizeof milliseconds);
}

DWORD StatusCode(HINTERNET request)
{
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!::HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        return 0;
    return status;
}

// The body, piece by piece as it arrives, so that the time is looked at
// between pieces: a server that sends a byte now and then runs out of it.
BoundedOutcome ReadBody(HINTERNET request, stFetchState& state)
{
    // One byte more than allowed tells an answer that is too long.
    const std::size_t maxBytes = state.request.maxBytes;
    std::string& bytes = state.answer.bytes;
    std::vector<char> piece(16384);
    for (;;) {
        if (state.OutOfTime())
            return BoundedOutcome::kOutOfTime;
        DWORD available = 0;
        if (!::InternetQueryDataAvailable(request, &available, 0, 0))
            return state.OutOfTime() ? BoundedOutcome::kOutOfTime : BoundedOutcome::kBadAnswer;
        if (available == 0)
            break;
        const DWORD wanted =
            static_cast<DWORD>(std::min<std::size_t>({available, piece.size(), maxBytes + 1 - bytes.size()}));
        DWORD count = 0;
        if (!::InternetReadFile(request, piece.data(), wanted, &count))
            return state.OutOfTime() ? BoundedOutcome::kOutOfTime : BoundedOutcome::kBadAnswer;
        if (count == 0)
            break;
        bytes.append(piece.data(), count);
        if (bytes.size() > maxBytes)
            return BoundedOutcome::kBadAnswer;
    }
    // A connection that ends early can look like the end of the answer.
    DWORD announced = 0;
    DWORD size = sizeof announced;
    if (::HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &announced, &size, nullptr) &&
        announced != bytes.size())
        return BoundedOutcome::kBadAnswer;
    return BoundedOutcome::kAnswered;
}

BoundedOutcome Transfer(stFetchState& state)
{
    CInternetHandle session(::InternetOpenA("LumoGame", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session)
        return BoundedOutcome::kNoConnection;
    SetTimeout(session.Get(), INTERNET_OPTION_CONNECT_TIMEOUT, state.timings.connectMs);
    SetTimeout(session.Get(), INTERNET_OPTION_SEND_TIMEOUT, state.timings.receiveMs);
    SetTimeout(session.Get(), INTERNET_OPTION_RECEIVE_TIMEOUT, state.timings.receiveMs);

    // Why the last address asked gave no answer.
    BoundedOutcome unanswered = BoundedOutcome::kNoConnection;
    std::unique_ptr<CInternetHandle> connection, request;
    const auto anyHost = [](const stHttpAddress&) { return true; };
    const RequestResult result =
        FollowRedirects(state.request.url, anyHost, [&](const std::string& from, const stHttpAddress& address) {
            stHop hop;
            request.reset();
            unanswered = BoundedOutcome::kNoConnection;
            connection = std::make_unique<CInternetHandle>(::InternetConnectA(
                session.Get(), ConnectHost(address).c_str(), address.port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
            if (!*connection)
                return hop;
            const DWORD flags = state.request.flags | INTERNET_FLAG_NO_AUTO_REDIRECT |
                                (address.secure ? INTERNET_FLAG_SECURE : 0);
            request = std::make_unique<CInternetHandle>(::HttpOpenRequestA(
                connection->Get(), state.request.verb.c_str(), address.target.c_str(), nullptr, nullptr, nullptr, flags, 0));
            if (!*request)
                return hop;
            const bool sent = ::HttpSendRequestA(request->Get(), nullptr, 0, nullptr, 0);
            if (state.OutOfTime()) {
                unanswered = BoundedOutcome::kOutOfTime;
                return hop;
            }
            if (!sent) {
                unanswered = BoundedOutcome::kNotSent;
                return hop;
            }
            hop.answered = true;
            hop.redirect = IsRedirectStatus(StatusCode(request->Get()));
            if (hop.redirect)
                hop.target = WinInetRedirectTarget(request->Get(), from);
            return hop;
        });
    switch (result) {
    case RequestResult::kRefused:
        return BoundedOutcome::kRefused;
    case RequestResult::kUnreachable:
        return unanswered;  // kNoConnection after an answered hop: redirects beyond the bound
    case RequestResult::kAnswered:
        break;
    }
    state.answer.status = StatusCode(request->Get());
    return ReadBody(request->Get(), state);
}

} // namespace

BoundedOutcome AskWithinBounds(const stBoundedRequest& request, stBoundedAnswer& answer)
{
    answer = stBoundedAnswer();
    auto state = std::make_shared<stFetchState>();
    state->request = request;
    state->timings = g_FetchTimings;
    state->deadline = ::GetTickCount64() + state->timings.TotalMs();
    state->done = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!state->done)
        return BoundedOutcome::kNoConnection;
    try {
        std::thread([state] {
            state->outcome = Transfer(*state);
            ::SetEvent(state->done);
        }).detach();
    } catch (const std::system_error&) {
        return BoundedOutcome::kNoConnection;
    }
    const bool finished = WaitHandlingMessages(state->done, state->deadline);
    state->givenUp = true;
    if (!finished)
        return BoundedOutcome::kOutOfTime;
    if (state->outcome == BoundedOutcome::kAnswered)
        answer = std::move(state->answer);
    return state->outcome;
}
