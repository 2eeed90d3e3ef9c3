// Text on DIB surfaces: each character is rendered once per font and
// colour into a one-colour glyph (the colour for ink, COLOR_KEY for the
// background) and cached; drawing then only sets the glyph's pixels. Two
// process-wide caches: one for the engine's own font at the engine-wide
// font size, one for fonts the caller supplies, keyed by their LOGFONT.
// Entries and glyphs stay until the library is unloaded. Text is GBK: a
// byte 0x81 to 0xFE followed by a byte 0x40 to 0xFE is one character.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Engine/Surface.h"

// One rendered character: width x height 16-bit values, row by row.
struct GLYPH
{
    int32_t nWidth;
    int32_t nHeight;
    std::unique_ptr<uint16_t[]> pBits;
};

// Characters are keyed by their code: lead << 8 | trail for two bytes, the
// byte read as a signed char for one.
using GLYPH_MAP = std::map<int32_t, GLYPH>;

struct FONT_GLYPHS
{
    int32_t nFontSize;
    PIXEL colour;
    GLYPH_MAP glyphs;
};

// The size of a LOGFONT description with a narrow face name.
constexpr size_t kLogFontBytes = 60;

struct LOGFONT_GLYPHS
{
    uint8_t logFont[kLogFontBytes];
    PIXEL colour;
    GLYPH_MAP glyphs;
};

extern std::vector<std::unique_ptr<FONT_GLYPHS>> g_FontGlyphs;
extern std::vector<std::unique_ptr<LOGFONT_GLYPHS>> g_LogFontGlyphs;

namespace engine {

// What one character is rendered with: the engine font at fontSize, or the
// caller's font (an HFONT) when callerFont is set.
struct GlyphRequest
{
    int fontSize;
    void* callerFont;
    const char* bytes;  // the character's one or two bytes in the text
    int byteCount;
    int width;          // the cell
    int height;
    PIXEL colour;
};

// Fills the cell's width x height values; false when rendering cannot
// start (no window to render with, no memory).
using GlyphRenderer = bool (*)(const GlyphRequest& request, uint16_t* cell);

// The platform's renderer (GDI on Windows; none in the native build).
bool SystemRenderGlyph(const GlyphRequest& request, uint16_t* cell);
// Replaces the renderer (null: the system's); returns the one before.
GlyphRenderer SetGlyphRenderer(GlyphRenderer renderer);

// The LOGFONT of a caller's font; false when it cannot be read.
bool ReadLogFont(CFont& font, uint8_t (&logFont)[kLogFontBytes], void*& handle);

// The cell of a font: the engine font's sizes 12, 16 and 24, or a caller
// font's LOGFONT height.
struct GlyphCell
{
    int width;
    int height;
    int advancePerByte;
};
bool EngineFontCell(int fontSize, GlyphCell& cell);
GlyphCell CallerFontCell(int32_t logFontHeight);

// The entries, found or appended.
FONT_GLYPHS& FontGlyphsFor(int fontSize, PIXEL colour);
LOGFONT_GLYPHS& LogFontGlyphsFor(const uint8_t (&logFont)[kLogFontBytes], PIXEL colour);

// Draws the text with the entry's glyphs, rendering the missing ones; stops
// where a character cannot be rendered.
void DrawGlyphText(SURFACE& surface, int x, int y, const char* text, GLYPH_MAP& glyphs, const GlyphCell& cell,
                   GlyphRequest request);

// Both caches empty: at load, and freed at unload.
void EmptyGlyphCaches();

}  // namespace engine
