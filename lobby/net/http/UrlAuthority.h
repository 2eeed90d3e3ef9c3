// The host and port of an http or https address's authority (what stands
// between "//" and the path): the part of ParseHttpAddress that reads the
// server, and so the reading of every place that judges an address (the
// lobby's fetches and page checks, the upgrade agent, the web-start
// adaptor). No windows.h: built natively too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct stUrlAuthority
{
    std::string host;  // lower case; an IPv6 literal keeps its brackets
    int port = 0;      // the default given when the authority names none
};

// Nothing for an empty host, a host with blanks, control or non-ASCII
// characters or "%", more than one ":" outside "[...]", an unclosed "[",
// text after "]" other than a port, or a port that is not 1 to 65535 (an
// empty one, as in "host:", is the default). Nothing, too, for a host that
// web clients and resolvers read as different servers: brackets around
// anything but an IPv6 address ("[evil.example]": one client judges it
// with its brackets, another connects without them), and a numeric host
// in any form but four decimal parts ("127.1", "2130706433", "0177.0.0.1",
// "0x7f.0.0.1", "127.0.0.01"), which one client reads as 127.0.0.1 and
// another as 127.1.0.0 or a name. User information is the caller's to
// remove or refuse first.
std::optional<stUrlAuthority> ReadUrlAuthority(std::string_view authority, int defaultPort);
