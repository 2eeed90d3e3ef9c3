// A notice to a web page: the address asked, its answer unread. Asked
// through the gate (AskWithinBounds), so it ends within the gate's bound
// whatever the server does, and the calling thread's window keeps painting.
#pragma once

#include <string>

struct stPageNotice
{
    std::string url;
    std::string verb = "GET";
    // Redirects followed by the gate (each target read by the one address
    // reader, a few at most); when false, a redirect ends the notice.
    bool followRedirects = true;
    bool textTransfer = false;  // asked as text rather than as bytes
};

// True when a server answered, whatever it answered; false when none could
// be reached or its answer did not come within the bound.
bool SendPageNotice(const stPageNotice& notice);
