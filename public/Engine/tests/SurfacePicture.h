// A surface saved as a 24-bit BMP file into the folder "pictures" of the
// current folder (the test's build folder), for a person to look at.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#if defined(_WIN32)
#  include <direct.h>
#else
#  include <sys/stat.h>
#endif

#include "Engine/Surface.h"

namespace fixture {

// Builds the whole file in a byte vector and writes it with one call. SavePicture appends the
// headers through Put16 and Put32, which store values low byte first whatever the machine's own
// byte order, and then adds the pixel rows. The result is true only if the file could be opened,
// took every byte and closed without an error.
inline void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

inline bool SavePicture(SURFACE& surface, const std::string& name)
{
    const int width = surface.GetWidth();
    const int height = surface.GetHeight();
    // A row is padded to a multiple of 4 bytes: a width of 321 gives 963, rounded up to 964.
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> file{'B', 'M'};
    Put32(file, 54 + rowBytes * height);
    Put32(file, 0);
    Put32(file, 54);
    Put32(file, 40);
    Put32(file, width);
    Put32(file, height);
    Put16(file, 1);
    Put16(file, 24);
    for (int i = 0; i < 6; ++i)
        Put32(file, 0);
    // A positive height in the header means that the bottom row is stored first.
    for (int y = height - 1; y >= 0; --y)
    {
        const size_t start = file.size();
        for (int x = 0; x < width; ++x)
        {
            const uint16_t p = surface.GetPixel(x, y);
            // 5 bits to 8: the top bits repeated below.
            auto expand = [](unsigned v) { return static_cast<uint8_t>(v << 3 | v >> 2); };
            file.push_back(expand(p & 31));
            file.push_back(expand(p >> 5 & 31));
            file.push_back(expand(p >> 10 & 31));
        }
        file.resize(start + rowBytes, 0);
    }
#if defined(_WIN32)
    _mkdir("pictures");
#else
    mkdir("pictures", 0755);
#endif
    std::FILE* out = std::fopen(("pictures/" + name + ".bmp").c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // The close stands first in the condition, so the file is closed after a short write too.
    return std::fclose(out) == 0 && written;
}

}  // namespace fixture
