// A packed image from a pack: its size, then its commands drawn into a
// surface of that size. Sizes up to the limits are searched; the pixels
// live in one buffer of the largest size, kept between inputs, so large
// images cost their drawing only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Image/PackedImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace engine::image;
    static std::vector<uint16_t> pixels(static_cast<size_t>(kMaxImageWidth) * kMaxImageHeight);
    int width, height;
    if (!ReadImageSize(data, size, width, height))
        return 0;
    std::vector<uint16_t*> rows(height);
    for (int y = 0; y < height; ++y)
        rows[y] = pixels.data() + static_cast<size_t>(y) * width;
    DecodePackedImage(data + 4, size - 4, rows.data(), width, height);
    return 0;
}
