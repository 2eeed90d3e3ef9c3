// Where the parts of a BMP file lie, for the files a device-independent
// bitmap can be made from as they stand: the bitmap information (header and
// colour table) and the pixel rows. Every other file is told apart as a form
// only the system's loader reads, or as damaged: a file whose header,
// colour table or pixels reach past its end must reach no loader at all
// (the system's reads where the file tells it to). No Win32 here, so it is
// also built natively.
#pragma once

#include <cstddef>
#include <cstdint>

struct stBmpLayout
{
    int32_t width = 0;      // pixels, set for every form but kDamaged
    int32_t height = 0;     // rows, whichever way they run
    size_t infoOffset = 0;  // BITMAPINFOHEADER and colour table
    size_t infoSize = 0;
    size_t bitsOffset = 0;  // pixel rows, bottom row first
    size_t bitsSize = 0;
};

// The largest picture taken in any form, in pixels per side.
constexpr int32_t kBmpLayoutMaxSide = 16384;

enum class BmpForm
{
    // A bottom-up, uncompressed BMP with the plain 40-byte header, one
    // plane, 1, 4, 8, 16, 24 or 32 bits a pixel and a colour table that fits
    // its bit depth: the layout is filled and lies within the data.
    kPlain,
    // Another form whose parts all lie within the data: the core header,
    // the larger headers, top-down rows, bit fields, run lengths, PNG or
    // JPEG inside the file. For the system's loader; only the size of the
    // layout is filled.
    kOther,
    // No "BM", or a header, colour table or pixel part that does not lie
    // within the data (an offset past the end, rows the file does not
    // hold), or no pixels or more per side than the lobby takes.
    kDamaged,
};

BmpForm ReadBmpLayout(const uint8_t* data, size_t size, stBmpLayout& layout);
