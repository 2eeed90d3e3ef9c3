// Row kernels of the blits: each works on n consecutive pixels and gives,
// pixel by pixel, exactly the results of PixelMath.h, several pixels per
// step.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::span {

// Copies the source pixels without the transparency mark; marked ones
// leave the destination as it is.
void CopyUnmarked(uint16_t* dst, const uint16_t* src, int n);

// The wider forms of CopyUnmarked and Copy that this processor can run
// (the widest are chosen). Each copies a leading part of the n pixels and
// returns how many it copied: CopyUnmarked's whole blocks of 64 or all,
// Copy's whole blocks of 16 or all. Listed for the tests that compare them.
using WideCopy = int (*)(uint16_t* dst, const uint16_t* src, int n);
struct WideCopyVariant
{
    const char* name;
    WideCopy copyUnmarked;
    WideCopy copy;
};
std::vector<WideCopyVariant> WideCopyVariants();

// TranslucentPixel of every source pixel over the destination; with
// skipMarked, marked source pixels leave the destination as it is.
void Translucent(uint16_t* dst, const uint16_t* src, int n, uint16_t k, bool skipMarked);

// BlendPixel of every source pixel over the destination, with the source's
// transparency bytes.
void Blend(uint16_t* dst, const uint16_t* src, const uint8_t* transparency, int n);

void Fill(uint16_t* dst, uint16_t colour, int n);

// Copies the pixels as they are; the two spans do not overlap. Short runs
// cost less than a call of the runtime library's memcpy.
void Copy(uint16_t* dst, const uint16_t* src, int n);

}  // namespace engine::span
