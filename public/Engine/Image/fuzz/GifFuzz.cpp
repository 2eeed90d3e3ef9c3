// A GIF from memory, as the GIF widget opens pack resources: every frame
// decoded, its first and last index and its table read. Rules: no frame
// passes the logical screen, none holds more indices than the largest
// engine image has pixels, and all together (their records and tables too)
// hold no more than the budget.
// Images of any size are searched; libFuzzer's memory and time limits catch
// a frame that costs more than its screen, or decoding past the budget.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Image/GifDecoder.h"

namespace {

// An empty extent may lie anywhere; any other ends on the screen.
bool OnScreen(unsigned at, unsigned length, unsigned screen)
{
    return length == 0 || at + length <= screen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QGifDecoder decoder;
    if (!decoder.Open(data, size))
        return 0;
    unsigned sum = 0;
    size_t held = 0;
    for (int i = 0; i < decoder.m_nFrameCount; ++i)
    {
        const stGifFrame* frame = decoder.NextFrame();
        const size_t pixels = static_cast<size_t>(frame->wWidth) * frame->wHeight;
        held += pixels + engine::image::kGifFrameRecordBytes + (frame->bLocalTable ? 3 * frame->nLocalTableSize : 0);
        if (!OnScreen(frame->wLeft, frame->wWidth, decoder.m_wScreenWidth) ||
            !OnScreen(frame->wTop, frame->wHeight, decoder.m_wScreenHeight) ||
            pixels > engine::image::kMaxGifFrameIndices || held > engine::image::kMaxGifHeldBytes)
            std::abort();
        if (pixels > 0)
            sum += frame->pIndices[0] + frame->pIndices[pixels - 1];
        if (frame->bLocalTable)
            sum += frame->pLocalTable[3 * frame->nLocalTableSize - 1];
    }
    return sum == 1 ? 0 : 0;
}
