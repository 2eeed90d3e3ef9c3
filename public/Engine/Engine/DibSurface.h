// The plain surface: an uncompressed RGB555 array with a row table. The
// render surface and every image loaded without a special style is one.
#pragma once

#include "Engine/Surface.h"

class ENGINE_API DIBSURFACE : public SURFACE
{
public:
    DIBSURFACE(int width, int height);

    // Rows are padded to a multiple of four pixels; pixels are not cleared.
    int Initialize() override;
    // Writes inside the clip rectangle only.
    void SetPixel(int x, int y, PIXEL colour) override;
    // The stored pixel anywhere on the surface; COLOR_KEY outside it.
    PIXEL GetPixel(int x, int y) override;
    // Text, its first cell's top-left corner at (x, y): with the caller's
    // font, or with the engine font at the engine-wide size. No line
    // breaks, no wrapping.
    void DrawTextA(int x, int y, PIXEL colour, char* text, CFont& font) override;
    void DrawTextA(int x, int y, PIXEL colour, char* text) override;
    void Blit(SURFACE* dest, int x, int y, DRAW_FX& fx) override;
    // Pixels with the transparency mark are not drawn.
    void Blit(SURFACE* dest, int x, int y) override;
    // Copies the rectangle as it is, without a transparency test.
    void Blit(SURFACE* dest, int sx, int sy, int dx, int dy, int w, int h) override;

private:
    SURFACE_BITMAP* Block() const { return static_cast<SURFACE_BITMAP*>(m_pBitmap); }

    void RectFill(int x, int y, int width, int height, PIXEL colour);
    void WholeFill(PIXEL colour);
    void TransBlit(SURFACE* dest, int x, int y, int level);
    void MosaicBlit(SURFACE* dest, int x, int y, int size);
    void MirrorBlit(SURFACE* dest, int x, int y);
    void MaskBlit(SURFACE* dest, int x, int y);
};
