/*
 * Measures the DER SEQUENCE at the start of a buffer from its tag and length bytes.
 */
#include "DerSequence.h"

#include <cstdint>

bool ReadDerSequence(const unsigned char* bytes, std::size_t size, stDerSequence& sequence)
{
    constexpr unsigned char kSequence = 0x30;
    constexpr std::size_t kMostLengthBytes = 4;
    sequence = stDerSequence();
    if (!bytes || size < 2 || bytes[0] != kSequence)
        return false;
    std::size_t header = 2;
    std::uint64_t value = bytes[1];
    // A set high bit means the low seven bits count the length bytes that follow: 30 82 01 0A
    // gives header 4, value 266, length 270.
    if (bytes[1] & 0x80) {
        const std::size_t lengthBytes = bytes[1] & 0x7F;
        if (lengthBytes == 0 || lengthBytes > kMostLengthBytes || 2 + lengthBytes > size)
            return false;
        value = 0;
        for (std::size_t i = 0; i < lengthBytes; ++i)
            value = value << 8 | bytes[2 + i];
        header += lengthBytes;
    }
    if (value > size - header)
        return false;
    sequence.headerLength = header;
    sequence.length = header + static_cast<std::size_t>(value);
    return true;
}
