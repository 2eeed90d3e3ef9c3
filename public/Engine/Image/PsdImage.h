// The merged image of a Photoshop document: 8-bit RGB with 3 channels, or
// 4 with transparency, raw or PackBits-compressed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::image {

struct PsdImage
{
    int width = 0;
    int height = 0;
    int channels = 0;
    // Four bytes per pixel, row by row: blue, green, red, transparency (255
    // opaque). With 4 channels the white matte is already taken out.
    std::vector<uint8_t> bgra;
};

// False for anything but 8-bit RGB with 3 or 4 channels inside the image
// limits, or when the data ends before the image does. Bytes that a
// PackBits stop (header 128) leaves unreached keep colour 0 and
// transparency 255 (3 channels) or 0 (4 channels).
bool DecodePsd(const uint8_t* data, size_t size, PsdImage& image);

// A colour byte of a 4-channel document with its transparency a: the
// merged image was blended over white, this takes the white out.
inline uint8_t Unmatte(uint8_t c, uint8_t a)
{
    if (a == 0)
        return c;
    return static_cast<uint8_t>(((c + a + 1) % 256) * 255 / a);
}

}  // namespace engine::image
