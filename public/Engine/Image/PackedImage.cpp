/*
 * Reads the packs' run-coded images: ReadImageSize takes the two leading size words, and
 * DecodePackedImage draws the command words behind them into rows the caller provides. The decoder
 * bounds every read by the byte count and every write by width and height, so a truncated image
 * leaves the remaining pixels in the key colour.
 */
#include "Image/PackedImage.h"

#include <algorithm>
#include <cstring>

#include "Image/ByteOrder.h"

namespace engine::image {

bool ReadImageSize(const uint8_t* data, size_t size, int& width, int& height)
{
    if (!data || size < 4)
        return false;
    width = Le16(data);
    height = Le16(data + 2);
    return InImageLimits(width, height);
}

void DecodePackedImage(const uint8_t* words, size_t byteCount, uint16_t* const* rows, int width, int height)
{
    // One row filled with the key, copied into the others.
    if (height > 0 && width > 0)
    {
        std::fill(rows[0], rows[0] + width, static_cast<uint16_t>(0xFC1F));
        for (int y = 1; y < height; ++y)
            std::memcpy(rows[y], rows[0], sizeof(uint16_t) * static_cast<size_t>(width));
    }

    // A trailing odd byte is ignored, and null words leave the image all key colour.
    const size_t count = words ? byteCount / 2 : 0;
    size_t at = 0;
    // x and y stop growing at the edges: nothing past them is drawn.
    long long x = 0;
    long long y = 0;
    while (at < count && y < height)
    {
        const uint16_t word = Le16(words + 2 * at++);
        const unsigned n = word & 0xFFF;
        switch (word >> 12)
        {
        case kPackedSkip:
            x = std::min<long long>(x + n, width);
            break;
        case kPackedCopy:
        {
            const size_t available = std::min<size_t>(n, count - at);
            // x never exceeds width, so this cannot go negative. With width 10, x 8 and n 5, two
            // pixels are drawn.
            const long long drawn = std::min<long long>(static_cast<long long>(available), width - x);
            for (long long i = 0; i < drawn; ++i)
                rows[y][x + i] = Le16(words + 2 * (at + i));
            // Passes the undrawn pixels as well, or they would be read as commands.
            at += available;
            x = std::min<long long>(x + n, width);
            break;
        }
        case kPackedFill:
        {
            if (at == count)
                return;
            const uint16_t pixel = Le16(words + 2 * at++);
            const long long drawn = std::min<long long>(n, width - x);
            std::fill(rows[y] + x, rows[y] + x + drawn, pixel);
            x = std::min<long long>(x + n, width);
            break;
        }
        case kPackedSkipRows:
            // May go past the last row; the loop condition then ends decoding before a row is
            // touched.
            y += n;
            x = 0;
            break;
        case kPackedNextRow:
            ++y;
            x = 0;
            break;
        case kPackedEnd:
            return;
        default:
            break;
        }
    }
}

}  // namespace engine::image
