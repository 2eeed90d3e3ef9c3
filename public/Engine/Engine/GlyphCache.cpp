/*
 * Turns text into pixels through glyphs kept per font and colour. A caller works out the cell,
 * fetches the entry whose map holds that font's glyphs, and passes both with a request to the
 * drawing loop, which calls the current renderer only for codes the map lacks. The map is keyed by
 * character code alone, so the request's font and colour must match the entry it came from.
 */
#include "Engine/GlyphCache.h"

#include <cstring>
#include <new>

// Entries sit behind pointers, so a reference handed out earlier survives growth of the vector;
// only emptying the caches ends it.
std::vector<std::unique_ptr<FONT_GLYPHS>> g_FontGlyphs;
std::vector<std::unique_ptr<LOGFONT_GLYPHS>> g_LogFontGlyphs;

namespace engine {

namespace {

GlyphRenderer g_renderer = SystemRenderGlyph;

bool IsLeadByte(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}

bool IsTrailByte(unsigned char b)
{
    return b >= 0x40 && b <= 0xFE;
}

}  // namespace

GlyphRenderer SetGlyphRenderer(GlyphRenderer renderer)
{
    GlyphRenderer before = g_renderer;
    g_renderer = renderer ? renderer : SystemRenderGlyph;
    return before;
}

bool EngineFontCell(int fontSize, GlyphCell& cell)
{
    if (fontSize != 12 && fontSize != 16 && fontSize != 24)
        return false;
    cell = GlyphCell{fontSize, fontSize + fontSize / 2, fontSize / 2};
    return true;
}

// The sign of the height is dropped: -16 and 16 both give a 16 x 24 cell advancing 8 per byte.
// Height 0 gives an empty cell, for which nothing is drawn.
GlyphCell CallerFontCell(int32_t logFontHeight)
{
    const int h = logFontHeight < 0 ? -static_cast<int>(logFontHeight) : static_cast<int>(logFontHeight);
    return GlyphCell{h, h + h / 2, h / 2};
}

FONT_GLYPHS& FontGlyphsFor(int fontSize, PIXEL colour)
{
    for (auto& entry : g_FontGlyphs)
        if (entry->nFontSize == fontSize && entry->colour == colour)
            return *entry;
    g_FontGlyphs.push_back(std::unique_ptr<FONT_GLYPHS>(new FONT_GLYPHS{fontSize, colour, {}}));
    return *g_FontGlyphs.back();
}

LOGFONT_GLYPHS& LogFontGlyphsFor(const uint8_t (&logFont)[kLogFontBytes], PIXEL colour)
{
    for (auto& entry : g_LogFontGlyphs)
        if (std::memcmp(entry->logFont, logFont, kLogFontBytes) == 0 && entry->colour == colour)
            return *entry;
    auto entry = std::unique_ptr<LOGFONT_GLYPHS>(new LOGFONT_GLYPHS{});
    std::memcpy(entry->logFont, logFont, kLogFontBytes);
    entry->colour = colour;
    g_LogFontGlyphs.push_back(std::move(entry));
    return *g_LogFontGlyphs.back();
}

void DrawGlyphText(SURFACE& surface, int x, int y, const char* text, GLYPH_MAP& glyphs, const GlyphCell& cell,
                   GlyphRequest request)
{
    if (!text || cell.width <= 0 || cell.height <= 0)
        return;
    request.width = cell.width;
    request.height = cell.height;
    for (const char* p = text; *p;)
    {
        const auto b0 = static_cast<unsigned char>(p[0]);
        const auto b1 = static_cast<unsigned char>(p[1]);
        // A lead byte at the end of the text is followed by the terminator, which is no trail
        // byte, so it counts as one byte and the loop cannot step past the end.
        const int bytes = IsLeadByte(b0) && IsTrailByte(b1) ? 2 : 1;
        const int32_t code = bytes == 2 ? (b0 << 8 | b1) : static_cast<signed char>(b0);

        auto found = glyphs.find(code);
        if (found == glyphs.end())
        {
            const size_t count = static_cast<size_t>(cell.width) * static_cast<size_t>(cell.height);
            std::unique_ptr<uint16_t[]> bits(new (std::nothrow) uint16_t[count]);
            request.bytes = p;
            request.byteCount = bytes;
            // A failed glyph is not stored, so a later draw tries it again.
            if (!bits || !g_renderer(request, bits.get()))
                return;
            found = glyphs.emplace(code, GLYPH{cell.width, cell.height, std::move(bits)}).first;
        }

        const GLYPH& glyph = found->second;
        for (int r = 0; r < glyph.nHeight; ++r)
            for (int c = 0; c < glyph.nWidth; ++c)
            {
                const uint16_t value = glyph.pBits[static_cast<size_t>(r) * glyph.nWidth + c];
                if (value != COLOR_KEY)
                    surface.SetPixel(x + c, y + r, value);
            }
        // At size 24 a single byte advances 12 though its cell is 24 wide; skipping key pixels
        // keeps overlapping cells from erasing earlier ink.
        x += cell.advancePerByte * bytes;
        p += bytes;
    }
}

void EmptyGlyphCaches()
{
    g_FontGlyphs.clear();
    g_LogFontGlyphs.clear();
}

}  // namespace engine
