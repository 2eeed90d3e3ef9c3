/*
 * Holds the shared timings and works out a request's time from them.
 */
#include "net/http/GateBounds.h"

#include <algorithm>

#include "net/http/StepBound.h"

stFetchTimings g_FetchTimings;

unsigned long long RequestAllowedMs()
{
    // By default 25000 ms, or 4000 when the step has 4000 left.
    return std::min<unsigned long long>(g_FetchTimings.TotalMs(), CStepBound::RemainingMs());
}
