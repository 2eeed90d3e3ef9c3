/*
 * Reads the time through one replaceable function pointer, so a swap affects all later MapTime
 * calls.
 */
#include "GUI/MAP/Objects/MapClock.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <chrono>
#endif

namespace engine {
namespace {

uint32_t SystemTicks()
{
#if defined(_WIN32)
    return ::GetTickCount();
#else
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, so the count wraps as GetTickCount does.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
#endif
}

MapClockSource g_clock = SystemTicks;

}  // namespace

uint32_t MapTime()
{
    return g_clock();
}

MapClockSource SetMapClock(MapClockSource clock)
{
    MapClockSource before = g_clock;
    // Never stores null, so MapTime can call without a check.
    g_clock = clock ? clock : SystemTicks;
    return before;
}

}  // namespace engine
