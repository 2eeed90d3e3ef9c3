// A PSD document from a pack, decoded to its pixels.
#include <cstddef>
#include <cstdint>

#include "Image/PsdImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::image::PsdImage image;
    engine::image::DecodePsd(data, size, image);
    return 0;
}
