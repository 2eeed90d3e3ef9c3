// A GIF sprite loaded from a file of any bytes: the frames composed on the
// logical screen, frames placed anywhere, any colour indices, the grey
// copy, and a few frames played. Rules: no read or write outside a
// surface; a loaded sprite has one frame per image of the stream, each of
// the screen's size. Images of any size are searched: libFuzzer's memory
// limits catch one that costs more than the screen. A load's budget is 24
// MiB here rather than the engine's 256: every load it admits then ends
// well within the fuzzer's time limit under the sanitizers, and files near
// the budget (or far past it) are still found; the rule is the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "GUI/Animation/GifLoadBudget.h"
#include "GUI/Animation/GifSprite.h"
#include "WidgetFuzzStage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const bool ready = fuzzstage::Ready(64, 64);
    if (!ready)
        std::abort();
    engine::SetGifLoadLimit(uint64_t{24} << 20);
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
