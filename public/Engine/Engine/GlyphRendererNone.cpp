// The native build has no GDI: characters cannot be rendered and caller
// fonts cannot be read, so text draws nothing unless a test renders.
#include "Engine/GlyphCache.h"

namespace engine {

bool SystemRenderGlyph(const GlyphRequest&, uint16_t*)
{
    return false;
}

bool ReadLogFont(CFont&, uint8_t (&)[kLogFontBytes], void*&)
{
    return false;
}

}  // namespace engine
