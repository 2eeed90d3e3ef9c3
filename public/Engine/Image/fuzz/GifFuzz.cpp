// A GIF from memory, as the GIF widget opens pack resources: every frame
// decoded, its first and last index and its table read.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Image/GifDecoder.h"

namespace {

// The largest image the stream describes, found by walking its blocks as
// the decoder counts them. Index buffers of huge images (up to 4 GiB) are
// allocated lazily and work, but each costs the sanitizers a hundred
// times an ordinary input, so the search passes them by.
size_t LargestImage(const uint8_t* data, size_t size)
{
    auto le16 = [&](size_t at) { return static_cast<size_t>(data[at] | data[at + 1] << 8); };
    if (size < 13)
        return 0;
    size_t at = 13 + ((data[10] & 0x80) ? 3u << ((data[10] & 7) + 1) : 0);
    size_t largest = 0;
    auto skipSubBlocks = [&] {
        while (at < size && data[at] != 0)
            at += 1 + data[at];
        ++at;
    };
    while (at < size && data[at] != 0x3B)
    {
        const uint8_t block = data[at++];
        if (block == 0x21)
        {
            ++at;
            skipSubBlocks();
        }
        else if (block == 0x2C)
        {
            if (at + 9 > size)
                break;
            largest = std::max(largest, le16(at + 4) * le16(at + 6));
            const uint8_t packed = data[at + 8];
            at += 9 + ((packed & 0x80) ? 3u << ((packed & 7) + 1) : 0) + 1;
            skipSubBlocks();
        }
        else if (block != 0)
            break;
    }
    return largest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (LargestImage(data, size) > (1u << 22))
        return 0;
    QGifDecoder decoder;
    if (!decoder.Open(data, size))
        return 0;
    unsigned sum = 0;
    for (int i = 0; i < decoder.m_nFrameCount; ++i)
    {
        const stGifFrame* frame = decoder.NextFrame();
        const size_t pixels = static_cast<size_t>(frame->wWidth) * frame->wHeight;
        if (pixels > 0)
            sum += frame->pIndices[0] + frame->pIndices[pixels - 1];
        if (frame->bLocalTable)
            sum += frame->pLocalTable[3 * frame->nLocalTableSize - 1];
    }
    return sum == 1 ? 0 : 0;
}
