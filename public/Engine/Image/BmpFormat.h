// 24-bit Windows bitmaps as the engine reads and writes them: the header
// fields it needs, where the rows lie, and the colour conversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::image {

constexpr size_t kBmpHeaderSize = 54;  // file header 14 bytes, information header 40

// The fields of a 24-bit bitmap's headers that the loaders use.
struct BmpInfo
{
    int width = 0;
    int height = 0;          // rows, stored bottom-up
    uint32_t dataOffset = 0; // where the first stored row begins
    size_t stride = 0;       // bytes per stored row, padded to 4

    // Bytes of all the rows.
    size_t PixelBytes() const { return stride * static_cast<size_t>(height); }
};

inline size_t BmpStride(int width)
{
    return (3 * static_cast<size_t>(width) + 3) & ~static_cast<size_t>(3);
}

// Reads the headers at the start of data: type "BM", 24 bits per pixel,
// width and height above 0. False otherwise, or when fewer than 30 bytes
// are given.
bool ReadBmpInfo(const uint8_t* data, size_t size, BmpInfo& info);

// ReadBmpInfo, and every row lies inside the size bytes of the file.
bool ReadBmp24(const uint8_t* data, size_t size, BmpInfo& info);

// Blue, green, red as stored to RGB555; pure magenta is the key colour.
inline uint16_t BmpPixel(const uint8_t* bgr)
{
    if (bgr[0] == 255 && bgr[1] == 0 && bgr[2] == 255)
        return 0xFC1F;
    return static_cast<uint16_t>((bgr[2] >> 3) << 10 | (bgr[1] >> 3) << 5 | (bgr[0] >> 3));
}

// The 54-byte header of a bottom-up 24-bit bitmap of that size.
std::vector<uint8_t> BmpHeader(int width, int height);

// An RGB555 value as blue, green, red.
inline void BmpBytes(uint16_t p, uint8_t* bgr)
{
    bgr[0] = static_cast<uint8_t>((p & 0x1F) << 3);
    bgr[1] = static_cast<uint8_t>((p >> 2) & 0xF8);
    bgr[2] = static_cast<uint8_t>((p >> 7) & 0xF8);
}

}  // namespace engine::image
