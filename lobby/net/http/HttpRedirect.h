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

// The verb a redirect's target is asked with: GET after a 303 ("see
// other"; a HEAD stays a HEAD), the same verb after any other redirect.
std::string VerbAfterRedirect(const std::string& verb, unsigned long status);

// What asking one address gave: no answer, the final answer, or a
// redirect to the target (lobby text; empty when it cannot be resolved).
struct stHop
{
    bool answered = false;
    bool redirect = false;
    unsigned long status = 0;  // the answer's HTTP status; only a redirect's is read
    std::string target;
};

// Asks the address, then each redirect target, up to kMostRedirects of
// them. Each address is read once with ParseHttpAddress: the filter judges
// that reading and ask(url, address, verb) makes its request from it, so an
// address is never asked of another host than the one judged. The first
// address is asked with the verb given, each target with the verb its
// redirect leaves (VerbAfterRedirect). When refused, the address not asked
// (its text; empty when a redirect named none that resolves) goes to
// refused, if given.
using AskHop = std::function<stHop(const std::string& url, const stHttpAddress& address, const std::string& verb)>;
RequestResult FollowRedirects(std::string url, std::string verb, const AddressFilter& accept, const AskHop& ask,
                              std::string* refused = nullptr);

// The same for a client that only ever asks with GET.
RequestResult FollowRedirects(std::string url, const AddressFilter& accept,
                              const std::function<stHop(const std::string& url, const stHttpAddress& address)>& ask);

// The Location header's text resolved against the address that answered
// (lobby text); empty when it cannot be resolved.
std::string ResolveRedirect(const std::string& from, const std::wstring& location);
