/*
 * Lays out the row-table block and works out which part of a blit can be drawn. Both clip
 * functions first cut the destination's clip to its surface, then trim source and destination
 * together, and fill area only when at least one pixel is left.
 */
#include "Engine/SurfaceBlock.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace engine {

SURFACE_BITMAP* AllocateRowTable(int width, int height, long long pitch)
{
    // A pitch of 0 passes: the block then holds only the header and row table, and its row
    // pointers are of no use until the caller replaces them.
    if (width < 0 || height < 0 || pitch < 0 || pitch > std::numeric_limits<int>::max())
        return nullptr;
    constexpr size_t kRowAlignment = 16;
    const size_t table = offsetof(SURFACE_BITMAP, pRows) + sizeof(uint16_t*) * static_cast<size_t>(height);
    // Rounds up to a multiple of 16: a table ending at byte 130 puts the first row at byte 144.
    const size_t rowsStart = (table + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    const size_t rowBytes = static_cast<size_t>(pitch);
    // Dividing keeps the test itself from overflowing, and the height check keeps it from dividing
    // by zero.
    if (height > 0 && rowBytes > (std::numeric_limits<size_t>::max() - rowsStart) / static_cast<size_t>(height))
        return nullptr;
    auto* raw = static_cast<unsigned char*>(std::malloc(rowsStart + rowBytes * static_cast<size_t>(height)));
    if (!raw)
        return nullptr;
    auto* block = reinterpret_cast<SURFACE_BITMAP*>(raw);
    block->nWidth = width;
    block->nHeight = height;
    block->nPitch = static_cast<int>(pitch);
    block->rcClip = RECT{0, 0, width, height};
    for (int y = 0; y < height; ++y)
        block->pRows[y] = reinterpret_cast<uint16_t*>(raw + rowsStart + rowBytes * static_cast<size_t>(y));
    return block;
}

bool RenewRowTable(void*& block, int width, int height, long long pitch)
{
    // The old block goes first, so its pixels are lost even when the allocation fails.
    std::free(block);
    block = AllocateRowTable(width, height, pitch);
    return block != nullptr;
}

bool HasRowTableHeader(SURFACE_STYLE style)
{
    return style == SURFACE_STYLE_DIB || style == SURFACE_STYLE_ALPHA || style == SURFACE_STYLE_DOUBLEALPHA ||
           style == SURFACE_STYLE_DLE;
}

SURFACE_BITMAP* DestinationBlock(SURFACE* dest)
{
    if (!dest)
        return nullptr;
    const SURFACE_STYLE style = dest->GetStyle();
    // DLE has the header too but is refused as a destination, so this list is narrower than
    // HasRowTableHeader.
    if (style != SURFACE_STYLE_DIB && style != SURFACE_STYLE_ALPHA && style != SURFACE_STYLE_DOUBLEALPHA)
        return nullptr;
    return static_cast<SURFACE_BITMAP*>(dest->GetBitmap());
}

// The result can be empty or inverted; the callers' size tests turn that into nothing drawn.
RECT UsableClip(const SURFACE_BITMAP& block)
{
    RECT clip = block.rcClip;
    clip.left = std::max<decltype(clip.left)>(clip.left, 0);
    clip.top = std::max<decltype(clip.top)>(clip.top, 0);
    clip.right = std::min<decltype(clip.right)>(clip.right, block.nWidth);
    clip.bottom = std::min<decltype(clip.bottom)>(clip.bottom, block.nHeight);
    return clip;
}

bool StandardClip(const SURFACE_BITMAP& dest, int x, int y, int width, int height, BlitArea& area)
{
    const RECT clip = UsableClip(dest);
    // 64-bit arithmetic: positions near the int limits must not wrap.
    const long long skipX = std::max(0LL, static_cast<long long>(clip.left) - x);
    const long long skipY = std::max(0LL, static_cast<long long>(clip.top) - y);
    const long long left = static_cast<long long>(x) + skipX;
    const long long top = static_cast<long long>(y) + skipY;
    // A source 50 wide at x = -10 with the clip starting at 0 skips 10 columns, lands at 0 and
    // draws at most 40.
    const long long drawnWidth = std::min(width - skipX, clip.right - left);
    const long long drawnHeight = std::min(height - skipY, clip.bottom - top);
    // Past this test the area lies inside both source and clip, so the casts to int lose nothing.
    if (drawnWidth < 1 || drawnHeight < 1)
        return false;
    area = BlitArea{static_cast<int>(skipX), static_cast<int>(skipY), static_cast<int>(left),
                    static_cast<int>(top), static_cast<int>(drawnWidth), static_cast<int>(drawnHeight)};
    return true;
}

bool RectangleClip(const SURFACE_BITMAP& dest, int srcWidth, int srcHeight, int sx, int sy, int dx, int dy, int w,
                   int h, BlitArea& area)
{
    long long srcX = sx, srcY = sy, destX = dx, destY = dy;
    if (srcX < 0)
    {
        // With sx = -5 and dx = 10 the copy starts at source column 0 and destination column 15,
        // still w wide.
        destX -= srcX;
        srcX = 0;
    }
    if (srcY < 0)
    {
        destY -= srcY;
        srcY = 0;
    }
    long long srcRight = srcX + w, srcBottom = srcY + h;
    const long long destRight = destX + w, destBottom = destY + h;
    const RECT clip = UsableClip(dest);
    if (clip.left > destX)
    {
        // The source start moves as far as the destination start, while srcRight stays, so the
        // width shrinks by the same amount.
        srcX += clip.left - destX;
        destX = clip.left;
    }
    if (clip.top > destY)
    {
        srcY += clip.top - destY;
        destY = clip.top;
    }
    // Overhang on the right is taken off the source edge: 20 columns at 790 with the clip ending
    // at 800 lose 10.
    if (destRight > clip.right)
        srcRight -= destRight - clip.right;
    if (destBottom > clip.bottom)
        srcBottom -= destBottom - clip.bottom;
    srcRight = std::min<long long>(srcRight, srcWidth);
    srcBottom = std::min<long long>(srcBottom, srcHeight);
    const long long width = srcRight - srcX, height = srcBottom - srcY;
    if (width < 1 || height < 1)
        return false;
    area = BlitArea{static_cast<int>(srcX), static_cast<int>(srcY), static_cast<int>(destX),
                    static_cast<int>(destY), static_cast<int>(width), static_cast<int>(height)};
    return true;
}

}  // namespace engine
