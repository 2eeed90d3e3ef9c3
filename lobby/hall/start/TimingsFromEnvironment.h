// The lobby's bounds and timer periods, shortened by its tests from outside:
// the environment variable LUMO_TIMINGS holds "name=milliseconds" pairs
// separated by commas, e.g. "fetchConnectMs=800,fetchReceiveMs=1500".
// Unknown names, and values outside 1 ms to one hour, are ignored; without
// the variable the lobby keeps its own values.
#pragma once

void ApplyTimingsFromEnvironment();
