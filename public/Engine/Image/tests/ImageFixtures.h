// The fixtures that make_image_fixtures.py writes at build time, found by
// absolute path (some tests work in a folder of their own).
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fixture {

inline std::string ImageFixture(const std::string& name)
{
    return std::string(LUMO_IMAGE_FIXTURES) + "/" + name;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A raw RGB dump of ImageMagick reduced to the engine's 5-bit channels,
// pure magenta as the key colour.
inline std::vector<uint16_t> Rgb555OfDump(const std::vector<uint8_t>& rgb)
{
    std::vector<uint16_t> pixels;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    {
        const uint8_t r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
        pixels.push_back(r == 255 && g == 0 && b == 255 ? 0xFC1F
                                                        : static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3));
    }
    return pixels;
}

// Little-endian words as bytes, for packed and DLE images.
inline std::vector<uint8_t> Words(std::initializer_list<uint16_t> words)
{
    std::vector<uint8_t> bytes;
    for (uint16_t w : words)
    {
        bytes.push_back(static_cast<uint8_t>(w));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
    return bytes;
}

}  // namespace fixture
