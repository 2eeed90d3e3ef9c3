// What the agent's web requests share, whichever client asks: the filter
// a redirect's target must pass, how a redirect is recognised and
// resolved, and what opening an address gave. Free of the web clients'
// own headers (WinInet's and WinHTTP's cannot meet in one file).
#pragma once

#include <functional>
#include <string>

// True when a redirect may go to the address (lobby text).
using RedirectFilter = std::function<bool(const std::string& url)>;

enum class RequestResult {
    kAnswered,         // the final answer's headers are there
    kUnreachable,      // the client could not open an address
    kRedirectRefused,  // a redirect named an address the filter refused
};

// Redirects followed per address; more count as unreachable.
constexpr int kMostRedirects = 5;

bool IsRedirectStatus(unsigned long status);

// What asking one address gave: no answer, the final answer, or a
// redirect to the target (empty when it cannot be resolved).
struct stHop
{
    bool answered = false;
    bool redirect = false;
    std::wstring target;
};

// Asks the address, then each redirect target the filter accepts, up to
// kMostRedirects of them; ask(address) makes one request.
RequestResult FollowRedirects(std::wstring address, const RedirectFilter& accept,
                              const std::function<stHop(const std::wstring& address)>& ask);

// The Location header's text resolved against the address that answered;
// empty when it cannot be resolved.
std::wstring ResolveRedirect(const std::wstring& from, const std::wstring& location);
