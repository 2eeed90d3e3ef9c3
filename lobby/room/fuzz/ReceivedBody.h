// A fuzz input after its first byte, framed as a received package: the
// 9-byte header with the total length, then the bytes as the body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/wire/Package.h"

inline std::vector<uint8_t> ReceivedBody(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(CPackage::HEADER_SIZE + size - 1);
    const auto length = static_cast<uint32_t>(bytes.size());
    std::memcpy(bytes.data(), &length, sizeof length);
    std::memcpy(bytes.data() + CPackage::HEADER_SIZE, data + 1, size - 1);
    return bytes;
}

// Runs the reader on the input framed as a received package. A package too
// short for its fields makes the reader throw the package reader's C string
// (the room drops it); a reader that moved past the package's end aborts.
template <typename Read>
void ReadReceivedPackage(const uint8_t* data, size_t size, Read&& read)
{
    std::vector<uint8_t> bytes = ReceivedBody(data, size);
    CPackage package(bytes.data());
    try {
        read(package);
    } catch (const char*) {
        // Cut: what was applied stays, nothing is sent.
    }
    if (package.GetPosition() > bytes.size())
        std::abort();
}
