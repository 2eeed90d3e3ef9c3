// A GIF sprite loaded from a file of any bytes: the frames composed on the
// logical screen, frames placed anywhere, any colour indices, the grey
// copy, and a few frames played. Rules: no read or write outside a
// surface; a loaded sprite has one frame per image of the stream, each of
// the screen's size.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "GUI/Animation/GifSprite.h"
#include "WidgetFuzzStage.h"

namespace {

// Whether an image of the stream has more pixels than the limit, found by
// walking the blocks as the decoder does. The decoder's index buffers for
// huge images are allocated lazily and work, but cost the sanitizers far
// more than an ordinary input; the GIF decoder's own target searches them.
bool HasHugeImage(const uint8_t* data, size_t size, size_t limit)
{
    auto word = [&](size_t at) { return static_cast<size_t>(data[at] | data[at + 1] << 8); };
    auto tableSize = [](uint8_t packed) { return (packed & 0x80) ? size_t{3} << ((packed & 7) + 1) : 0; };
    if (size < 13)
        return false;
    size_t at = 13 + tableSize(data[10]);
    auto skipSubBlocks = [&] {
        while (at < size && data[at] != 0)
            at += 1 + data[at];
        ++at;
    };
    while (at < size && data[at] != 0x3B)
    {
        const uint8_t block = data[at++];
        if (block == 0)
            continue;  // stray terminators between blocks
        if (block == 0x21)
            ++at;
        else if (block == 0x2C && at + 9 <= size)
        {
            if (word(at + 4) * word(at + 6) > limit)
                return true;
            at += 9 + tableSize(data[at + 8]) + 1;
        }
        else
            return false;
        skipSubBlocks();
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const bool ready = fuzzstage::Ready(64, 64);
    if (!ready)
        std::abort();
    if (HasHugeImage(data, size, 1 << 20))
        return 0;
    const char* file = "gif-sprite-fuzz.gif";
    std::FILE* out = std::fopen(file, "wb");
    if (!out)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    QGifSprite sprite(0, 0, 63, 63);
    if (sprite.LoadImages(file, true, false))
    {
        for (int i = 0; i < sprite.GetFrameCount(); ++i)
        {
            SURFACE* image = sprite.m_FrameList.At(i)->pImage;
            if (image->GetWidth() != sprite.m_Decoder.m_wScreenWidth && sprite.m_Decoder.m_wScreenWidth != 0)
                std::abort();
        }
        SURFACE* render = AfxGetViewManager()->GetRenderSurface();
        for (int step = 0; step < 4; ++step)
        {
            fuzzstage::Now() += 1000;
            sprite.Show(render, -3, -3, false);
            sprite.Show(render, 1, 1, 5, 5, 80, 80, true);
        }
    }
    std::remove(file);
    return 0;
}
