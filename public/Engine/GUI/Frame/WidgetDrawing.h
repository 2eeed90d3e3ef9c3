// Small drawing steps that several widgets share.
#pragma once

#include "Engine/Surface.h"

namespace engine {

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
