/*
 * Stores images as run-length rows and draws them row by row, and keeps a second form that holds
 * the runs alone as a mask. An Initialize call has the rows encoded into vectors, then packs them
 * into a single malloc block that m_pBitmap points to; until that succeeds, reads give COLOR_KEY
 * and the drawing calls of RLESURFACE return without effect. Reading and drawing both go through
 * WalkRow, which clips each run to the wanted columns. RLESURFACE finds a row through its table of
 * pointers, while the mask has no table and must walk down from the first row.
 */
#include "Engine/RleSurface.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "Engine/DebugOut.h"
#include "Engine/PixelMath.h"
#include "Engine/PixelSpan.h"
#include "Engine/RunEncoding.h"
#include "Engine/RunWalk.h"
#include "Engine/SurfaceBlock.h"

using namespace engine;

namespace {

// One allocation: the row table, then the words. Null when it cannot be had.
RLE_BITMAP* MakeRleBlock(int width, int height, const RunRows& rows)
{
    // The words start right behind the table. With 8-byte pointers and 3 rows this is 8 + 3 * 8 =
    // 32 bytes, and the words begin at byte 32.
    const size_t table = offsetof(RLE_BITMAP, pRows) + sizeof(uint16_t*) * rows.rowStarts.size();
    auto* raw = static_cast<unsigned char*>(std::malloc(table + rows.words.size() * sizeof(uint16_t)));
    if (!raw)
        return nullptr;
    auto* block = reinterpret_cast<RLE_BITMAP*>(raw);
    block->nWidth = width;
    block->nHeight = height;
    auto* words = reinterpret_cast<uint16_t*>(raw + table);
    // An empty vector may give a null data pointer, which memcpy must not get even for 0 bytes.
    if (!rows.words.empty())
        std::memcpy(words, rows.words.data(), rows.words.size() * sizeof(uint16_t));
    // The encoder records indices because its vector moves as it grows; they can become pointers
    // only now that the words have their final place.
    for (size_t y = 0; y < rows.rowStarts.size(); ++y)
        block->pRows[y] = words + rows.rowStarts[y];
    return block;
}

// The block of the rows that encode() gives; null when memory runs out.
template <class Encode>
RLE_BITMAP* EncodeBlock(int width, int height, Encode&& encode)
{
    // The vectors of encode() report lack of memory by throwing, malloc by returning null. Both
    // end as a null block, which Adopt turns into 0.
    try
    {
        return MakeRleBlock(width, height, encode());
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

}  // namespace

RLESURFACE::RLESURFACE(int width, int height) : SURFACE(width, height)
{
    m_eStyle = SURFACE_STYLE_RLE;
}

int RLESURFACE::Initialize()
{
    return 1;
}

int RLESURFACE::Initialize(SURFACE* src)
{
    // Tested before src, so a surface that is already encoded answers 1 even for a null source.
    if (m_bInitialized)
        return 1;
    if (!src)
        return 0;
    return Adopt(EncodeBlock(m_nWidth, m_nHeight, [&] { return EncodeSurface(*src, m_nWidth, m_nHeight, true); }));
}

int RLESURFACE::Initialize(unsigned short* words)
{
    // With no length given, decoding stops only at a 0xF command or once m_nHeight rows are
    // complete, so the words must reach one of these.
    return Initialize(static_cast<const unsigned short*>(words), std::numeric_limits<size_t>::max());
}

int RLESURFACE::Initialize(const unsigned short* words, size_t wordCount)
{
    if (m_bInitialized)
        return 1;
    if (!words)
        return 0;
    return Adopt(
        EncodeBlock(m_nWidth, m_nHeight, [&] { return DecodePackedImage(words, wordCount, m_nWidth, m_nHeight); }));
}

// Takes ownership of block, which must come from malloc because free releases the one it replaces.
// A null block changes nothing, so a failed encoding can be tried again.
int RLESURFACE::Adopt(RLE_BITMAP* block)
{
    if (!block)
        return 0;
    std::free(m_pBitmap);
    m_pBitmap = block;
    m_bInitialized = 1;
    return 1;
}

void RLESURFACE::SetPixel(int, int, PIXEL)
{
    ENGINE_FATAL("the function doesn't support.2");
}

PIXEL RLESURFACE::GetPixel(int x, int y)
{
    if (!Block() || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return COLOR_KEY;
    uint16_t pixel = COLOR_KEY;
    // The range is one column wide, so emit runs at most once and pixels[0] is the pixel at x
    // itself. If no run covers x, the key set above remains.
    WalkRow(Block()->pRows[y], true, x, x + 1, [&](int, int, const uint16_t* pixels) { pixel = pixels[0]; });
    return pixel;
}

void RLESURFACE::Blit(SURFACE* dest, int x, int y, DRAW_FX& fx)
{
    if (fx.nEffect == FX_TRANS)
        TransBlit(dest, x, y, fx.nAlpha);
}

void RLESURFACE::Blit(SURFACE* dest, int x, int y)
{
    SURFACE_BITMAP* target = DestinationBlock(dest);
    BlitArea area;
    if (!Block() || !target || !StandardClip(*target, x, y, m_nWidth, m_nHeight, area))
        return;
    for (int r = 0; r < area.height; ++r)
    {
        const int destY = area.destY + r;
        // The walk uses source columns, so each piece is moved by destX - srcX. With srcX 3 and
        // destX 0, a piece that starts at column 5 lands at column 2.
        WalkRow(Block()->pRows[area.srcY + r], true, area.srcX, area.srcX + area.width,
                [&](int column, int count, const uint16_t* pixels) {
                    span::Copy(PixelAt(*target, area.destX + column - area.srcX, destY), pixels, count);
                });
    }
}

void RLESURFACE::Blit(SURFACE*, int, int, int, int, int, int)
{
    ENGINE_FATAL("the function doesn't support.3");
}

int RLESURFACE::GetFirstLinePos()
{
    if (!Block())
        return m_nHeight;
    for (int y = 0; y < m_nHeight; ++y)
    {
        bool hasPixels = false;
        // A control word with count 0, as written for a skip of 255 columns, emits nothing, so a
        // row of such words still counts as empty.
        WalkRow(Block()->pRows[y], true, 0, std::numeric_limits<int>::max(),
                [&](int, int, const uint16_t*) { hasPixels = true; });
        if (hasPixels)
            return y;
    }
    return m_nHeight;
}

void RLESURFACE::TransBlit(SURFACE* dest, int x, int y, int level)
{
    SURFACE_BITMAP* target = DestinationBlock(dest);
    BlitArea area;
    if (!Block() || !target || !StandardClip(*target, x, y, m_nWidth, m_nHeight, area))
        return;
    const uint16_t k = TranslucentWeight(level);
    for (int r = 0; r < area.height; ++r)
    {
        const int destY = area.destY + r;
        WalkRow(Block()->pRows[area.srcY + r], true, area.srcX, area.srcX + area.width,
                [&](int column, int count, const uint16_t* pixels) {
                    // False because the runs already leave out the transparent columns; every
                    // pixel in a run is blended without a test for the mark.
                    span::Translucent(PixelAt(*target, area.destX + column - area.srcX, destY), pixels, count, k,
                                      false);
                });
    }
}

RLEMASKSURFACE::RLEMASKSURFACE(int width, int height) : SURFACE(width, height)
{
    m_eStyle = SURFACE_STYLE_RLEMASK;
}

int RLEMASKSURFACE::Initialize()
{
    return 1;
}

int RLEMASKSURFACE::Initialize(SURFACE* src)
{
    if (m_bInitialized)
        return 1;
    if (!src)
        return 0;
    try
    {
        const RunRows rows = EncodeSurface(*src, m_nWidth, m_nHeight, false);
        // A fixed header comes first and the words follow it directly. Nothing after this
        // allocation throws, so the catch below has no block to release.
        auto* raw = static_cast<unsigned char*>(std::malloc(sizeof(RLEMASK_BITMAP) + rows.words.size() * sizeof(uint16_t)));
        if (!raw)
            return 0;
        auto* block = reinterpret_cast<RLEMASK_BITMAP*>(raw);
        block->nWidth = m_nWidth;
        block->nHeight = m_nHeight;
        block->pRuns = reinterpret_cast<uint16_t*>(raw + sizeof(RLEMASK_BITMAP));
        if (!rows.words.empty())
            std::memcpy(block->pRuns, rows.words.data(), rows.words.size() * sizeof(uint16_t));
        std::free(m_pBitmap);
        m_pBitmap = block;
    }
    catch (const std::bad_alloc&)
    {
        return 0;
    }
    m_bInitialized = 1;
    return 1;
}

// Finds row y by passing over the y rows before it, so the cost grows with y. The pointer leads
// into the block and is good only as long as the block is.
const uint16_t* RLEMASKSURFACE::RowRuns(int y) const
{
    if (!Block() || y < 0 || y >= m_nHeight)
        return nullptr;
    const uint16_t* runs = Block()->pRuns;
    // The false must match how the mask was encoded: with true, the walk would take control words
    // for pixels and lose the row ends.
    for (int row = 0; row < y; ++row)
        runs = SkipRow(runs, false);
    return runs;
}

void RLEMASKSURFACE::SetPixel(int, int, PIXEL)
{
    ENGINE_FATAL("the function doesn't support.5");
}

PIXEL RLEMASKSURFACE::GetPixel(int x, int y)
{
    const uint16_t* runs = RowRuns(y);
    if (!runs || x < 0 || x >= m_nWidth)
        return COLOR_KEY;
    uint16_t pixel = COLOR_KEY;
    // A mask has no colours and the walk passes null for the pixels, so a fixed value stands for a
    // covered column.
    WalkRow(runs, false, x, x + 1, [&](int, int, const uint16_t*) { pixel = 0x7FFF; });
    return pixel;
}

void RLEMASKSURFACE::Blit(SURFACE*, int, int, DRAW_FX&)
{
    ENGINE_FATAL("the function doesn't support.7");
}

void RLEMASKSURFACE::Blit(SURFACE*, int, int)
{
    ENGINE_FATAL("the function doesn't support.4");
}

void RLEMASKSURFACE::Blit(SURFACE*, int, int, int, int, int, int)
{
    ENGINE_FATAL("the function doesn't support.6");
}
