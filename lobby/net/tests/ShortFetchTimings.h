// Shorter bounds of the lobby's network gate for the time of a test; the
// lobby's own again when it ends, however the test ends.
#pragma once

#include "net/http/BoundedRequest.h"

class ShortFetchTimings
{
public:
    ShortFetchTimings(unsigned long connectMs, unsigned long receiveMs, unsigned long stepMs = stFetchTimings().stepMs)
    {
        g_FetchTimings.connectMs = connectMs;
        g_FetchTimings.receiveMs = receiveMs;
        g_FetchTimings.stepMs = stepMs;
    }
    ~ShortFetchTimings() { g_FetchTimings = stFetchTimings(); }
    ShortFetchTimings(const ShortFetchTimings&) = delete;
    ShortFetchTimings& operator=(const ShortFetchTimings&) = delete;
};
