#include "WinHttpGet.h"

#include <vector>

#include "DownloadBounds.h"
#include "net/http/HttpRedirect.h"
#include "net/util/LobbyText.h"

namespace {

// A header of the answer as text; empty when it is missing.
std::wstring HeaderText(HINTERNET request, DWORD header)
{
    DWORD size = 0;
    WinHttpQueryHeaders(request, header, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &size,
                        WINHTTP_NO_HEADER_INDEX);
    if (size == 0)
        return std::wstring();
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1);
    if (!WinHttpQueryHeaders(request, header, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &size,
                             WINHTTP_NO_HEADER_INDEX))
        return std::wstring();
    return text.data();
}

// A request whose caller gave up: every wait of the library on it ends at
// once from the next one on (0 would mean no bound at all). The wait
// already begun ends with its next byte, which restarts none: the head's
// wait of a server that sends one byte at a time is one wait per byte.
// Set from the caller's thread while the exchange's thread holds the
// request, which it closes only after the watch released it.
void CutWaitsShort(HINTERNET request)
{
    constexpr int kShortestWaitMs = 1;
    WinHttpSetTimeouts(request, kShortestWaitMs, kShortestWaitMs, kShortestWaitMs, kShortestWaitMs);
    DWORD head = kShortestWaitMs;
    WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &head, sizeof(head));
}

} // namespace

std::shared_ptr<void> OpenWinHttpSession(const stWinHttpAccess& access)
{
    const bool named = access.type == WINHTTP_ACCESS_TYPE_NAMED_PROXY;
    std::shared_ptr<void> session(
        WinHttpOpen(L"upgrade agent", access.type, named ? access.proxy.c_str() : WINHTTP_NO_PROXY_NAME,
                    named && !access.bypass.empty() ? access.bypass.c_str() : WINHTTP_NO_PROXY_BYPASS, 0),
        WinHttpCloser());
    if (!session.get())
        return nullptr;
    // The library's own waits end at the stall time too, each restarted by
    // what it receives: a server that sends nothing ends them as it ends
    // our clock. One that sends a head a byte at a time restarts them at
    // each byte; our clock does not, and the caller that gives up cuts the
    // request's waits short (stWinHttpAnswer). Wine's WinHTTP goes on
    // waiting in a call whose request another thread closes, so the close
    // must come from the waiting thread itself.
    const int wait = static_cast<int>(g_DownloadBounds.stallMs);
    WinHttpSetTimeouts(session.get(), wait, wait, wait, wait);
    DWORD head = static_cast<DWORD>(wait);
    WinHttpSetOption(session.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &head, sizeof(head));
    return session;
}

void stWinHttpAnswer::Close()
{
    // Nothing of it is withdrawn once the close has begun.
    if (request)
        watch.Release();
    request.reset();
    connection.reset();
}

bool SendGet(HINTERNET session, const stHttpAddress& address, stWinHttpAnswer& answer)
{
    answer.Close();
    const std::wstring host = WideFromLobby(ConnectHost(address));
    answer.connection.reset(WinHttpConnect(session, host.c_str(), address.port, 0));
    if (!answer.connection)
        return false;
    answer.request.reset(WinHttpOpenRequest(answer.connection.get(), L"GET", WideFromLobby(address.target).c_str(),
                                            nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                            WINHTTP_FLAG_REFRESH | (address.secure ? WINHTTP_FLAG_SECURE : 0)));
    if (!answer.request)
        return false;
    const HINTERNET request = answer.request.get();
    if (!answer.watch.Hold([request] { CutWaitsShort(request); })) {
        SetLastError(ERROR_WINHTTP_TIMEOUT);
        return false;
    }
    // Redirects are ours to check.
    DWORD features = WINHTTP_DISABLE_REDIRECTS;
    if (!WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &features, sizeof(features)) ||
        !WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(request, nullptr))
        return false;
    answer.watch.Alive();
    return true;
}

DWORD AnswerStatus(HINTERNET request)
{
    DWORD status = 0, size = sizeof(status);
    if (!request || !WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                         WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
        return 0;
    return status;
}

bool AnswerContentLength(HINTERNET request, std::uint64_t& length)
{
    return request &&
           ReadContentLength(LobbyFromWide(HeaderText(request, WINHTTP_QUERY_CONTENT_LENGTH)), length);
}

std::string AnswerRedirectTarget(HINTERNET request, const std::string& from)
{
    return ResolveRedirect(from, HeaderText(request, WINHTTP_QUERY_LOCATION));
}
