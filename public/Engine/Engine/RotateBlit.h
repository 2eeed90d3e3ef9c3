// The rotated blit shared by the DIB and alpha surfaces: the source turns
// about its centre and is sampled bilinearly in 16.16 fixed point.
#pragma once

#include "Engine/Surface.h"

namespace engine {

struct RotateSource
{
    const SURFACE_BITMAP* block;
    bool hasTransparency;  // alpha rows: the pixels, then one t byte per pixel
};

// copy: FX_ROTATE_COPY (colour and transparency copied; an alpha
// destination is cleared first); otherwise FX_ROTATE (composited).
void RotateBlit(const RotateSource& source, SURFACE* dest, int x, int y, float angle, bool copy);

}  // namespace engine
