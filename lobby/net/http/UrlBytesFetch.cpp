// FetchUrlBytes: one GET on a thread of its own, redirects followed here,
// every wait bounded. A list server that never ends its answer, or that
// sends the lobby round a loop of redirects, costs the caller at most the
// fetch's bounds and never its window.
#include "net/http/HttpFetch.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "net/http/HttpAddress.h"
#include "net/http/HttpRedirect.h"
#include "net/http/InternetHandle.h"
#include "net/http/WinInetRedirect.h"

stFetchTimings g_FetchTimings;

namespace {

// Fresh from the server, nothing kept, redirects left to us.
constexpr DWORD kRequestFlags =
    INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_AUTO_REDIRECT;

// What the caller and the transfer's thread share. The thread owns it with
// the caller: a caller that stops waiting leaves it to the thread.
struct stFetchState
{
    std::string url;
    std::size_t maxBytes = 0;
    stFetchTimings timings;
    ULONGLONG deadline = 0;            // GetTickCount64 at which the fetch has run out of time
    std::atomic<bool> givenUp{false};  // the caller no longer waits
    HANDLE done = nullptr;             // set when the thread has finished
    bool fetched = false;
    std::string bytes;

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
bool ReadBody(HINTERNET request, stFetchState& state)
{
    // One byte more than allowed tells an answer that is too long.
    std::string& bytes = state.bytes;
    std::vector<char> piece(16384);
    for (;;) {
        if (state.OutOfTime())
            return false;
        DWORD available = 0;
        if (!::InternetQueryDataAvailable(request, &available, 0, 0))
            return false;
        if (available == 0)
            break;
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>({available, piece.size(),
                                                                         state.maxBytes + 1 - bytes.size()}));
        DWORD count = 0;
        if (!::InternetReadFile(request, piece.data(), wanted, &count))
            return false;
        if (count == 0)
            break;
        bytes.append(piece.data(), count);
        if (bytes.size() > state.maxBytes)
            return false;
    }
    // A connection that ends early can look like the end of the answer.
    DWORD announced = 0;
    DWORD size = sizeof announced;
    if (::HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &announced, &size, nullptr))
        return announced == bytes.size();
    return true;
}

bool Transfer(stFetchState& state)
{
    CInternetHandle session(::InternetOpenA("LumoGame", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session)
        return false;
    SetTimeout(session.Get(), INTERNET_OPTION_CONNECT_TIMEOUT, state.timings.connectMs);
    SetTimeout(session.Get(), INTERNET_OPTION_SEND_TIMEOUT, state.timings.receiveMs);
    SetTimeout(session.Get(), INTERNET_OPTION_RECEIVE_TIMEOUT, state.timings.receiveMs);

    std::unique_ptr<CInternetHandle> connection, request;
    const auto anyHost = [](const stHttpAddress&) { return true; };
    const RequestResult result =
        FollowRedirects(state.url, anyHost, [&](const std::string& from, const stHttpAddress& address) {
            stHop hop;
            request.reset();
            connection = std::make_unique<CInternetHandle>(::InternetConnectA(
                session.Get(), ConnectHost(address).c_str(), address.port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
            if (!*connection || state.OutOfTime())
                return hop;
            request = std::make_unique<CInternetHandle>(
                ::HttpOpenRequestA(connection->Get(), "GET", address.target.c_str(), nullptr, nullptr, nullptr,
                                   kRequestFlags | (address.secure ? INTERNET_FLAG_SECURE : 0), 0));
            hop.answered = *request && ::HttpSendRequestA(request->Get(), nullptr, 0, nullptr, 0) && !state.OutOfTime();
            hop.redirect = hop.answered && IsRedirectStatus(StatusCode(request->Get()));
            if (hop.redirect)
                hop.target = WinInetRedirectTarget(request->Get(), from);
            return hop;
        });
    return result == RequestResult::kAnswered && StatusCode(request->Get()) == HTTP_STATUS_OK &&
           ReadBody(request->Get(), state);
}

// Waits for the event while this thread's window messages are handled,
// until the tick count reaches the deadline. False when the time ran out.
bool WaitHandlingMessages(HANDLE event, ULONGLONG deadline)
{
    for (;;) {
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline)
            return ::WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
        const DWORD wait = ::MsgWaitForMultipleObjects(1, &event, FALSE, static_cast<DWORD>(deadline - now),
                                                       QS_ALLINPUT);
        if (wait == WAIT_OBJECT_0)
            return true;
        if (wait != WAIT_OBJECT_0 + 1)
            continue;
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // The message loop that asked for it ends once we return.
                ::PostQuitMessage(static_cast<int>(message.wParam));
                return ::WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
            }
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    }
}

} // namespace

bool FetchUrlBytes(const std::string& url, std::size_t maxBytes, std::string& bytes)
{
    bytes.clear();
    auto state = std::make_shared<stFetchState>();
    state->url = url;
    state->maxBytes = maxBytes;
    state->timings = g_FetchTimings;
    state->deadline = ::GetTickCount64() + state->timings.connectMs + state->timings.receiveMs;
    state->done = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!state->done)
        return false;
    try {
        std::thread([state] {
            state->fetched = Transfer(*state);
            ::SetEvent(state->done);
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    const bool finished = WaitHandlingMessages(state->done, state->deadline);
    state->givenUp = true;
    if (!finished || !state->fetched)
        return false;
    bytes = std::move(state->bytes);
    return true;
}
