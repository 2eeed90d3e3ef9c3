// The engine's own run-coded image of the packs: width and height words,
// then command words (operation in the top 4 bits, count in the low 12)
// up to the end command. DLE images start with the same two words.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::image {

// Images from packs (and PSD documents) are at most this large.
constexpr int kMaxImageWidth = 8000;
constexpr int kMaxImageHeight = 6000;

inline bool InImageLimits(long long width, long long height)
{
    return width >= 1 && width <= kMaxImageWidth && height >= 1 && height <= kMaxImageHeight;
}

enum PackedOp : uint16_t
{
    kPackedSkip = 0x0,      // x += n
    kPackedCopy = 0x1,      // n pixel words follow
    kPackedFill = 0x2,      // one pixel word follows, drawn n times
    kPackedSkipRows = 0x4,  // y += n, x = 0
    kPackedNextRow = 0x8,   // y += 1, x = 0
    kPackedEnd = 0xF,
};

inline uint16_t PackedWord(PackedOp op, unsigned count) { return static_cast<uint16_t>(op << 12 | (count & 0xFFF)); }

// The two size words at the start of data; false when fewer than 4 bytes
// are given or the size is outside the limits.
bool ReadImageSize(const uint8_t* data, size_t size, int& width, int& height);

// Fills the width by height rows with the key colour, then draws the
// command words that start at words (at most byteCount bytes of them,
// unaligned allowed). Runs are cut at the right and bottom edges; decoding
// stops at the end command or where the bytes end.
void DecodePackedImage(const uint8_t* words, size_t byteCount, uint16_t* const* rows, int width, int height);

}  // namespace engine::image
