// The machine's load average, printed by the benchmarks beside their
// figures. Read through the drive Wine maps to the host's root; nothing is
// printed where that cannot be read.
#pragma once

#include <cstdio>

inline void PrintLoadAverage(const char* when)
{
    char line[128] = {};
    if (FILE* file = std::fopen("Z:\\proc\\loadavg", "r")) {
        if (std::fgets(line, sizeof line, file))
            std::printf("load average %s: %s", when, line);
        std::fclose(file);
    }
}
