// Per-pixel arithmetic of the blits. The row kernels (PixelSpan) compute the
// same values several pixels at a time; these are the single-pixel forms.
#pragma once

#include <cstdint>

#include "Engine/Surface.h"

namespace engine {

constexpr uint16_t kMark = 0x8000;

inline bool IsMarked(uint16_t pixel) { return (pixel & kMark) != 0; }

inline int RedOf(uint16_t p) { return (p >> 10) & 31; }
inline int GreenOf(uint16_t p) { return (p >> 5) & 31; }
inline int BlueOf(uint16_t p) { return p & 31; }
inline uint16_t Rgb(int r, int g, int b)
{
    return static_cast<uint16_t>((r & 31) << 10 | (g & 31) << 5 | (b & 31));
}

// Destination weight of the translucent blit for a source opacity level;
// the level is read as an unsigned 16-bit value, so negatives give 0.
inline uint16_t TranslucentWeight(int level)
{
    const uint16_t value = static_cast<uint16_t>(level);
    return value <= 32 ? static_cast<uint16_t>(32 - value) : 0;
}

// d moved towards s: s + (d - s) * k / 32 per channel, computed in 16-bit
// arithmetic; red is weighted on the upper bits and takes its low-order
// carry from green and blue. The caller handles marked sources.
inline uint16_t TranslucentPixel(uint16_t s, uint16_t d, uint16_t k)
{
    const uint16_t r = static_cast<uint16_t>(static_cast<uint16_t>(static_cast<uint16_t>((d >> 5) - (s >> 5)) * k) + s) & 0xFC00;
    const uint16_t g = static_cast<uint16_t>((static_cast<uint16_t>(static_cast<uint16_t>((d & 0x3E0) - (s & 0x3E0)) * k) >> 5) + (s & 0x3E0)) & 0x3E0;
    const uint16_t b = static_cast<uint16_t>((static_cast<uint16_t>(static_cast<uint16_t>((d & 0x1F) - (s & 0x1F)) * k) >> 5) + (s & 0x1F)) & 0x1F;
    return static_cast<uint16_t>(r | g | b);
}

// a weighted t / 32 against b, rounded to nearest per channel.
inline uint16_t MixPixel(uint16_t a, uint16_t b, int t)
{
    if (a == b)
        return a;
    if (t == 0)
        return b;
    if (t == 32)
        return a;
    const unsigned short* wa = g_AlphaTable[t];
    const unsigned short* wb = g_AlphaTable[32 - t];
    return Rgb((wa[RedOf(a)] + wb[RedOf(b)]) >> 5,
               (wa[GreenOf(a)] + wb[GreenOf(b)]) >> 5,
               (wa[BlueOf(a)] + wb[BlueOf(b)]) >> 5);
}

// Source s over destination d with transparency t: 0 gives s as it is,
// 32 (or a stored byte above it) leaves d as it is; between them each
// channel is floor(d t / 32) + floor(s (32 - t) / 32), the two products
// truncated before the sum, and the mark is dropped.
inline uint16_t BlendPixel(uint16_t s, uint16_t d, uint8_t t)
{
    if (t == 0)
        return s;
    if (t >= 32)
        return d;
    const int o = 32 - t;
    return Rgb((RedOf(d) * t >> 5) + (RedOf(s) * o >> 5),
               (GreenOf(d) * t >> 5) + (GreenOf(s) * o >> 5),
               (BlueOf(d) * t >> 5) + (BlueOf(s) * o >> 5));
}

}  // namespace engine
