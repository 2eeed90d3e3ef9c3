// A request on a thread of its own, redirects followed here, every wait
// bounded by one deadline. A server that never ends its answer, that never
// answers at all, or that sends the lobby round a loop of redirects, costs
// the caller at most the request's bound and never its window; when the
// bound is reached the caller closes the request's handles, which ends a
// call of the transfer blocked on one of them.
#include "net/http/BoundedRequest.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "net/http/GateBounds.h"
#include "net/http/GateThread.h"
#include "net/http/HttpAddress.h"
#include "net/http/HttpRedirect.h"
#include "net/http/LocationForLog.h"
#include "net/http/PortalOrigins.h"
#include "net/http/WinInetRedirect.h"

namespace {

// The WinInet handles of one request. Each is closed once: by the transfer
// when it is done with it, or all at once by the caller that stops waiting.
// A handle opened after that is closed at once.
class CRequestHandles
{
public:
    CRequestHandles() = default;
    CRequestHandles(const CRequestHandles&) = delete;
    CRequestHandles& operator=(const CRequestHandles&) = delete;
    ~CRequestHandles() { CloseAll(); }

    // The handle, kept until closed; null when it is null or the request
    // has been given up.
    HINTERNET Keep(HINTERNET handle)
    {
        if (!handle)
            return nullptr;
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_closed) {
            ::InternetCloseHandle(handle);
            return nullptr;
        }
        m_open.push_back(handle);
        return handle;
    }

    // One of them, when the transfer is done with it.
    void Close(HINTERNET handle)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto kept = std::find(m_open.begin(), m_open.end(), handle);
        if (kept == m_open.end())
            return;
        ::InternetCloseHandle(handle);
        m_open.erase(kept);
    }

    // Every one left, the last opened first; no more are opened. From the
    // waiting side when the time is up too: closing a handle ends a call
    // blocked on it.
    void CloseAll()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_closed = true;
        for (auto handle = m_open.rbegin(); handle != m_open.rend(); ++handle)
            ::InternetCloseHandle(*handle);
        m_open.clear();
    }

private:
    std::mutex m_lock;
    std::vector<HINTERNET> m_open;
    bool m_closed = false;
};

// What the caller and the transfer's thread share. The thread owns it with
// the caller: a caller that stops waiting leaves it to the thread.
struct stFetchState
{
    stBoundedRequest request;
    stFetchTimings timings;
    ULONGLONG deadline = 0;            // GetTickCount64 at which the fetch has run out of time
    std::atomic<bool> givenUp{false};  // the caller no longer waits
    CRequestHandles handles;
    BoundedOutcome outcome = BoundedOutcome::kNoConnection;
    stBoundedAnswer answer;

    bool OutOfTime() const { return givenUp || ::GetTickCount64() >= deadline; }
    // What is left of the time, at least 1 ms (0 means no bound to WinInet).
    DWORD RemainingMs() const
    {
        const ULONGLONG now = ::GetTickCount64();
        return now >= deadline ? 1 : static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, MAXDWORD - 1));
    }
};

void SetTimeout(HINTERNET handle, DWORD option, DWORD milliseconds)
{
    ::InternetSetOptionA(handle, option, &milliseconds, sizeof milliseconds);
}

// Each blocking call of the request waits at most for what is left of the
// request's time, so the transfer ends by its deadline on its own too.
void BoundWaitsByDeadline(HINTERNET handle, const stFetchState& state)
{
    const DWORD remaining = state.RemainingMs();
    SetTimeout(handle, INTERNET_OPTION_CONNECT_TIMEOUT, std::min<DWORD>(state.timings.connectMs, remaining));
    SetTimeout(handle, INTERNET_OPTION_SEND_TIMEOUT, std::min<DWORD>(state.timings.receiveMs, remaining));
    SetTimeout(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, std::min<DWORD>(state.timings.receiveMs, remaining));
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
        BoundWaitsByDeadline(request, state);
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
    CRequestHandles& handles = state.handles;
    HINTERNET session = handles.Keep(::InternetOpenA("LumoGame", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session)
        return state.OutOfTime() ? BoundedOutcome::kOutOfTime : BoundedOutcome::kNoConnection;
    BoundWaitsByDeadline(session, state);

    // Why the last address asked gave no answer.
    BoundedOutcome unanswered = BoundedOutcome::kNoConnection;
    HINTERNET connection = nullptr;
    HINTERNET request = nullptr;
    std::string refused;
    const RequestResult result =
        FollowRedirects(state.request.url, state.request.verb, SameOriginOrPortal(),
                        [&](const std::string& from, const stHttpAddress& address, const std::string& verb) {
            stHop hop;
            handles.Close(request);
            handles.Close(connection);
            request = connection = nullptr;
            unanswered = BoundedOutcome::kNoConnection;
            if (state.OutOfTime()) {
                unanswered = BoundedOutcome::kOutOfTime;
                return hop;
            }
            BoundWaitsByDeadline(session, state);
            connection = handles.Keep(::InternetConnectA(session, ConnectHost(address).c_str(), address.port, nullptr,
                                                         nullptr, INTERNET_SERVICE_HTTP, 0, 0));
            if (!connection)
                return hop;
            const DWORD flags = state.request.flags | INTERNET_FLAG_NO_AUTO_REDIRECT |
                                (address.secure ? INTERNET_FLAG_SECURE : 0);
            request = handles.Keep(::HttpOpenRequestA(connection, verb.c_str(), address.target.c_str(), nullptr,
                                                      nullptr, nullptr, flags, 0));
            if (!request)
                return hop;
            BoundWaitsByDeadline(request, state);
            const bool sent = ::HttpSendRequestA(request, nullptr, 0, nullptr, 0);
            if (state.OutOfTime()) {
                unanswered = BoundedOutcome::kOutOfTime;
                return hop;
            }
            if (!sent) {
                unanswered = BoundedOutcome::kNotSent;
                return hop;
            }
            hop.answered = true;
            hop.status = StatusCode(request);
            hop.redirect = state.request.followRedirects && IsRedirectStatus(hop.status);
            if (hop.redirect)
                hop.target = WinInetRedirectTarget(request, from);
            return hop;
        }, &refused);
    switch (result) {
    case RequestResult::kRefused:
        state.answer.refused = refused.empty() ? std::string() : LocationForLog(refused);
        return BoundedOutcome::kRefused;
    case RequestResult::kUnreachable:
        return unanswered;  // kNoConnection after an answered hop: redirects beyond the bound
    case RequestResult::kAnswered:
        break;
    }
    state.answer.status = StatusCode(request);
    return ReadBody(request, state);
}

} // namespace

BoundedOutcome AskWithinBounds(const stBoundedRequest& request, stBoundedAnswer& answer)
{
    answer = stBoundedAnswer();
    auto state = std::make_shared<stFetchState>();
    state->request = request;
    state->timings = g_FetchTimings;
    const unsigned long long allowed = RequestAllowedMs();
    if (allowed == 0)
        return BoundedOutcome::kOutOfTime;
    state->deadline = ::GetTickCount64() + allowed;
    const bool finished = RunUntilDeadline(
        [state] {
            state->outcome = Transfer(*state);
            state->handles.CloseAll();
        },
        state->deadline,
        [state] {
            // Ends what the transfer waits for: its thread and connection
            // go within moments, whatever the server does.
            state->givenUp = true;
            state->handles.CloseAll();
        });
    if (!finished)
        return BoundedOutcome::kOutOfTime;
    if (state->outcome == BoundedOutcome::kAnswered) {
        answer = std::move(state->answer);
    } else if (state->outcome == BoundedOutcome::kRefused) {
        answer.refused = state->answer.refused;
        // For whoever looks into a failed step: where it was sent instead.
        const std::string shown = answer.refused.empty() ? "a redirect without a target" : answer.refused;
        ::OutputDebugStringA(("lobby: not asked: " + shown + " (not the origin asked, nor one of the portal's)\n").c_str());
    }
    return state->outcome;
}
