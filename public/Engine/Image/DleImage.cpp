/*
 * Walks the row records by their byte counts alone; the runs inside them are not examined.
 */
#include "Image/DleImage.h"

#include "Image/ByteOrder.h"
#include "Image/PackedImage.h"

namespace engine::image {

bool ReadDleImage(const uint8_t* data, size_t size, int& width, int& height)
{
    if (!ReadImageSize(data, size, width, height))
        return false;
    size_t at = 4;
    for (int y = 0; y < height; ++y)
    {
        if (size - at < 2)
            return false;
        const uint16_t n = Le16(data + at);
        at += 2;
        // The marker must be caught before it is taken as a count of 65535 bytes.
        if (n == kDleEmptyRow)
            continue;
        if (size - at < n)
            return false;
        at += n;
    }
    return true;
}

}  // namespace engine::image
