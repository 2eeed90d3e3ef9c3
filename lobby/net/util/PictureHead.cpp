#include "net/util/PictureHead.h"

#include <algorithm>
#include <cstring>

#include "net/util/BmpLayout.h"

namespace {

uint32_t Big32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

uint16_t Big16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

uint16_t Little16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

stPictureHead Sized(PictureForm form, int64_t width, int64_t height)
{
    if (width < 1 || height < 1 || width > kBmpLayoutMaxSide || height > kBmpLayoutMaxSide)
        return {};
    return {form, static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

stPictureHead ReadBmp(const uint8_t* data, size_t size)
{
    stBmpLayout layout;
    if (ReadBmpLayout(data, size, layout) == BmpForm::kDamaged)
        return {};
    return Sized(PictureForm::kBmp, layout.width, layout.height);
}

// Chunks of a length, a type, the data and a check value, from the header
// chunk to the end chunk.
stPictureHead ReadPng(const uint8_t* data, size_t size)
{
    constexpr size_t kSignature = 8, kChunkFrame = 12, kHeaderLength = 13;
    constexpr uint32_t kLargestChunk = 0x7FFFFFFF;
    if (size < kSignature + kChunkFrame + kHeaderLength || Big32(data + kSignature) != kHeaderLength ||
        std::memcmp(data + kSignature + 4, "IHDR", 4) != 0)
        return {};
    const int64_t width = Big32(data + kSignature + 8);
    const int64_t height = Big32(data + kSignature + 12);
    bool pixels = false;
    for (size_t at = kSignature; size - at >= kChunkFrame;) {
        const uint32_t length = Big32(data + at);
        if (length > kLargestChunk || length > size - at - kChunkFrame)
            return {};
        const uint8_t* type = data + at + 4;
        if (std::memcmp(type, "IEND", 4) == 0)
            return pixels && length == 0 ? Sized(PictureForm::kPng, width, height) : stPictureHead{};
        pixels = pixels || std::memcmp(type, "IDAT", 4) == 0;
        at += kChunkFrame + length;
    }
    return {};
}

// The place after the sub-blocks that start at `at` (each a length byte and
// its bytes, a zero length last), or 0 when they run past the end.
size_t PastSubBlocks(const uint8_t* data, size_t size, size_t at)
{
    while (at < size) {
        const size_t length = data[at++];
        if (length == 0)
            return at;
        if (length > size - at)
            return 0;
        at += length;
    }
    return 0;
}

// The bytes of a colour table the flags byte announces, 0 for none.
size_t ColourTableBytes(uint8_t flags)
{
    return (flags & 0x80) ? size_t{3} << ((flags & 7) + 1) : 0;
}

// A screen, then extensions and images up to the trailer.
stPictureHead ReadGif(const uint8_t* data, size_t size)
{
    constexpr size_t kScreenEnd = 13, kImageHeader = 9;
    if (size < kScreenEnd || (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0))
        return {};
    int64_t width = Little16(data + 6), height = Little16(data + 8);
    size_t at = kScreenEnd;
    if (ColourTableBytes(data[10]) > size - at)
        return {};
    at += ColourTableBytes(data[10]);
    bool image = false;
    while (at < size) {
        const uint8_t block = data[at++];
        if (block == 0x3B)
            return image ? Sized(PictureForm::kGif, width, height) : stPictureHead{};
        if (block == 0x21) {
            if (at >= size)
                return {};
            at = PastSubBlocks(data, size, at + 1);
        } else if (block == 0x2C) {
            if (kImageHeader + 1 > size - at)
                return {};
            const uint8_t* place = data + at;
            width = std::max<int64_t>(width, int64_t{Little16(place)} + Little16(place + 4));
            height = std::max<int64_t>(height, int64_t{Little16(place + 2)} + Little16(place + 6));
            at += kImageHeader;
            if (ColourTableBytes(place[8]) > size - at - 1)
                return {};
            at += ColourTableBytes(place[8]) + 1;  // and the code size
            at = PastSubBlocks(data, size, at);
            image = true;
        } else {
            return {};
        }
        if (at == 0)
            return {};
    }
    return {};
}

bool IsFrameMarker(uint8_t marker)
{
    // SOF0 to SOF15 but DHT, JPG and DAC, which share their range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Segments after the start marker up to the frame and the first scan, and
// an end marker behind it (compressed data holds no FF D9: an FF byte in it
// is followed by 00 or a restart marker).
stPictureHead ReadJpeg(const uint8_t* data, size_t size)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return {};
    int64_t width = 0, height = 0;
    bool frame = false;
    for (size_t at = 2; at < size;) {
        if (data[at] != 0xFF)
            return {};
        while (at < size && data[at] == 0xFF)
            ++at;  // fill bytes
        if (at >= size)
            return {};
        const uint8_t marker = data[at++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // no length follows
        if (marker == 0xD8 || marker == 0xD9 || size - at < 2)
            return {};
        const size_t length = Big16(data + at);
        if (length < 2 || length > size - at)
            return {};
        if (IsFrameMarker(marker)) {
            if (frame || length < 8)
                return {};
            height = Big16(data + at + 3);
            width = Big16(data + at + 5);
            frame = true;
        }
        at += length;
        if (marker == 0xDA) {
            if (!frame)
                return {};
            for (; at + 1 < size; ++at) {
                if (data[at] == 0xFF && data[at + 1] == 0xD9)
                    return Sized(PictureForm::kJpeg, width, height);
            }
            return {};
        }
    }
    return {};
}

}  // namespace

stPictureHead ReadPictureHead(const uint8_t* data, size_t size)
{
    static const uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!data || size < 4)
        return {};
    if (data[0] == 'B' && data[1] == 'M')
        return ReadBmp(data, size);
    if (size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0)
        return ReadPng(data, size);
    if (data[0] == 'G' && data[1] == 'I' && data[2] == 'F')
        return ReadGif(data, size);
    if (data[0] == 0xFF && data[1] == 0xD8)
        return ReadJpeg(data, size);
    return {};
}
