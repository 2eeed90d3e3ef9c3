// The process's committed private memory for tests and benchmarks, summed
// over its address space: Wine here reports a PrivateUsage of 0, and a file
// under Z:\proc would be opened by the Wine server, not by the process.
#pragma once

#include <windows.h>

inline SIZE_T PrivateMemoryBytes()
{
    SIZE_T committed = 0;
    MEMORY_BASIC_INFORMATION region = {};
    for (const char* at = nullptr; ::VirtualQuery(at, &region, sizeof region) == sizeof region;) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            committed += region.RegionSize;
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= at)
            break;
        at = next;
    }
    return committed;
}
