// Row kernels of the blits: each works on n consecutive pixels and gives,
// pixel by pixel, exactly the results of PixelMath.h, several pixels per
// step.
#pragma once

#include <cstdint>

namespace engine::span {

// Copies the source pixels without the transparency mark; marked ones
// leave the destination as it is.
void CopyUnmarked(uint16_t* dst, const uint16_t* src, int n);

// TranslucentPixel of every source pixel over the destination; with
// skipMarked, marked source pixels leave the destination as it is.
void Translucent(uint16_t* dst, const uint16_t* src, int n, uint16_t k, bool skipMarked);

// BlendPixel of every source pixel over the destination, with the source's
// transparency bytes.
void Blend(uint16_t* dst, const uint16_t* src, const uint8_t* transparency, int n);

void Fill(uint16_t* dst, uint16_t colour, int n);

}  // namespace engine::span
