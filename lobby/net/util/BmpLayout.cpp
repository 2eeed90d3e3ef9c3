#include "net/util/BmpLayout.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

uint32_t Read32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Read16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

bool ReadBmpLayout(const uint8_t* data, size_t size, stBmpLayout& layout)
{
    if (!data || size < kFileHeaderSize + kInfoHeaderSize || data[0] != 'B' || data[1] != 'M')
        return false;
    const uint8_t* info = data + kFileHeaderSize;
    const uint32_t bitsOffset = Read32(data + 10);
    const uint32_t headerSize = Read32(info);
    const auto width = static_cast<int32_t>(Read32(info + 4));
    const auto height = static_cast<int32_t>(Read32(info + 8));
    const uint16_t planes = Read16(info + 12);
    const uint16_t bitCount = Read16(info + 14);
    const uint32_t compression = Read32(info + 16);
    const uint32_t coloursUsed = Read32(info + 32);
    if (headerSize != kInfoHeaderSize || planes != 1 || compression != 0)
        return false;
    if (width < 1 || width > kBmpLayoutMaxSide || height < 1 || height > kBmpLayoutMaxSide)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return false;
    // A paletted picture has at most 2^bits colours; a true-colour one may
    // carry a table too, which the system ignores for drawing.
    const uint32_t maxColours = bitCount <= 8 ? 1u << bitCount : 256u;
    const uint32_t colours = coloursUsed != 0 ? coloursUsed : (bitCount <= 8 ? maxColours : 0);
    if (colours > maxColours)
        return false;

    const uint64_t infoSize = kInfoHeaderSize + uint64_t{4} * colours;
    const uint64_t stride = (uint64_t{static_cast<uint32_t>(width)} * bitCount + 31) / 32 * 4;
    const uint64_t bitsSize = stride * static_cast<uint32_t>(height);
    if (bitsOffset < kFileHeaderSize + infoSize || bitsOffset > size || bitsSize > size - bitsOffset)
        return false;
    layout.infoOffset = kFileHeaderSize;
    layout.infoSize = static_cast<size_t>(infoSize);
    layout.bitsOffset = bitsOffset;
    layout.bitsSize = static_cast<size_t>(bitsSize);
    return true;
}
