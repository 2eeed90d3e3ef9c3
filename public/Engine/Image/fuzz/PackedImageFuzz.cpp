// A packed image from a pack: its size, then its commands drawn into a
// surface of that size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Image/PackedImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int width, height;
    // Sizes up to the limits are fine, but filling 8000 x 6000 pixels for
    // every input would slow the search a hundredfold; the command walk
    // does not depend on the size.
    if (!engine::image::ReadImageSize(data, size, width, height) || width * height > (1 << 16))
        return 0;
    std::vector<uint16_t> pixels(static_cast<size_t>(width) * height);
    std::vector<uint16_t*> rows(height);
    for (int y = 0; y < height; ++y)
        rows[y] = pixels.data() + static_cast<size_t>(y) * width;
    engine::image::DecodePackedImage(data + 4, size - 4, rows.data(), width, height);
    return 0;
}
