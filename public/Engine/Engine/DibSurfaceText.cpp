// The DIB surface's two text operations, over the glyph caches.
#include <cstring>

#include "Engine/DibSurface.h"
#include "Engine/DisplayServices.h"
#include "Engine/GlyphCache.h"

// Draws nothing if the font's description cannot be read. Glyphs are looked up by that description
// and the colour together.
void DIBSURFACE::DrawTextA(int x, int y, PIXEL colour, char* text, CFont& font)
{
    uint8_t logFont[kLogFontBytes];
    void* handle = nullptr;
    if (!engine::ReadLogFont(font, logFont, handle))
        return;
    // The description is a plain byte array, so the height is copied out rather than read through
    // a cast pointer, which could break alignment and aliasing rules.
    int32_t height;
    std::memcpy(&height, logFont, sizeof height);  // lfHeight leads the description
    LOGFONT_GLYPHS& entry = engine::LogFontGlyphsFor(logFont, colour);
    engine::DrawGlyphText(*this, x, y, text, entry.glyphs, engine::CallerFontCell(height),
                          engine::GlyphRequest{0, handle, nullptr, 0, 0, 0, colour});
}

void DIBSURFACE::DrawTextA(int x, int y, PIXEL colour, char* text)
{
    const int size = engine::GetDisplayServices().fontSize();
    engine::GlyphCell cell;
    if (!engine::EngineFontCell(size, cell))
        return;
    // The engine font is requested by its size with a null handle; the caller's font above goes
    // the other way, with size 0 and a handle.
    FONT_GLYPHS& entry = engine::FontGlyphsFor(size, colour);
    engine::DrawGlyphText(*this, x, y, text, entry.glyphs, cell,
                          engine::GlyphRequest{size, nullptr, nullptr, 0, 0, 0, colour});
}
