#include "SizeQuery.h"

#include <windows.h>
#include <winhttp.h>

#include <memory>
#include <vector>

#include "DownloadBounds.h"
#include "net/util/LobbyText.h"
#include "StallWatch.h"

namespace {

struct WinHttpCloser
{
    void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using WinHttpHandle = std::unique_ptr<void, WinHttpCloser>;

// One answered GET: its connection and request, closed in reverse order
// (the request first) with the body never read.
struct stAnswer
{
    WinHttpHandle connection, request;
};

bool SendGet(HINTERNET session, const stHttpAddress& address, stAnswer& answer)
{
    const std::wstring host = WideFromLobby(ConnectHost(address));
    answer.connection.reset(WinHttpConnect(session, host.c_str(), address.port, 0));
    if (!answer.connection)
        return false;
    answer.request.reset(WinHttpOpenRequest(answer.connection.get(), L"GET", WideFromLobby(address.target).c_str(),
                                            nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                            address.secure ? WINHTTP_FLAG_SECURE : 0));
    if (!answer.request)
        return false;
    // Redirects are ours to check.
    DWORD features = WINHTTP_DISABLE_REDIRECTS;
    return WinHttpSetOption(answer.request.get(), WINHTTP_OPTION_DISABLE_FEATURE, &features, sizeof(features)) &&
           WinHttpSendRequest(answer.request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0,
                              0) &&
           WinHttpReceiveResponse(answer.request.get(), nullptr);
}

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

DWORD StatusCode(HINTERNET request)
{
    DWORD status = 0, size = sizeof(status);
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
        return 0;
    return status;
}

} // namespace

CSizeQuery::CSizeQuery()
    : m_session(WinHttpOpen(L"upgrade agent", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                            WINHTTP_NO_PROXY_BYPASS, 0),
                WinHttpCloser())
{
    // The library ends its own waits after the stall time too, so that a
    // query given up does not hold its connection for long.
    const int stall = static_cast<int>(g_DownloadBounds.stallMs);
    if (m_session)
        WinHttpSetTimeouts(m_session.get(), stall, stall, stall, stall);
}

CSizeQuery::~CSizeQuery() = default;

RequestResult CSizeQuery::ContentLength(const std::string& url, const AddressFilter& accept, std::uint64_t& length)
{
    length = 0;
    if (!m_session)
        return RequestResult::kUnreachable;
    // The query runs on a thread of its own that reaches this call's filter
    // and results only while the call waits (StallWatch.h); a server that
    // sends nothing for the stall time counts as unreachable.
    RequestResult result = RequestResult::kUnreachable;
    std::uint64_t found = 0;
    const std::shared_ptr<void> session = m_session;
    const bool ended = RunWatched(
        [session, url, accept, &result, &found](CStallWatch& watch) {
            const AddressFilter judged = [&watch, &accept](const stHttpAddress& address) {
                bool accepted = false;
                watch.WhileWaited([&] { accepted = accept(address); });
                return accepted;
            };
            std::uint64_t announced = 0;
            const RequestResult asked =
                FollowRedirects(url, judged, [&](const std::string& from, const stHttpAddress& address) {
                    stHop hop;
                    stAnswer answer;
                    hop.answered = SendGet(session.get(), address, answer);
                    watch.Alive();
                    hop.redirect = hop.answered && IsRedirectStatus(StatusCode(answer.request.get()));
                    if (hop.redirect)
                        hop.target = ResolveRedirect(from, HeaderText(answer.request.get(), WINHTTP_QUERY_LOCATION));
                    else if (hop.answered &&
                             !ReadContentLength(
                                 LobbyFromWide(HeaderText(answer.request.get(), WINHTTP_QUERY_CONTENT_LENGTH)),
                                 announced))
                        announced = 0;
                    return hop;
                });
            watch.WhileWaited([&] {
                result = asked;
                found = announced;
            });
        },
        g_DownloadBounds.stallMs);
    if (!ended)
        return RequestResult::kUnreachable;
    length = found;
    return result;
}
