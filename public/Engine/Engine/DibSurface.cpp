/*
 * Draws uncompressed 16-bit images, either plainly or with one of the effects chosen by the code
 * in DRAW_FX. The drawing methods share one course: fetch both blocks, let a clip function work
 * out the visible BlitArea, then hand rows of pixels to the span functions or memmove. Where the
 * rows of both sides lie back to back, some of them handle the area as one long span. Alpha
 * destinations take another way and are written pixel by pixel with an opacity. The fills draw on
 * this surface itself and are bounded by the clip rectangle kept in its block.
 */
#include "Engine/DibSurface.h"

#include <algorithm>
#include <cstring>

#include "Engine/AlphaSurface.h"
#include "Engine/DebugOut.h"
#include "Engine/PixelMath.h"
#include "Engine/PixelSpan.h"
#include "Engine/RleSurface.h"
#include "Engine/RotateBlit.h"
#include "Engine/RunWalk.h"
#include "Engine/SurfaceBlock.h"

using namespace engine;

namespace {

// An alpha destination takes the key colour as fully transparent and
// every other pixel as opaque.
char OpacityOf(uint16_t pixel)
{
    return pixel == COLOR_KEY ? 0 : 32;
}

// True when the drawn area covers whole rows of the block and its rows
// follow each other without padding.
bool RowsRunOn(const SURFACE_BITMAP& block, const BlitArea& area)
{
    // Since rows are padded to four pixels, a 640 wide surface has a pitch of 1280 bytes and
    // passes, while a 642 wide one has 1288 instead of 1284 and fails. An area as wide as the
    // block has to start at column 0, which is why the callers pass 0 there.
    return area.width == block.nWidth && block.nPitch == block.nWidth * 2;
}

}  // namespace

DIBSURFACE::DIBSURFACE(int width, int height) : SURFACE(width, height)
{
    m_eStyle = SURFACE_STYLE_DIB;
}

int DIBSURFACE::Initialize()
{
    // Rounds up to the next multiple of four: 5 gives 8 / 4 * 4 = 8 pixels, or 16 bytes. The 3LL
    // makes the sum long long, so a width near INT_MAX does not overflow.
    const long long rowPixels = (m_nWidth + 3LL) / 4 * 4;
    if (!RenewRowTable(m_pBitmap, m_nWidth, m_nHeight, rowPixels * 2))
        ENGINE_FATAL("Can't create bitmap");
    return 1;
}

void DIBSURFACE::SetPixel(int x, int y, PIXEL colour)
{
    SURFACE_BITMAP* block = Block();
    if (!block)
        return;
    const RECT clip = UsableClip(*block);
    if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom)
        *PixelAt(*block, x, y) = colour;
}

PIXEL DIBSURFACE::GetPixel(int x, int y)
{
    SURFACE_BITMAP* block = Block();
    if (!block || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return COLOR_KEY;
    return *PixelAt(*block, x, y);
}

void DIBSURFACE::Blit(SURFACE* dest, int x, int y, DRAW_FX& fx)
{
    switch (fx.nEffect)
    {
    // The two fill effects paint this surface and leave dest unused; for FX_RECTFILL, x and y are
    // places on this surface as well.
    case FX_FILL:
        WholeFill(fx.clrFill);
        break;
    case FX_TRANS:
        TransBlit(dest, x, y, fx.nAlpha);
        break;
    case FX_MOSAIC:
        // A block size below 1 draws nothing; MosaicBlit divides by the size.
        if (fx.nMosaic < 1)
            break;
        if (fx.nMosaic == 1)
            Blit(dest, x, y);
        MosaicBlit(dest, x, y, fx.nMosaic);
        break;
    case FX_MIRROR:
        MirrorBlit(dest, x, y);
        break;
    case FX_MASK:
        MaskBlit(dest, x, y);
        break;
    case FX_ROTATE:
    case FX_ROTATE_COPY:
        if (Block())
            RotateBlit(RotateSource{Block(), false}, dest, x, y, fx.fAngle, fx.nEffect == FX_ROTATE_COPY);
        break;
    case FX_RECTFILL:
        RectFill(x, y, fx.nWidth, fx.nHeight, fx.clrFill);
        break;
    default:  // FX_SECOND_ALPHA and unknown codes
        break;
    }
}

void DIBSURFACE::Blit(SURFACE* dest, int x, int y)
{
    SURFACE_BITMAP* src = Block();
    if (!src || !dest)
        return;
    if (dest->GetStyle() == SURFACE_STYLE_ALPHA)
    {
        const int width = CopyExtent(m_nWidth, m_nWidth, static_cast<long long>(dest->GetWidth()) - x);
        const int height = CopyExtent(m_nHeight, m_nHeight, static_cast<long long>(dest->GetHeight()) - y);
        // Key pixels are written too, with opacity 0, so the covered part of an alpha destination
        // is replaced rather than drawn over. Reading src directly is possible because i and j
        // stay within this surface.
        CopyIntoAlphaSurface(*static_cast<ALPHASURFACE*>(dest), x, y, width, height, [&](int i, int j) {
            const uint16_t pixel = *PixelAt(*src, i, j);
            return PixelWithOpacity{pixel, OpacityOf(pixel)};
        });
        return;
    }
    SURFACE_BITMAP* target = DestinationBlock(dest);
    BlitArea area;
    if (!target || !StandardClip(*target, x, y, m_nWidth, m_nHeight, area))
        return;
    if (RowsRunOn(*src, area) && RowsRunOn(*target, area))
    {
        // Whole rows back to back on both sides: one span for all of them.
        span::CopyUnmarked(PixelAt(*target, 0, area.destY), PixelAt(*src, 0, area.srcY), area.width * area.height);
        return;
    }
    for (int r = 0; r < area.height; ++r)
        span::CopyUnmarked(PixelAt(*target, area.destX, area.destY + r), PixelAt(*src, area.srcX, area.srcY + r),
                           area.width);
}

void DIBSURFACE::Blit(SURFACE* dest, int sx, int sy, int dx, int dy, int w, int h)
{
    SURFACE_BITMAP* src = Block();
    if (!src || !dest)
        return;
    if (dest->GetStyle() == SURFACE_STYLE_ALPHA)
    {
        const int width = CopyExtent(w, static_cast<long long>(m_nWidth) - sx, static_cast<long long>(dest->GetWidth()) - dx);
        const int height =
            CopyExtent(h, static_cast<long long>(m_nHeight) - sy, static_cast<long long>(dest->GetHeight()) - dy);
        // GetPixel is used because sx and sy may be negative: a place outside the source reads as
        // COLOR_KEY and so arrives fully transparent.
        CopyIntoAlphaSurface(*static_cast<ALPHASURFACE*>(dest), dx, dy, width, height, [&](int i, int j) {
            const uint16_t pixel = GetPixel(sx + i, sy + j);
            return PixelWithOpacity{pixel, OpacityOf(pixel)};
        });
        return;
    }
    SURFACE_BITMAP* target = DestinationBlock(dest);
    BlitArea area;
    if (!target || !RectangleClip(*target, m_nWidth, m_nHeight, sx, sy, dx, dy, w, h, area))
        return;
    // A copy within one surface stays with the row loop below, where memmove copes with overlap
    // inside a row. The two ways can give different pixels once source and destination rows
    // overlap, so src != target is more than a matter of speed.
    if (src != target && RowsRunOn(*src, area) && RowsRunOn(*target, area))
    {
        // Whole rows back to back on two surfaces: one move for all of them.
        std::memmove(PixelAt(*target, 0, area.destY), PixelAt(*src, 0, area.srcY),
                     static_cast<size_t>(area.width) * area.height * sizeof(uint16_t));
        return;
    }
    for (int r = 0; r < area.height; ++r)
        std::memmove(PixelAt(*target, area.destX, area.destY + r), PixelAt(*src, area.srcX, area.srcY + r),
                     static_cast<size_t>(area.width) * sizeof(uint16_t));
}

// Despite the name, only the clip rectangle is filled; RectFill relies on that.
void DIBSURFACE::WholeFill(PIXEL colour)
{
    SURFACE_BITMAP* block = Block();
    if (!block)
        return;
    const RECT clip = UsableClip(*block);
    for (int y = clip.top; y < clip.bottom; ++y)
        span::Fill(PixelAt(*block, clip.left, y), colour, clip.right - clip.left);
}

// Fills by setting the clip rectangle to the wanted area and calling WholeFill. Afterwards the
// clip is the whole surface, whatever it was before, so a caller with a clip of its own has to set
// it again. Negative places or sizes draw nothing.
void DIBSURFACE::RectFill(int x, int y, int width, int height, PIXEL colour)
{
    SURFACE_BITMAP* block = Block();
    if (!block || x < 0 || y < 0 || width < 0 || height < 0)
        return;
    // The sums are made in long long and cut to the surface: x = 600 with a width of 100 on a 640
    // wide surface fills columns 600 to 639, and x = 700 gives left = right = 640, an empty
    // rectangle.
    block->rcClip = RECT{std::min(x, m_nWidth), std::min(y, m_nHeight),
                         static_cast<int>(std::min<long long>(static_cast<long long>(x) + width, m_nWidth)),
                         static_cast<int>(std::min<long long>(static_cast<long long>(y) + height, m_nHeight))};
    WholeFill(colour);
    block->rcClip = RECT{0, 0, m_nWidth, m_nHeight};
}

void DIBSURFACE::TransBlit(SURFACE* dest, int x, int y, int level)
{
    SURFACE_BITMAP* src = Block();
    SURFACE_BITMAP* target = DestinationBlock(dest);
    BlitArea area;
    if (!src || !target || !StandardClip(*target, x, y, m_nWidth, m_nHeight, area))
        return;
    // The level becomes a weight once, ahead of the loop, and holds for the whole area.
    const uint16_t k = TranslucentWeight(level);
    if (RowsRunOn(*src, area) && RowsRunOn(*target, area))
    {
        span::Translucent(PixelAt(*target, 0, area.destY), PixelAt(*src, 0, area.srcY), area.width * area.height, k,
                          true);
        return;
    }
    for (int r = 0; r < area.height; ++r)
        span::Translucent(PixelAt(*target, area.destX, area.destY + r), PixelAt(*src, area.srcX, area.srcY + r),
                          area.width, k, true);
}

void DIBSURFACE::MosaicBlit(SURFACE* dest, int x, int y, int size)
{
    SURFACE_BITMAP* src = Block();
    SURFACE_BITMAP* target = DestinationBlock(dest);
    BlitArea area;
    if (!src || !target || size < 1 || !StandardClip(*target, x, y, m_nWidth, m_nHeight, area))
        return;
    // Only whole blocks are drawn: an area 50 wide with size 8 has 6 blocks, and its last 2
    // columns stay as they were. Blocks are counted from the corner of the clipped area, so the
    // pattern depends on how much of the image is cut off.
    const int across = area.width / size, down = area.height / size;
    for (int by = 0; by < down; ++by)
        for (int bx = 0; bx < across; ++bx)
        {
            // The top-left pixel stands for its whole block; if it is the key colour the block is
            // skipped, whatever its other pixels hold.
            const uint16_t pixel = *PixelAt(*src, area.srcX + bx * size, area.srcY + by * size);
            if (pixel == COLOR_KEY)
                continue;
            for (int r = 0; r < size; ++r)
                span::Fill(PixelAt(*target, area.destX + bx * size, area.destY + by * size + r), pixel, size);
        }
}

void DIBSURFACE::MirrorBlit(SURFACE* dest, int x, int y)
{
    SURFACE_BITMAP* src = Block();
    SURFACE_BITMAP* target = DestinationBlock(dest);
    BlitArea area;
    if (!src || !target || !StandardClip(*target, x, y, m_nWidth, m_nHeight, area))
        return;
    for (int r = 0; r < area.height; ++r)
    {
        uint16_t* out = PixelAt(*target, area.destX, area.destY + r);
        // Clipping counts columns of the mirrored picture, so they are turned back here. With a
        // width of 100 and srcX = 10 the row starts at source column 89 and is read leftwards.
        const uint16_t* mirrored = PixelAt(*src, m_nWidth - 1 - area.srcX, area.srcY + r);
        for (int c = 0; c < area.width; ++c)
            if (mirrored[-c] != COLOR_KEY)
                out[c] = mirrored[-c];
    }
}

void DIBSURFACE::MaskBlit(SURFACE* dest, int x, int y)
{
    SURFACE_BITMAP* src = Block();
    SURFACE_BITMAP* target = DestinationBlock(dest);
    SURFACE* attached = m_pAttached;
    // Only a mask made for this very image can say which of its pixels to draw.
    if (!src || !target || !attached || attached->GetStyle() != SURFACE_STYLE_RLEMASK ||
        attached->GetWidth() != m_nWidth || attached->GetHeight() != m_nHeight)
        return;
    // The style test above makes this cast valid. The runs tell only which columns to draw; the
    // colours come from this surface, without a test for the key colour.
    const uint16_t* runs = static_cast<RLEMASKSURFACE*>(attached)->RowRuns(0);
    BlitArea area;
    if (!runs || !StandardClip(*target, x, y, m_nWidth, m_nHeight, area))
        return;
    // The runs are followed in sequence from row 0, so rows cut off at the top have to be stepped
    // over one by one.
    for (int row = 0; row < area.srcY; ++row)
        runs = SkipRow(runs, false);
    for (int r = 0; r < area.height; ++r)
    {
        const int row = area.srcY + r;
        // WalkRow returns where the next row's runs begin, so it has to be called once for each
        // row, in order. A column is counted in the source: with srcX = 10 and destX = 5, column
        // 12 lands at 7.
        runs = WalkRow(runs, false, area.srcX, area.srcX + area.width, [&](int column, int count, const uint16_t*) {
            span::Copy(PixelAt(*target, area.destX + column - area.srcX, area.destY + r), PixelAt(*src, column, row),
                       count);
        });
    }
}
