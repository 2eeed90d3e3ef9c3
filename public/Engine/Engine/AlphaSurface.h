// Surfaces with a transparency byte per pixel: t = 0 opaque to 32 fully
// transparent; the interface speaks in opacity a = 32 - t. The double
// surface keeps a second, fainter plane for FX_SECOND_ALPHA.
#pragma once

#include <algorithm>

#include "Engine/Surface.h"

class ENGINE_API ALPHASURFACE : public SURFACE
{
public:
    ALPHASURFACE(int width, int height);

    // Rows hold the pixels, then one transparency byte per pixel.
    int Initialize() override;
    // Neither tests the clip rectangle; outside the surface nothing is
    // written and GetPixel gives COLOR_KEY.
    void SetPixel(int x, int y, PIXEL colour) override;
    PIXEL GetPixel(int x, int y) override;
    // FX_ROTATE and FX_ROTATE_COPY rotate; every other effect blits plainly.
    void Blit(SURFACE* dest, int x, int y, DRAW_FX& fx) override;
    // Blends over the destination; an alpha destination takes colour and
    // transparency as they are.
    void Blit(SURFACE* dest, int x, int y) override;
    void Blit(SURFACE* dest, int sx, int sy, int dx, int dy, int w, int h) override;
    // Stores t = 32 - a, an opacity of 31 counting as 32.
    virtual void PutAlphaPixel(int x, int y, char opacity);

    // The stored t byte; 32 outside the surface.
    char GetAlphaPixel(int x, int y);
    // Transparent black: every pixel 0 and every t byte 32.
    void ZeroFill();
    // Columns x1 to x2 - 1 of rows y1 to y2 - 1 take the colour (all four 0:
    // the whole surface); transparency stays.
    void FillRect(int x1, int y1, int x2, int y2, const PIXEL& colour);

protected:
    SURFACE_BITMAP* Block() const { return static_cast<SURFACE_BITMAP*>(m_pBitmap); }
    uint8_t* TransparencyRow(int y) const { return reinterpret_cast<uint8_t*>(Block()->pRows[y] + m_nWidth); }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight; }
    // The blend of the plain blit onto a destination that is not an alpha
    // surface, with the transparency bytes of the given plane.
    void BlendInto(SURFACE* dest, int x, int y, int plane);
};

class ENGINE_API DOUBLEALPHASURFACE : public ALPHASURFACE
{
public:
    DOUBLEALPHASURFACE(int width, int height);

    // Rows hold the pixels, the first plane, then the second plane.
    int Initialize() override;
    // Only FX_SECOND_ALPHA draws: the blend with the second plane.
    void Blit(SURFACE* dest, int x, int y, DRAW_FX& fx) override;
    using ALPHASURFACE::Blit;

private:
    // Also stores t2 = 32 - a / 3 in the second plane.
    void PutAlphaPixel(int x, int y, char opacity) override;
};

namespace engine {

// How many columns (or rows) go into an alpha destination: what is
// wanted, cut to what the source has from its start and the destination
// from the place.
inline int CopyExtent(long long wanted, long long sourceRoom, long long destRoom)
{
    return static_cast<int>(std::min({wanted, sourceRoom, destRoom}));
}

struct PixelWithOpacity
{
    uint16_t pixel;
    char opacity;
};

// The part [first, last) of count places from start on that falls into
// a surface side of the given size.
inline void CutToSide(int start, int count, int size, int& first, int& last)
{
    first = static_cast<int>(std::clamp(-static_cast<long long>(start), 0LL, static_cast<long long>(std::max(count, 0))));
    last = static_cast<int>(std::clamp(static_cast<long long>(size) - start, static_cast<long long>(first),
                                       static_cast<long long>(std::max(count, first))));
}

// Writes a width by height area into an alpha destination at (dx, dy),
// column by column, through its own PutAlphaPixel and SetPixel; source(i,
// j) gives each pixel and its opacity. Only the part that lands in the
// destination is visited, however large the area asked for.
template <class Source>
void CopyIntoAlphaSurface(ALPHASURFACE& dest, int dx, int dy, int width, int height, Source&& source)
{
    int firstColumn, lastColumn, firstRow, lastRow;
    CutToSide(dx, width, dest.GetWidth(), firstColumn, lastColumn);
    CutToSide(dy, height, dest.GetHeight(), firstRow, lastRow);
    for (int i = firstColumn; i < lastColumn; ++i)
        for (int j = firstRow; j < lastRow; ++j)
        {
            const PixelWithOpacity p = source(i, j);
            dest.PutAlphaPixel(dx + i, dy + j, p.opacity);
            dest.SetPixel(dx + i, dy + j, p.pixel);
        }
}

}  // namespace engine
