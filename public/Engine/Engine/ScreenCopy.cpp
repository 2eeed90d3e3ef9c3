/*
 * Moves a finished frame into display memory through one span helper, which either copies bytes or
 * converts pixels, so the row walk is the same for both formats.
 */
#include "Engine/ScreenCopy.h"

#include <cstddef>
#include <cstring>

namespace engine {

namespace {

// A plain loop the compiler turns into wide vector steps.
void ConvertSpan(const uint16_t* __restrict source, uint16_t* __restrict dest, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        dest[i] = Rgb555To565(source[i]);
}

void CopySpan(const uint16_t* source, uint16_t* dest, size_t count, bool rgb555)
{
    if (rgb555)
        std::memcpy(dest, source, count * sizeof(uint16_t));
    else
        ConvertSpan(source, dest, count);
}

}  // namespace

void CopyFrameToDisplay(const uint16_t* source, void* dest, long pitch, bool rgb555)
{
    // A byte pointer, because pitch counts bytes while source advances in pixels.
    auto* target = static_cast<unsigned char*>(dest);
    // Rows as contiguous on both sides: one block.
    if (pitch == kFullScreenRowBytes)
    {
        CopySpan(source, reinterpret_cast<uint16_t*>(target),
                 static_cast<size_t>(kFullScreenWidth) * kFullScreenHeight, rgb555);
        return;
    }
    // With a pitch of 2048, row 2 is read from pixel 1600 of source and written at byte 4096 of
    // dest.
    for (int y = 0; y < kFullScreenHeight; ++y)
        CopySpan(source + static_cast<size_t>(y) * kFullScreenWidth,
                 reinterpret_cast<uint16_t*>(target + static_cast<ptrdiff_t>(y) * pitch), kFullScreenWidth, rgb555);
}

}  // namespace engine
