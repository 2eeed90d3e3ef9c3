// An http or https address as the agent's requests read it. The same
// reading serves the check of where an address leads and the request
// itself, which connects to the host and port read here and asks for the
// target read here: the host a filter judges is the host that is asked.
// No windows.h: built natively too.
#pragma once

#include <string>

struct stHttpAddress
{
    bool secure = false;     // https
    std::string host;        // lower case; an IPv6 literal keeps its brackets
    unsigned short port = 0; // the scheme's default when the address names none
    std::string target;      // path and query, at least "/"; never the fragment
};

// False for anything but an absolute http or https address with a host,
// and for one whose text before its path holds "@" or "\": web clients
// disagree on where such an authority ends and which host it names (one
// reads "http://a?@b/" as host a, another as user "a?" on host b).
bool ParseHttpAddress(const std::string& url, stHttpAddress& address);

// The host as a web client's connect takes it: an IPv6 literal without
// its brackets.
std::string ConnectHost(const stHttpAddress& address);

// "http://host:port" or "https://host:port".
std::string AddressOrigin(const stHttpAddress& address);
