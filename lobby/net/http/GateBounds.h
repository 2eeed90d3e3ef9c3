// The bounds of the gate's requests: what one request may take from start
// to end (g_FetchTimings), and what one started now may take within the
// step of the user's that it belongs to (CStepBound). Every request of the
// gate (page calls, downloads, socket requests) takes its time from here.
#pragma once

// The bounds of the gate's requests; the tests shorten them.
struct stFetchTimings
{
    unsigned long connectMs = 10000;  // to reach a server, at each hop
    unsigned long receiveMs = 15000;  // for the whole fetch once a server is reached
    // The most one step the user waits through takes, however many
    // attempts it makes (the upgrade-list check's four).
    unsigned long stepMs = 30000;
    // A name lookup of a host (the login and room servers, a proxy, the
    // proxy test's target), never past the thread's step (NameLookup.h).
    unsigned long lookupMs = 10000;
    // The login dialog's proxy test, from its lookups to the proxy's answer.
    unsigned long proxyTestMs = 30000;
    // For tests only: each lookup of a name first waits this long, as a slow
    // resolver would; 0 (none) in the lobby.
    unsigned long lookupDelayMs = 0;

    // The most one request takes from start to end: connect, headers, body
    // and every redirect.
    unsigned long long TotalMs() const { return static_cast<unsigned long long>(connectMs) + receiveMs; }
};
extern stFetchTimings g_FetchTimings;

// What one request of the gate started now may take: its own total bound,
// or what is left of the thread's step when that is less; 0 when the step
// has run out.
unsigned long long RequestAllowedMs();
