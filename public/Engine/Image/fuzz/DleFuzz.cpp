// A DLE image from a pack: the row records checked, then read by the
// surface as the view manager hands them over.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/DleSurface.h"
#include "Image/DleImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int width, height;
    if (!engine::image::ReadDleImage(data, size, width, height))
        return 0;
    // The surface may read the rows only: a copy of exactly the bytes given.
    std::vector<unsigned char> bytes(data, data + size);
    DLESURFACE surface(width, height);
    surface.Initialize(bytes.data() + 4);
    unsigned sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            sum += surface.GetPixel(x, y) + surface.GetAlphaPixel(x, y);
    return sum == 1 ? 0 : 0;
}
