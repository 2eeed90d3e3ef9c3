// Feeds outside bytes to the start block's two readers: the command line's
// fields (behind a program path) and a block handed over by another process.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "hall/start/StartBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    stStartBlock block;
    if (ParseStartArguments(ArgumentsAfterProgram(text, "C:\\Lumo\\LumoGame.exe"), block)) {
        // Every text field ends inside its width.
        if (strnlen(block.szUserName, sizeof block.szUserName) == sizeof block.szUserName ||
            strnlen(block.szGameKey, sizeof block.szGameKey) == sizeof block.szGameKey ||
            strnlen(block.szWatchParam, sizeof block.szWatchParam) == sizeof block.szWatchParam)
            __builtin_trap();
        StartBlockGameKey(block);
        HasStartUserName(block);
    }
    stStartBlock received = {};
    if (AcceptStartBlock(data, size, received)) {
        if (received.szPassword[sizeof received.szPassword - 1] != '\0')
            __builtin_trap();
        StartBlockGameKey(received);
    }
    return 0;
}
