// Where the parts of a BMP file lie, for the files a device-independent
// bitmap can be made from as they stand: the bitmap information (header and
// colour table) and the pixel rows. No Win32 here, so it is also built
// natively.
#pragma once

#include <cstddef>
#include <cstdint>

struct stBmpLayout
{
    size_t infoOffset = 0;  // BITMAPINFOHEADER and colour table
    size_t infoSize = 0;
    size_t bitsOffset = 0;  // pixel rows, bottom row first
    size_t bitsSize = 0;
};

// The largest picture taken this way, in pixels per side.
constexpr int32_t kBmpLayoutMaxSide = 16384;

// True for a bottom-up, uncompressed BMP with the plain 40-byte header, one
// plane, 1, 4, 8, 16, 24 or 32 bits a pixel, a colour table that fits its
// bit depth, and every part inside the data; the layout then lies within
// the data. Anything else is false: other forms go to the system's reader.
bool ReadBmpLayout(const uint8_t* data, size_t size, stBmpLayout& layout);
