// The process's private memory for tests and benchmarks. Wine here reports
// a PrivateUsage of 0, so under Wine it is read where Wine runs the process:
// the resident anonymous memory of the drive it maps to the host's root
// (Z:\proc\self\status, which the process reads itself). On Windows the
// system's committed private bytes.
#pragma once

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstring>

inline SIZE_T PrivateMemoryBytes()
{
    if (FILE* file = std::fopen("Z:\\proc\\self\\status", "r")) {
        char line[256];
        unsigned long long kilobytes = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, file))
            found = std::sscanf(line, "RssAnon: %llu", &kilobytes) == 1;
        std::fclose(file);
        if (found)
            return static_cast<SIZE_T>(kilobytes * 1024);
    }
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                           sizeof counters);
    return counters.PrivateUsage;
}
