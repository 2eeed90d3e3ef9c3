// A BMP file as the loaders take it: the headers, then every pixel of
// every row that ReadBmp24 promised is in the file.
#include <cstddef>
#include <cstdint>

#include "Image/BmpFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::image::BmpInfo info;
    if (!engine::image::ReadBmp24(data, size, info))
        return 0;
    unsigned sum = 0;
    for (int r = 0; r < info.height; ++r)
    {
        const uint8_t* row = data + info.dataOffset + info.stride * r;
        for (int x = 0; x < info.width; ++x)
            sum += engine::image::BmpPixel(row + 3 * x);
    }
    return sum == 1 ? 0 : 0;
}
