// Feeds any bytes as the body of a match-settings package to the match
// reader, with and without results, and writes back what it read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "net/wire/Package.h"
#include "room/match/MatchInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> buffer(CPackage::HEADER_SIZE + size);
    const uint32_t length = static_cast<uint32_t>(buffer.size());
    std::memcpy(buffer.data(), &length, 4);
    if (size)
        std::memcpy(buffer.data() + CPackage::HEADER_SIZE, data, size);
    for (bool withResults : {false, true}) {
        CMatchInfo match;
        CPackage package(buffer.data());
        match.Read(package, withResults);
        std::string message;
        match.Validate(message);
        CPackage echo(500, 1024);
        match.Write(echo, withResults);
    }
    return 0;
}
