/*
 * Follows redirects in a loop that reads, filters and asks one address at a time, the web client's
 * part being left to the ask callback. WinInetRedirectTarget gives such a callback its next
 * address, resolved against the one that answered.
 */
#include "net/http/HttpRedirect.h"

#include <windows.h>
#include <wininet.h>

#include <utility>
#include <vector>

#include "net/http/WinInetRedirect.h"
#include "net/util/LobbyText.h"

bool IsRedirectStatus(unsigned long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string VerbAfterRedirect(const std::string& verb, unsigned long status)
{
    return status == 303 && verb != "HEAD" ? "GET" : verb;
}

std::string ResolveRedirect(const std::string& from, const std::wstring& location)
{
    if (location.empty())
        return std::string();
    std::vector<wchar_t> target(INTERNET_MAX_URL_LENGTH + 1);
    DWORD length = static_cast<DWORD>(target.size());
    if (!InternetCombineUrlW(WideFromLobby(from).c_str(), location.c_str(), target.data(), &length, ICU_NO_ENCODE))
        return std::string();
    return LobbyFromWide(target.data(), length);
}

std::string WinInetRedirectTarget(HINTERNET request, const std::string& from)
{
    DWORD size = 0;
    // Called without a buffer only to learn the size in bytes; it stays 0 when there is no such
    // header.
    HttpQueryInfoW(request, HTTP_QUERY_LOCATION, nullptr, &size, nullptr);
    if (size == 0)
        return std::string();
    std::vector<wchar_t> location(size / sizeof(wchar_t) + 1);
    if (!HttpQueryInfoW(request, HTTP_QUERY_LOCATION, location.data(), &size, nullptr))
        return std::string();
    return ResolveRedirect(from, location.data());
}

RequestResult FollowRedirects(std::string url, std::string verb, const AddressFilter& accept, const AskHop& ask,
                              std::string* refused)
{
    for (int redirects = 0;; ++redirects) {
        stHttpAddress address;
        // Runs for redirect targets too, so each passes the filter before it is asked.
        if (!ParseHttpAddress(url, address) || !accept(address)) {
            if (refused)
                *refused = url;
            return RequestResult::kRefused;
        }
        const stHop hop = ask(url, address, verb);
        if (!hop.answered)
            return RequestResult::kUnreachable;
        if (!hop.redirect)
            return RequestResult::kAnswered;
        if (hop.target.empty()) {
            if (refused)
                refused->clear();
            return RequestResult::kRefused;
        }
        // Tested after the ask, so with a limit of 5 up to six addresses are asked; a sixth answer
        // that redirects again ends here, leaving refused untouched.
        if (redirects == kMostRedirects)
            return RequestResult::kUnreachable;
        url = hop.target;
        // The changed verb carries over: after a 303 turns PUT into GET, a later 307 keeps GET.
        verb = VerbAfterRedirect(verb, hop.status);
    }
}

RequestResult FollowRedirects(std::string url, const AddressFilter& accept,
                              const std::function<stHop(const std::string& url, const stHttpAddress& address)>& ask)
{
    return FollowRedirects(std::move(url), "GET", accept,
                           [&ask](const std::string& from, const stHttpAddress& address, const std::string&) {
                               return ask(from, address);
                           });
}
