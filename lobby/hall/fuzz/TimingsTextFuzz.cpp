// Feeds outside bytes to the reading of LUMO_TIMINGS: whatever it takes is a
// known name with milliseconds in range, and every pair is taken or refused.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <string>

#include "hall/start/TimingsText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const stTimingsText read = ReadTimingsText(text);
    for (const stTimingSetting& setting : read.taken) {
        bool known = false;
        for (const char* name : kTimingNames)
            known = known || setting.name == name;
        if (!known || setting.ms < 1 || setting.ms > kMostTimingMs)
            __builtin_trap();
    }
    std::size_t pairs = 0;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        pairs += end > start;
        start = end + 1;
    }
    if (read.taken.size() + read.refused.size() != pairs)
        __builtin_trap();
    return 0;
}
