/*
 * Creates, hands out and frees objects that live as long as the process needs them.
 * AfxCreateResource fills the resource slot and both animation tables; the tables are null before
 * that, and AfxFreeEngine makes all three null again. The screen size is separate state that needs
 * no creation and outlasts AfxFreeEngine.
 */
#include "Engine/EngineSingletons.h"

#include <cstdio>

#include "Engine/SingletonSlots.h"
#include "Engine/ViewManagerSlot.h"
#include "Input/Mouse.h"
#include "Pack/PackTables.h"
#include "Pack/Res.h"
#include "Sound/SoundSlots.h"

namespace {

CPackAniDataBase* g_pAniDataBase = nullptr;
CPackAniDataBase* g_pHallAniDataBase = nullptr;

int g_screenWidth = 800;
int g_screenHeight = 600;
engine::ScreenBounds g_screenBounds{800, 600};

// The two lowest bits cleared.
int RoundDownToFour(int value)
{
    // Rounds down for negative values too, not toward zero: 5 gives 4 and -5 gives -8.
    return value & ~3;
}

template <class Object>
void DeleteSlot(Object*& slot)
{
    // Deleting null does nothing, and the reset keeps a second AfxFreeEngine from freeing the
    // object twice.
    delete slot;
    slot = nullptr;
}

}  // namespace

void AfxCreateResource(const char* databasePath, const char* hallFolder)
{
    const char* database = databasePath ? databasePath : "";
    const char* hall = hallFolder ? hallFolder : "";
    engine::ResourceSlot() = new CRes(database, hall);
    g_pAniDataBase = new CPackAniDataBase(database);
    char hallDatabase[1024];
    // A null folder leaves the relative path "data\Pack.mdb"; a path beyond 1023 characters is
    // cut.
    std::snprintf(hallDatabase, sizeof hallDatabase, "%sdata\\Pack.mdb", hall);
    g_pHallAniDataBase = new CPackAniDataBase(hallDatabase);
}

CRes* AfxGetResource()
{
    return engine::ResourceSlot();
}

CPackAniDataBase* AfxGetAniDataBase()
{
    return g_pAniDataBase;
}

void AfxSetScreenWidth(int width)
{
    // Both copies change together, so AfxGetScreenWidth and GetScreenBounds agree.
    g_screenWidth = g_screenBounds.width = RoundDownToFour(width);
}

void AfxSetScreenHeight(int height)
{
    g_screenHeight = g_screenBounds.height = RoundDownToFour(height);
}

int AfxGetScreenWidth()
{
    return g_screenWidth;
}

int AfxGetScreenHeight()
{
    return g_screenHeight;
}

void AfxFreeEngine()
{
    // The music first: deleting it sends nothing, an open sequencer stays
    // open until the next "close all".
    engine::FreeMusic();
    engine::FreeSound();
    DeleteSlot(engine::ResourceSlot());
    engine::FreeMouse();
    AfxDeleteViewManager();
    DeleteSlot(g_pAniDataBase);
    DeleteSlot(g_pHallAniDataBase);
}

namespace engine {

CPackAniDataBase* HallAniDataBase()
{
    return g_pHallAniDataBase;
}

ScreenBounds GetScreenBounds()
{
    return g_screenBounds;
}

}  // namespace engine
