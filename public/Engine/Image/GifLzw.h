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

// Decodes the joined data sub-blocks of one image into at most total
// indices. True when the end code comes or the data runs out; false when
// the first code after a clear is the end code or above, when a string
// would pass the end of the output, or for a minimum code size outside
// 1..8. out comes zero-filled; indices that the data does not reach stay 0.
bool DecodeGifLzw(const uint8_t* data, size_t size, int minCodeSize, uint8_t* out, size_t total);

}  // namespace engine::image
