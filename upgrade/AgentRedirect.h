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

// The Location header's text resolved against the address that answered;
// empty when it cannot be resolved.
std::wstring ResolveRedirect(const std::wstring& from, const std::wstring& location);
