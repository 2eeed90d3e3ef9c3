// Engine.dll's entry: the glyph caches of the text drawing start empty when
// the library is loaded and give their glyphs back when it is unloaded.
#include <windows.h>

#include "Engine/GlyphCache.h"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH || reason == DLL_PROCESS_DETACH)
        engine::EmptyGlyphCaches();
    return TRUE;
}
