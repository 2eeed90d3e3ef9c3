// Feeds any bytes as the watch parameter of the start block (its 15
// characters and the NUL) to the watch's plan, and checks the plan keeps
// its limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "hall/admin/WatchRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char parameter[16] = {};
    std::memcpy(parameter, data, size < sizeof parameter - 1 ? size : sizeof parameter - 1);
    const stWatchPlan plan = WatchPlanFromParameter(parameter);
    if (plan.nPeriodSeconds < 60 || plan.nPeriodSeconds > 1800 || plan.nCyclesPerReport < 2 ||
        plan.nCyclesPerReport > 10)
        std::abort();
    return 0;
}
