// In memory each row is kept as its segments with every segment padded to
// an even length, so pixels stay 2-byte aligned, and always ended by the
// end mark: a damaged row is cut at its first damaged segment.
#include "Engine/DleSurface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Engine/DebugOut.h"
#include "Engine/PixelSpan.h"
#include "Engine/SurfaceBlock.h"

using namespace engine;

namespace {

// Stands in place of a row's byte count, so no segment bytes follow it.
constexpr uint16_t kEmptyRow = 0xFFFF;
constexpr uint16_t kRowEnd = 0xFEFE;
constexpr uint8_t kClear = 32;

// Goes through memcpy because resource words can sit at odd addresses: a segment of 3 pixels takes
// 4 + 9 = 13 bytes there.
uint16_t ReadWord(const unsigned char* p)
{
    uint16_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// One segment of a row as kept in memory.
struct Segment
{
    int x;
    int count;
    uint16_t* pixels;
    uint8_t* transparency;
};

// Start and count take 4 bytes, each pixel 3, and an odd count one byte of padding: 3 pixels take
// 14 bytes, 4 take 16. This must match what ConvertRow writes, or the walk loses its place.
size_t SegmentBytes(int count)
{
    return 4 + 3 * static_cast<size_t>(count) + (count & 1);
}

// Calls visit(segment) for each segment of a row until it returns false.
template <class Visit>
void ForEachSegment(uint16_t* row, Visit&& visit)
{
    auto* at = reinterpret_cast<unsigned char*>(row);
    while (true)
    {
        auto* words = reinterpret_cast<uint16_t*>(at);
        // The walk has no length to check; it relies on the end mark that ConvertRow puts on every
        // row.
        if (words[0] == kRowEnd)
            return;
        Segment segment{words[0], words[1], words + 2, reinterpret_cast<uint8_t*>(words + 2 + words[1])};
        if (!visit(segment))
            return;
        at += SegmentBytes(segment.count);
    }
}

// Copies n bytes of resource row data into the in-memory layout.
uint16_t* ConvertRow(const unsigned char* data, size_t n)
{
    std::vector<unsigned char> row;
    size_t at = 0;
    // Stops at the end mark, at the end of the data or at a segment that would run past n: with n
    // = 12, a segment of 3 pixels needs 13 bytes and is dropped.
    while (at + 2 <= n && ReadWord(data + at) != kRowEnd)
    {
        if (at + 4 > n)
            break;
        const uint16_t count = ReadWord(data + at + 2);
        const size_t bytes = 4 + 3 * static_cast<size_t>(count);
        if (at + bytes > n)
            break;
        row.insert(row.end(), data + at, data + at + bytes);
        if (count & 1)
            row.push_back(0);
        at += bytes;
    }
    row.push_back(kRowEnd & 0xFF);
    row.push_back(kRowEnd >> 8);
    auto* copy = static_cast<uint16_t*>(std::malloc(row.size()));
    if (copy)
        std::memcpy(copy, row.data(), row.size());
    return copy;
}

}  // namespace

DLESURFACE::DLESURFACE(int width, int height) : SURFACE(width, height)
{
    m_eStyle = SURFACE_STYLE_DLE;
    const int rows = std::max(height, 0);
    // Zeroed memory gives null row pointers, which stand for rows without pixels and let FreeRows
    // run before any load.
    auto* block = static_cast<SURFACE_BITMAP*>(
        std::calloc(1, offsetof(SURFACE_BITMAP, pRows) + sizeof(uint16_t*) * static_cast<size_t>(rows)));
    if (!block)
        ENGINE_FATAL("Can't create bitmap");
    block->nWidth = width;
    block->nHeight = height;
    m_pBitmap = block;
}

DLESURFACE::~DLESURFACE()
{
    FreeRows();
}

void DLESURFACE::FreeRows()
{
    SURFACE_BITMAP* block = Block();
    if (!block)
        return;
    for (int y = 0; y < m_nHeight; ++y)
    {
        std::free(block->pRows[y]);
        // Without this reset, a reload that meets an empty row would leave a pointer to freed
        // memory in the table.
        block->pRows[y] = nullptr;
    }
}

int DLESURFACE::Initialize()
{
    return 0;
}

// The data carries no total length, so it must hold a record for each of the m_nHeight rows.
int DLESURFACE::Initialize(unsigned char* data)
{
    SURFACE_BITMAP* block = Block();
    if (!block || !data)
        return 0;
    FreeRows();
    for (int y = 0; y < m_nHeight; ++y)
    {
        const uint16_t n = ReadWord(data);
        data += 2;
        if (n == kEmptyRow)
            continue;
        block->pRows[y] = ConvertRow(data, n);
        // Moves on by the stated count even when ConvertRow cut the row short, so the next record
        // is still found.
        data += n;
    }
    m_bInitialized = 1;
    return 1;
}

// Leaves both outputs unset when it answers false, so callers must test the answer before using
// them.
bool DLESURFACE::Locate(int x, int y, uint16_t*& pixel, uint8_t*& transparency) const
{
    if (!Block() || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight || !Block()->pRows[y])
        return false;
    bool found = false;
    ForEachSegment(Block()->pRows[y], [&](const Segment& segment) {
        // Segments are taken to run from left to right, so one that starts beyond x ends the
        // search.
        if (segment.x > x)
            return false;
        if (x < segment.x + segment.count)
        {
            // In a segment at x = 10 with 3 pixels, column 12 is index 2 of both arrays.
            pixel = segment.pixels + (x - segment.x);
            transparency = segment.transparency + (x - segment.x);
            found = true;
            return false;
        }
        return true;
    });
    return found;
}

void DLESURFACE::SetPixel(int x, int y, PIXEL colour)
{
    uint16_t* pixel;
    uint8_t* transparency;
    if (Locate(x, y, pixel, transparency))
        *pixel = colour;
}

PIXEL DLESURFACE::GetPixel(int x, int y)
{
    uint16_t* pixel;
    uint8_t* transparency;
    return Locate(x, y, pixel, transparency) ? PIXEL(*pixel) : PIXEL(static_cast<unsigned short>(0));
}

unsigned char DLESURFACE::GetAlphaPixel(int x, int y)
{
    uint16_t* pixel;
    uint8_t* transparency;
    return Locate(x, y, pixel, transparency) ? *transparency : kClear;
}

void DLESURFACE::PutAlphaPixel(int x, int y, unsigned char t)
{
    uint16_t* pixel;
    uint8_t* transparency;
    if (Locate(x, y, pixel, transparency))
        *transparency = t;
}

void DLESURFACE::FillRect(const PIXEL& colour)
{
    if (!Block())
        return;
    for (int y = 0; y < m_nHeight; ++y)
        if (Block()->pRows[y])
            ForEachSegment(Block()->pRows[y], [&](const Segment& segment) {
                span::Fill(segment.pixels, colour, segment.count);
                return true;
            });
}

void DLESURFACE::Blit(SURFACE*, int, int, DRAW_FX&)
{
    ENGINE_FATAL("the function doesn't support.1");
}

void DLESURFACE::Blit(SURFACE* dest, int x, int y)
{
    SURFACE_BITMAP* target = DestinationBlock(dest);
    BlitArea area;
    if (!Block() || !target || !StandardClip(*target, x, y, m_nWidth, m_nHeight, area))
        return;
    for (int r = 0; r < area.height; ++r)
    {
        uint16_t* row = Block()->pRows[area.srcY + r];
        if (!row)
            continue;
        // The source columns left after clipping, end excluded. With from = 5, to = 15 and a
        // segment of 6 pixels at 3, columns 5 to 8 are drawn, beginning with its third pixel at
        // destX.
        const int from = area.srcX, to = area.srcX + area.width;
        ForEachSegment(row, [&](const Segment& segment) {
            const int first = std::max(segment.x, from);
            const int last = std::min(segment.x + segment.count, to);
            if (first < last)
                span::Blend(PixelAt(*target, area.destX + first - from, area.destY + r),
                            segment.pixels + (first - segment.x), segment.transparency + (first - segment.x),
                            last - first);
            return true;
        });
    }
}

void DLESURFACE::Blit(SURFACE*, int, int, int, int, int, int)
{
    ENGINE_FATAL("the function doesn't support.3");
}
