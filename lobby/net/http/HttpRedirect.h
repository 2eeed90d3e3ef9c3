// Redirects followed by the suite's own requests, whichever web client
// asks (the lobby's fetches, the upgrade agent's requests and size query):
// the filter every address must pass, how a redirect is recognised and
// resolved, and what opening an address gave. Free of the web clients' own
// headers (WinInet's and WinHTTP's cannot meet in one file).
#pragma once

#include <functional>
#include <string>

#include "net/http/HttpAddress.h"

// True when the caller may ask the address.
using AddressFilter = std::function<bool(const stHttpAddress& address)>;

enum class RequestResult {
    kAnswered,     // the final answer's headers are there
    kUnreachable,  // the client could not open an address
    kRefused,      // an address the filter refused, or no http or https address
};

// Redirects followed per address; more count as unreachable.
constexpr int kMostRedirects = 5;

bool IsRedirectStatus(unsigned long status);

// What asking one address gave: no answer, the final answer, or a
// redirect to the target (lobby text; empty when it cannot be resolved).
struct stHop
{
    bool answered = false;
    bool redirect = false;
    std::string target;
};

// Asks the address, then each redirect target, up to kMostRedirects of
// them. Each address is read once with ParseHttpAddress: the filter judges
// that reading and ask(url, address) makes its request from it, so an
// address is never asked of another host than the one judged.
RequestResult FollowRedirects(std::string url, const AddressFilter& accept,
                              const std::function<stHop(const std::string& url, const stHttpAddress& address)>& ask);

// The Location header's text resolved against the address that answered
// (lobby text); empty when it cannot be resolved.
std::string ResolveRedirect(const std::string& from, const std::wstring& location);
