// The full-screen presentation's copy: the render surface's 800 x 600
// RGB555 pixels into the locked back surface, converted for a 5-6-5
// display. Needs no Win32 API.
#pragma once

#include <cstdint>

namespace engine {

constexpr int kFullScreenWidth = 800;
constexpr int kFullScreenHeight = 600;
constexpr int kFullScreenRowBytes = kFullScreenWidth * 2;

// Red and green move up one bit, the lowest green bit is 0, blue stays.
constexpr uint16_t Rgb555To565(uint16_t pixel)
{
    return static_cast<uint16_t>(((pixel & 0xFFE0) << 1) | (pixel & 0x001F));
}

// Copies 600 contiguous rows of 800 pixels from source to dest, whose rows
// start pitch bytes apart (at least 1600), converting each pixel with
// Rgb555To565 unless the display is 5-5-5.
void CopyFrameToDisplay(const uint16_t* source, void* dest, long pitch, bool rgb555);

}  // namespace engine
