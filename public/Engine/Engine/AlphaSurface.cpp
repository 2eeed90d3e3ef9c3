/*
 * Keeps images whose rows hold 16-bit pixels followed by one or two planes of transparency bytes,
 * and draws them onto other surfaces. Initialize has to run before anything else has an effect,
 * since the pixel and blit methods do nothing without a block. A blit asks for the destination's
 * style first: an alpha surface receives colour and opacity pixel by pixel, while other styles get
 * a clipped blend, row by row. The double surface reuses all of this and picks its second plane
 * through BlendInto.
 */
#include "Engine/AlphaSurface.h"

#include <algorithm>
#include <cstring>

#include "Engine/DebugOut.h"
#include "Engine/PixelSpan.h"
#include "Engine/RotateBlit.h"
#include "Engine/SurfaceBlock.h"

using namespace engine;

namespace {

constexpr uint8_t kClear = 32;

// An opacity as the writers take it: 31 stands for fully opaque.
int FullOpacity(char opacity)
{
    // Without this step 31 would be stored as t = 1, not quite opaque.
    return opacity == 31 ? 32 : opacity;
}

void RenewAlphaBlock(void*& block, int width, int height, long long pitch)
{
    // ENGINE_FATAL does not return, so the Initialize methods can report success without a test of
    // their own.
    if (!RenewRowTable(block, width, height, pitch))
        ENGINE_FATAL("Can't create Alhpa Channel bitmap");
}

}  // namespace

ALPHASURFACE::ALPHASURFACE(int width, int height) : SURFACE(width, height)
{
    m_eStyle = SURFACE_STYLE_ALPHA;
}

int ALPHASURFACE::Initialize()
{
    // Two bytes of colour and one of transparency per pixel, made even so that the 16-bit pixels
    // of the next row stay aligned: a width of 5 gives 15 + 1 = 16 bytes, a width of 4 gives 12.
    // The 3LL keeps the product from overflowing an int.
    RenewAlphaBlock(m_pBitmap, m_nWidth, m_nHeight, 3LL * m_nWidth + (m_nWidth & 1));
    return 1;
}

void ALPHASURFACE::SetPixel(int x, int y, PIXEL colour)
{
    if (Block() && Contains(x, y))
        Block()->pRows[y][x] = colour;
}

PIXEL ALPHASURFACE::GetPixel(int x, int y)
{
    if (!Block() || !Contains(x, y))
        return COLOR_KEY;
    return Block()->pRows[y][x];
}

void ALPHASURFACE::PutAlphaPixel(int x, int y, char opacity)
{
    if (Block() && Contains(x, y))
        TransparencyRow(y)[x] = static_cast<uint8_t>(32 - FullOpacity(opacity));
}

char ALPHASURFACE::GetAlphaPixel(int x, int y)
{
    if (!Block() || !Contains(x, y))
        return kClear;
    return static_cast<char>(TransparencyRow(y)[x]);
}

void ALPHASURFACE::ZeroFill()
{
    if (!Block())
        return;
    for (int y = 0; y < m_nHeight; ++y)
    {
        span::Fill(Block()->pRows[y], 0, m_nWidth);
        std::memset(TransparencyRow(y), kClear, static_cast<size_t>(m_nWidth));
    }
}

void ALPHASURFACE::FillRect(int x1, int y1, int x2, int y2, const PIXEL& colour)
{
    if (!Block())
        return;
    // This test has to come before the cut below. A rectangle such as (-5, -5, 0, 0) is cut to
    // four zeros, and would fill the whole surface instead of nothing if it were tested
    // afterwards.
    if (x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0)
    {
        x2 = m_nWidth;
        y2 = m_nHeight;
    }
    // Cut to the surface: the rows have no room beyond it.
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, m_nWidth);
    y2 = std::min(y2, m_nHeight);
    for (int y = y1; y < y2; ++y)
        span::Fill(Block()->pRows[y] + x1, colour, x2 - x1);
}

void ALPHASURFACE::Blit(SURFACE* dest, int x, int y, DRAW_FX& fx)
{
    if (fx.nEffect == FX_ROTATE || fx.nEffect == FX_ROTATE_COPY)
    {
        if (Block())
            RotateBlit(RotateSource{Block(), true}, dest, x, y, fx.fAngle, fx.nEffect == FX_ROTATE_COPY);
        return;
    }
    Blit(dest, x, y);
}

void ALPHASURFACE::Blit(SURFACE* dest, int x, int y)
{
    if (!Block() || !dest)
        return;
    if (dest->GetStyle() != SURFACE_STYLE_ALPHA)
    {
        BlendInto(dest, x, y, 0);
        return;
    }
    // The difference is taken in long long because x may be any int. A 64 wide image at x = 80 on
    // a 100 wide destination gives min(64, 64, 20) = 20 columns; a negative x is left to
    // CutToSide, which skips the first columns.
    const int width = CopyExtent(m_nWidth, m_nWidth, static_cast<long long>(dest->GetWidth()) - x);
    const int height = CopyExtent(m_nHeight, m_nHeight, static_cast<long long>(dest->GetHeight()) - y);
    CopyIntoAlphaSurface(*static_cast<ALPHASURFACE*>(dest), x, y, width, height, [&](int i, int j) {
        return PixelWithOpacity{Block()->pRows[j][i], static_cast<char>(32 - TransparencyRow(j)[i])};
    });
}

void ALPHASURFACE::Blit(SURFACE* dest, int sx, int sy, int dx, int dy, int w, int h)
{
    if (!Block() || !dest)
        return;
    if (dest->GetStyle() == SURFACE_STYLE_ALPHA)
    {
        const int width = CopyExtent(w, static_cast<long long>(m_nWidth) - sx, static_cast<long long>(dest->GetWidth()) - dx);
        const int height =
            CopyExtent(h, static_cast<long long>(m_nHeight) - sy, static_cast<long long>(dest->GetHeight()) - dy);
        // sx and sy may be negative, so the source is read through the checked getters. A place
        // outside it gives COLOR_KEY and t = 32, which arrives as opacity 0.
        CopyIntoAlphaSurface(*static_cast<ALPHASURFACE*>(dest), dx, dy, width, height, [&](int i, int j) {
            return PixelWithOpacity{GetPixel(sx + i, sy + j), static_cast<char>(32 - GetAlphaPixel(sx + i, sy + j))};
        });
        return;
    }
    SURFACE_BITMAP* target = DestinationBlock(dest);
    BlitArea area;
    if (!target || !RectangleClip(*target, m_nWidth, m_nHeight, sx, sy, dx, dy, w, h, area))
        return;
    for (int r = 0; r < area.height; ++r)
        span::Blend(PixelAt(*target, area.destX, area.destY + r), PixelAt(*Block(), area.srcX, area.srcY + r),
                    TransparencyRow(area.srcY + r) + area.srcX, area.width);
}

// The planes lie one after the other behind the pixels of a row, so plane 1 begins m_nWidth bytes
// after plane 0. Only rows made by the double surface have room for plane 1.
void ALPHASURFACE::BlendInto(SURFACE* dest, int x, int y, int plane)
{
    SURFACE_BITMAP* target = DestinationBlock(dest);
    BlitArea area;
    if (!Block() || !target || !StandardClip(*target, x, y, m_nWidth, m_nHeight, area))
        return;
    for (int r = 0; r < area.height; ++r)
        span::Blend(PixelAt(*target, area.destX, area.destY + r), PixelAt(*Block(), area.srcX, area.srcY + r),
                    TransparencyRow(area.srcY + r) + plane * m_nWidth + area.srcX, area.width);
}

DOUBLEALPHASURFACE::DOUBLEALPHASURFACE(int width, int height) : ALPHASURFACE(width, height)
{
    m_eStyle = SURFACE_STYLE_DOUBLEALPHA;
}

int DOUBLEALPHASURFACE::Initialize()
{
    // Two bytes of colour and two of transparency per pixel are even for every width, so no
    // padding is needed.
    RenewAlphaBlock(m_pBitmap, m_nWidth, m_nHeight, 4LL * m_nWidth);
    return 1;
}

void DOUBLEALPHASURFACE::Blit(SURFACE* dest, int x, int y, DRAW_FX& fx)
{
    if (fx.nEffect == FX_SECOND_ALPHA)
        BlendInto(dest, x, y, 1);
}

void DOUBLEALPHASURFACE::PutAlphaPixel(int x, int y, char opacity)
{
    if (!Block() || !Contains(x, y))
        return;
    // The division drops the remainder: opacity 31 counts as 32, and 32 / 3 = 10 gives t2 = 22,
    // while an opacity of 2 or less leaves the second plane at 32.
    const int full = FullOpacity(opacity);
    TransparencyRow(y)[x] = static_cast<uint8_t>(32 - full);
    TransparencyRow(y)[m_nWidth + x] = static_cast<uint8_t>(32 - full / 3);
}
