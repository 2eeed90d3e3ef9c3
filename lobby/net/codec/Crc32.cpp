/*
 * Computes a CRC-32 byte by byte through a 256-entry table shared by all calls.
 */
#include "net/codec/Crc32.h"

#include <array>

namespace {

// Reflected polynomial; the table is built on first use and kept.
const std::array<uint32_t, 256>& CrcTable()
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n)
        {
            // Byte 128 shifts down to 1 in seven steps, and the eighth makes its entry 0xedb88320.
            uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    return table;
}

}  // namespace

uint32_t Crc32(const void* data, size_t count)
{
    const std::array<uint32_t, 256>& table = CrcTable();
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // Starting from all ones lets leading zero bytes change the result; empty input gives 0.
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < count; ++i)
        crc = table[(crc ^ bytes[i]) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}
