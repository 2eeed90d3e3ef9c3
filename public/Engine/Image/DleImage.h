// DLE images of the packs: width and height words, then one record per
// row, top row first: 0xFFFF for a row without pixels, or a byte count n
// and n bytes of runs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::image {

constexpr uint16_t kDleEmptyRow = 0xFFFF;

// The size of the image at data, inside the image limits, and all of its
// height row records lying inside the size bytes given.
bool ReadDleImage(const uint8_t* data, size_t size, int& width, int& height);

}  // namespace engine::image
