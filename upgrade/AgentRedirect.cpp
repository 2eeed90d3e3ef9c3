/*
 * Follows redirects without knowing the web client: the caller's ask makes each request, and the
 * loop judges the target before asking it in turn.
 */
#include "AgentRedirect.h"

#include <windows.h>
#include <wininet.h>

#include <vector>

#include "net/util/LobbyText.h"

bool IsRedirectStatus(unsigned long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::wstring ResolveRedirect(const std::wstring& from, const std::wstring& location)
{
    if (location.empty())
        return std::wstring();
    std::vector<wchar_t> target(INTERNET_MAX_URL_LENGTH + 1);
    DWORD length = static_cast<DWORD>(target.size());
    // The length goes in as the buffer's size and comes back as the characters written, without
    // the terminating null.
    if (!InternetCombineUrlW(from.c_str(), location.c_str(), target.data(), &length, ICU_NO_ENCODE))
        return std::wstring();
    return std::wstring(target.data(), length);
}

RequestResult FollowRedirects(std::wstring address, const RedirectFilter& accept,
                              const std::function<stHop(const std::wstring& address)>& ask)
{
    for (int redirects = 0;; ++redirects) {
        const stHop hop = ask(address);
        if (!hop.answered)
            return RequestResult::kUnreachable;
        if (!hop.redirect)
            return RequestResult::kAnswered;
        if (hop.target.empty() || !accept(LobbyFromWide(hop.target)))
            return RequestResult::kRedirectRefused;
        // Tested after the filter, so a sixth redirect to a refused address still counts as
        // refused. With a limit of 5, ask runs at most six times.
        if (redirects == kMostRedirects)
            return RequestResult::kUnreachable;
        address = hop.target;
    }
}
