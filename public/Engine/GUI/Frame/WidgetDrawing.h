// Small drawing and text steps that several widgets share.
#pragma once

#include "Engine/Surface.h"

namespace engine {

// The view manager's font size made current when it is 12, 16 or 24, the
// one before put back at the end of the scope (when it was one of those).
class ScopedFontSize
{
public:
    explicit ScopedFontSize(int size);
    ~ScopedFontSize();
    ScopedFontSize(const ScopedFontSize&) = delete;
    ScopedFontSize& operator=(const ScopedFontSize&) = delete;

private:
    int m_nRemembered;
};

// The 0x00RRGGBB colour as a pixel: the top five bits of each channel.
PIXEL PixelOfColor(unsigned long color);

// The text's first bytes (at most size - 1) and the zero.
void CopyText(char* out, int size, const char* text);

// The whole surface in COLOR_KEY.
inline void FillWithKey(SURFACE* surface)
{
    DRAW_FX fill{};
    fill.nEffect = FX_FILL;
    fill.clrFill = COLOR_KEY;
    surface->Blit(surface, 0, 0, fill);
}

// The surface onto dest at (x, y), at opacity alpha (0 to 32).
inline void BlitTranslucent(SURFACE* surface, SURFACE* dest, int x, int y, int alpha)
{
    DRAW_FX fx{};
    fx.nEffect = FX_TRANS;
    fx.nAlpha = alpha;
    surface->Blit(dest, x, y, fx);
}

// Destroys a surface the widget owns and forgets it.
inline void DestroySurface(SURFACE*& surface)
{
    delete surface;
    surface = nullptr;
}

}  // namespace engine
