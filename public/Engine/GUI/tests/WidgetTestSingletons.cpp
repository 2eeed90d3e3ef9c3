/*
 * Keeps the screen size and the animation table in plain globals, so that widgets read what a test
 * has set.
 */
#include "TestSingletons.h"

#include "Engine/EngineSingletons.h"
#include "Engine/SingletonSlots.h"

namespace {

int g_width = 800;
int g_height = 600;
CPackAniDataBase* g_pAniDataBase = nullptr;

}  // namespace

void AfxSetScreenWidth(int width)
{
    // Clears the two lowest bits, rounding down to a multiple of 4: 639 becomes 636.
    g_width = width & ~3;
}

void AfxSetScreenHeight(int height)
{
    g_height = height & ~3;
}

int AfxGetScreenWidth()
{
    return g_width;
}

int AfxGetScreenHeight()
{
    return g_height;
}

CPackAniDataBase* AfxGetAniDataBase()
{
    return g_pAniDataBase;
}

namespace engine {

CPackAniDataBase* HallAniDataBase()
{
    return nullptr;
}

ScreenBounds GetScreenBounds()
{
    return {g_width, g_height};
}

}  // namespace engine

void fixture::SetAniDataBase(CPackAniDataBase* table)
{
    g_pAniDataBase = table;
}
