// The millisecond clock of map timers and object animation: GetTickCount
// on Windows, a monotonic clock natively. Tests replace it to drive time.
#pragma once

#include <cstdint>

namespace engine {

using MapClockSource = uint32_t (*)();

// Milliseconds; differences are taken unsigned, so the wrap after 49 days
// does no harm.
uint32_t MapTime();
// Null puts the system's clock back; returns the one before.
MapClockSource SetMapClock(MapClockSource clock);

}  // namespace engine
