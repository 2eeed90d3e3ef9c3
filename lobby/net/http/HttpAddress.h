// The suite's one reading of an http or https address. Every place that
// judges where an address leads judges this reading, and the request that
// follows connects to the host and port read here and asks for the target
// read here, never reading the text again: the host a check judges is the
// host that is asked. No windows.h: built natively too.
#pragma once

#include <optional>
#include <string>

struct stHttpAddress;
struct stHttpOrigin;

// False for anything but an absolute http or https address with a host;
// for one whose text before its path holds "@" or "\", since web clients
// disagree on where such an authority ends and which host it names (one
// reads "http://a?@b/" as host a, another as user "a?" on host b); and for
// one with a control character or a blank anywhere, which would end a
// request line or a header early. A port of 0 means the scheme's default
// (80 or 443) for an address that names none.
bool ParseHttpAddress(const std::string& url, stHttpAddress& address, unsigned short defaultPort = 0);

struct stHttpAddress
{
    bool secure = false;     // https
    unsigned short port = 0; // the default port when the address names none
    std::string target;      // path and query, at least "/"; never the fragment

private:
    // Lower case; an IPv6 literal keeps its brackets. Not open to a check:
    // a host alone names no server (another port or scheme of it is
    // another site), so a check judges OriginOf(address) and only a
    // request's connect takes the host (ConnectHost).
    std::string host;

    friend bool ParseHttpAddress(const std::string&, stHttpAddress&, unsigned short);
    friend stHttpOrigin OriginOf(const stHttpAddress&);
    friend std::string ConnectHost(const stHttpAddress&);
};

// Where an address leads, as a check compares it: the scheme, the host and
// the port, as the reader read them (the scheme's port filled in). Two
// addresses lead to the same server only when all three are equal, so an
// origin is compared only whole: none of its parts is open to a check of
// its own.
struct stHttpOrigin
{
    bool operator==(const stHttpOrigin& other) const
    {
        return secure == other.secure && host == other.host && port == other.port;
    }
    bool operator!=(const stHttpOrigin& other) const { return !(*this == other); }
    bool operator<(const stHttpOrigin& other) const
    {
        if (secure != other.secure)
            return secure < other.secure;
        return host != other.host ? host < other.host : port < other.port;
    }

private:
    bool secure = false;
    std::string host;
    unsigned short port = 0;

    friend stHttpOrigin OriginOf(const stHttpAddress&);
    friend std::string OriginText(const stHttpOrigin&);
    friend bool IsHttpsOfHttpHost(const stHttpOrigin&, const stHttpOrigin&);
};

stHttpOrigin OriginOf(const stHttpAddress& address);

// The origin of an address's text, as ParseHttpAddress reads it; nothing
// for what it refuses.
std::optional<stHttpOrigin> ReadOrigin(const std::string& url);

// The host as a web client's connect takes it: an IPv6 literal without
// its brackets.
std::string ConnectHost(const stHttpAddress& address);

// The one judgement by host alone, for the upgrade agent's cabinets: the
// first is https and the second http on the same host, on any ports (a
// server moving its visitors to https keeps its name, and TLS vouches for
// it).
bool IsHttpsOfHttpHost(const stHttpOrigin& secured, const stHttpOrigin& plain);

// "http://host:port" or "https://host:port".
std::string AddressOrigin(const stHttpAddress& address);
std::string OriginText(const stHttpOrigin& origin);

// The address written out again from its reading: the origin and the
// target. Every reader takes this text as naming the same host and port.
std::string AddressText(const stHttpAddress& address);
