// The host and port of an http or https address's authority (what stands
// between "//" and the path), read the same way wherever an address is
// judged: by the web-start adaptor for the page that calls it, and by the
// upgrade agent for every address it asks. No windows.h: built natively too.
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
// empty one, as in "host:", is the default). User information is the caller's to remove or refuse first.
std::optional<stUrlAuthority> ReadUrlAuthority(std::string_view authority, int defaultPort);
