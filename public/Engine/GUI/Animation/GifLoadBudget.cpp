/*
 * Keeps the byte count of one GIF load: Admit sets it to the costs known when the decoder opens,
 * TakeSurface then adds one surface at a time, and both refuse what would pass the limit.
 */
#include "GUI/Animation/GifLoadBudget.h"

#include "Image/PackedImage.h"

namespace engine {

namespace {

uint64_t& LoadLimit()
{
    static uint64_t limit = kMaxGifLoadBytes;
    return limit;
}

}  // namespace

uint64_t GifLoadLimit()
{
    return LoadLimit();
}

void SetGifLoadLimit(uint64_t bytes)
{
    LoadLimit() = bytes;
}

uint64_t PlainSurfaceBytes(int width, int height)
{
    // A width of 5 counts as 8 pixels, so 5 by 2 takes 32 bytes and two row pointers.
    const uint64_t rowPixels = (static_cast<uint64_t>(width) + 3) / 4 * 4;
    return rowPixels * 2 * static_cast<uint64_t>(height) + static_cast<uint64_t>(height) * sizeof(void*);
}

bool GifLoadBudget::Admit(const QGifDecoder& decoder, uint64_t heldBytes)
{
    // A logical screen larger than any image of the engine (or empty)
    // cannot be made into surfaces.
    if (!image::InImageLimits(decoder.m_wScreenWidth, decoder.m_wScreenHeight))
        return false;
    m_surfaceBytes = PlainSurfaceBytes(decoder.m_wScreenWidth, decoder.m_wScreenHeight) + kSurfaceOverheadBytes;
    m_used = heldBytes + static_cast<uint64_t>(decoder.m_nFrameCount) * kGifFrameCellBytes + 2 * m_surfaceBytes;
    return m_used <= m_limit;
}

bool GifLoadBudget::TakeSurface()
{
    // Subtracting from the limit cannot wrap as a sum could, and the first test keeps the
    // difference from going below zero.
    if (m_used > m_limit || m_surfaceBytes > m_limit - m_used)
        return false;
    m_used += m_surfaceBytes;
    return true;
}

}  // namespace engine
