// What loading an animated GIF into a sprite may take, in bytes: what the
// decoder holds (indices, records and tables), the sprite's record of
// every frame, one surface of the logical screen for every frame that
// changes a pixel, and the grey copy of the first frame.
#pragma once

#include <cstdint>

#include "Image/GifDecoder.h"

namespace engine {

// 256 MiB for the whole load. A real animation fits well: 100 frames of
// 800 x 600 that each change the picture take 48 MB of indices and 96 MB
// of surfaces (about 185 such frames fit). A file of a few bytes that
// claims many huge frames does not, nor one of millions of tiny frames:
// it is refused before it is decoded.
constexpr uint64_t kMaxGifLoadBytes = uint64_t{256} << 20;

// What the sprite holds for each frame: its cell and its place in the
// frame list. Measured with frames of one pixel: 63 bytes under Wine, 87
// natively under the sanitizers.
constexpr uint64_t kGifFrameCellBytes = 128;

// What a surface holds beside its pixels and row table (PlainSurfaceBytes):
// the surface object, the block's header and the heap's share of both.
// Measured with surfaces of one pixel: 113 bytes under Wine, 164 natively
// under the sanitizers.
constexpr uint64_t kSurfaceOverheadBytes = 192;

// The budget of the loads that follow, kMaxGifLoadBytes unless set. The
// fuzz target sets a smaller one, so that every load it lets through ends
// within the fuzzer's time limit under the sanitizers.
uint64_t GifLoadLimit();
void SetGifLoadLimit(uint64_t bytes);

// The bytes of a plain (style 0) surface of the given size: rows padded
// to four pixels of two bytes, and the row table.
uint64_t PlainSurfaceBytes(int width, int height);

class GifLoadBudget final : public GifOpenCheck
{
public:
    explicit GifLoadBudget(uint64_t limit = GifLoadLimit()) : m_limit(limit) {}

    // Charges what the load needs whatever its frames hold: what the
    // decoder holds, the frames' cells, the first frame's surface and the
    // grey copy. False, before any frame is decoded, for a screen no
    // surface can have or when these alone do not fit. Each call charges
    // anew.
    bool Admit(const QGifDecoder& decoder, uint64_t heldBytes) override;
    // One more frame surface; false when it does not fit.
    bool TakeSurface();

private:
    uint64_t m_limit;
    uint64_t m_surfaceBytes = 0;
    uint64_t m_used = 0;
};

}  // namespace engine
