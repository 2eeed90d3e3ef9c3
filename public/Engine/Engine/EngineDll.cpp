// Engine.dll's entry: the glyph caches of the text drawing start empty when
// the library is loaded and give their glyphs back when it is unloaded.
// Where the system has no Access provider (Wine), LUMO_ENGINE_DATABASE=sqlite
// lets a game client's tests keep the same tables in SQLite files.
#include <windows.h>

#include <cstring>

#include "Engine/GlyphCache.h"
#include "Pack/DbDriver.h"

namespace {

void ChooseDatabaseDriver()
{
    char driver[16] = {};
    const DWORD length = GetEnvironmentVariableA("LUMO_ENGINE_DATABASE", driver, sizeof driver);
    if (length > 0 && length < sizeof driver && _stricmp(driver, "sqlite") == 0)
        engine::SetDatabaseDriver(engine::DbDriver::Sqlite);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        ChooseDatabaseDriver();
    if (reason == DLL_PROCESS_ATTACH || reason == DLL_PROCESS_DETACH)
        engine::EmptyGlyphCaches();
    return TRUE;
}
