// The variable-length LZW of GIF image data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::image {

// Bytes the caller keeps readable (any value) after the data, and
// writable after the output, so codes and short strings move in whole
// words.
constexpr size_t kLzwInputPadding = 8;
constexpr size_t kLzwOutputSlack = 16;

// Decodes the joined data sub-blocks of one image of total indices into
// its first wanted indices (wanted <= total): out holds wanted indices and
// the slack. True when the end code comes, the data runs out or wanted
// indices are written; false when the first code after a clear is the end
// code or above, when a string would pass the image's end (total), or for
// a minimum code size outside 1..8. Indices the data does not reach are
// set to 0.
bool DecodeGifLzw(const uint8_t* data, size_t size, int minCodeSize, uint8_t* out, size_t total, size_t wanted);

// The most indices that size bytes of LZW data can give: every code takes
// at least minCodeSize + 1 bits, and a code's string is at most one longer
// than the longest string before it.
size_t MaxGifLzwOutput(size_t size, int minCodeSize);

}  // namespace engine::image
