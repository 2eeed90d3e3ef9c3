/*
 * Downloads one address over WinINet and hands the body to the caller in pieces. FollowRedirects
 * drives the hops, and for each one a callback opens a new connection and request and sends it
 * through SendAsking. The last hop's request stays open, and once its status is 200 the body is
 * read from it. A stop by the caller gives the same kNone result as a complete download, so the
 * caller has to look at its own abort flag to tell them apart.
 */
#include "net/http/StreamDownload.h"

#include <wininet.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "net/http/BoundedRequest.h"
#include "net/http/HttpAddress.h"
#include "net/http/HttpRedirect.h"
#include "net/http/InternetHandle.h"
#include "net/http/WinInetRedirect.h"

namespace {

// The abort flag is looked at once per piece, so a larger piece would also make a stop take effect
// later.
constexpr DWORD kReadPiece = 1024;

void SetTimeout(HINTERNET handle, DWORD option, DWORD milliseconds)
{
    ::InternetSetOptionA(handle, option, &milliseconds, sizeof milliseconds);
}

// Callers pass GetLastError() as the argument, so it is read before the handles close on return
// and can change it.
stStreamResult Failed(StreamFailure failure, unsigned long code)
{
    stStreamResult result;
    result.failure = failure;
    result.code = code;
    return result;
}

bool Aborted(const stStreamDownload& download)
{
    return download.abort && *download.abort;
}

// Sends the request until the system's dialog has no more name and password
// to ask for. The status of the answer, 0 when it carried none; false when
// it could not be sent.
bool SendAsking(HINTERNET request, HWND owner, int& status)
{
    for (;;) {
        if (!::HttpSendRequestA(request, nullptr, 0, nullptr, 0))
            return false;
        char statusText[32] = {};
        DWORD size = sizeof(statusText);
        // The status comes as text, "404" giving 404. With no status the request still counts as
        // sent, and StreamDownload reports kNoStatus.
        status = ::HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE, statusText, &size, nullptr) ? std::atoi(statusText)
                                                                                                : 0;
        if (status != HTTP_STATUS_DENIED && status != HTTP_STATUS_PROXY_AUTH_REQ)
            return true;
        // The system's own dialog asks for the name and password.
        char drain[50];
        // The rest of the refusal's body has to be read before the same request handle can be sent
        // again.
        DWORD read = 0;
        while (::InternetReadFile(request, drain, sizeof(drain), &read) && read)
            ;
        const DWORD answer = ::InternetErrorDlg(owner, request, ERROR_INTERNET_INCORRECT_PASSWORD,
                                                FLAGS_ERROR_UI_FILTER_FOR_ERRORS | FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS |
                                                    FLAGS_ERROR_UI_FLAGS_GENERATE_DATA,
                                                nullptr);
        // Only a forced retry sends again, with what the dialog stored for the request. After a
        // cancel the 401 or 407 stands and ends up as kHttpStatus.
        if (answer != ERROR_INTERNET_FORCE_RETRY)
            return true;
    }
}

} // namespace

stStreamResult StreamDownload(const stStreamDownload& download)
{
    CInternetHandle session(::InternetOpenA(download.agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session)
        return Failed(StreamFailure::kSetup, ::GetLastError());
    // Set on the session before any connection is opened, because the handles made from it inherit
    // these bounds.
    SetTimeout(session.Get(), INTERNET_OPTION_CONNECT_TIMEOUT, g_FetchTimings.connectMs);
    SetTimeout(session.Get(), INTERNET_OPTION_SEND_TIMEOUT, g_FetchTimings.receiveMs);
    SetTimeout(session.Get(), INTERNET_OPTION_RECEIVE_TIMEOUT, g_FetchTimings.receiveMs);

    // Declared after the session and in this order, so that the request closes first, then the
    // connection, then the session. Each hop keeps to it too by resetting the request before it
    // replaces the connection.
    std::unique_ptr<CInternetHandle> connection, request;
    DWORD error = 0;
    int status = 0;
    const auto anyHost = [](const stHttpAddress&) { return true; };
    const RequestResult asked =
        FollowRedirects(download.url, anyHost, [&](const std::string& from, const stHttpAddress& address) {
            stHop hop;
            request.reset();
            connection = std::make_unique<CInternetHandle>(::InternetConnectA(
                session.Get(), ConnectHost(address).c_str(), address.port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
            const char* accept[] = {"*/*", nullptr};
            // Without INTERNET_FLAG_NO_AUTO_REDIRECT the system would follow a redirect itself,
            // and FollowRedirects would not see the hop.
            const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION |
                                INTERNET_FLAG_NO_AUTO_REDIRECT | (address.secure ? INTERNET_FLAG_SECURE : 0);
            if (*connection)
                request = std::make_unique<CInternetHandle>(::HttpOpenRequestA(
                    connection->Get(), "GET", address.target.c_str(), nullptr, nullptr, accept, flags, 0));
            // The order matters: request is still null when the connection failed, and a stop is
            // noticed before anything is sent.
            if (!*connection || !*request || Aborted(download) || !SendAsking(request->Get(), download.owner, status)) {
                error = ::GetLastError();
                return hop;
            }
            hop.answered = true;
            hop.redirect = IsRedirectStatus(static_cast<unsigned long>(status));
            if (hop.redirect)
                hop.target = WinInetRedirectTarget(request->Get(), from);
            return hop;
        });
    // Checked before the result, since a stopped hop comes back unanswered and would otherwise be
    // reported as kConnect.
    if (Aborted(download))
        return {};
    switch (asked) {
    case RequestResult::kRefused:
        return Failed(StreamFailure::kConnect, ERROR_INTERNET_INVALID_URL);
    case RequestResult::kUnreachable:
        // After an answered hop: more redirects than followed.
        return Failed(StreamFailure::kConnect, error ? error : ERROR_HTTP_REDIRECT_FAILED);
    case RequestResult::kAnswered:
        break;
    }
    if (status == 0)
        return Failed(StreamFailure::kNoStatus, 0);
    if (status != HTTP_STATUS_OK)
        return Failed(StreamFailure::kHttpStatus, static_cast<unsigned long>(status));

    char lengthText[32] = {};
    DWORD size = sizeof(lengthText);
    unsigned long long length = 0;
    const bool known = ::HttpQueryInfoA(request->Get(), HTTP_QUERY_CONTENT_LENGTH, lengthText, &size, nullptr) &&
                       std::sscanf(lengthText, "%llu", &length) == 1;
    if (download.started)
        download.started(length, known);

    // Compared with the announced length at the end: 3000 bytes of 5000 give kTransfer with
    // ERROR_HANDLE_EOF. When no length was announced, the end of the body is taken as complete.
    unsigned long long received = 0;
    std::vector<char> piece(kReadPiece);
    while (!Aborted(download)) {
        DWORD read = 0;
        if (!::InternetReadFile(request->Get(), piece.data(), kReadPiece, &read))
            return Failed(StreamFailure::kTransfer, ::GetLastError());
        if (read == 0)
            break;
        // Unlike started, write must be set. Its failure is reported with the system's last error,
        // so write should leave its own error there.
        if (!download.write(piece.data(), read))
            return Failed(StreamFailure::kWrite, ::GetLastError());
        received += read;
    }
    if (Aborted(download))
        return {};
    // A connection that ends before the announced length gives a cut file.
    if (known && received < length)
        return Failed(StreamFailure::kTransfer, ERROR_HANDLE_EOF);
    return stStreamResult();
}
