/*
 * Keeps one process-wide table of display functions that starts out with working defaults. Callers
 * fetch it by reference, so a later SetDisplayServices shows through a reference they already
 * hold. The setter lets no null member in, so callers can use each function without testing it.
 */
#include "Engine/DisplayServices.h"

#include "Engine/DebugOut.h"
#include "Engine/DibSurface.h"

namespace engine {

namespace {

void* NoWindow()
{
    return nullptr;
}

int DefaultFontSize()
{
    return 12;
}

SURFACE* CreateDibSurface(int width, int height, SURFACE_STYLE style)
{
    // Only the DIB style is made here; any other style gives null instead of the fatal error.
    if (style != SURFACE_STYLE_DIB)
        return nullptr;
    SURFACE* surface = new DIBSURFACE(width, height);
    if (!surface->Initialize())
        ENGINE_FATAL("Can't create surface");
    return surface;
}

SURFACE* NoResource(char*, SURFACE_STYLE)
{
    return nullptr;
}

const DisplayServices kDefaults{NoWindow, DefaultFontSize, CreateDibSurface, NoResource};
DisplayServices g_services = kDefaults;

}  // namespace

const DisplayServices& GetDisplayServices()
{
    return g_services;
}

DisplayServices SetDisplayServices(const DisplayServices& services)
{
    DisplayServices before = g_services;
    // A null member goes back to the default, not to the function set before.
    g_services.mainWindow = services.mainWindow ? services.mainWindow : kDefaults.mainWindow;
    g_services.fontSize = services.fontSize ? services.fontSize : kDefaults.fontSize;
    g_services.createSurface = services.createSurface ? services.createSurface : kDefaults.createSurface;
    g_services.loadSurface = services.loadSurface ? services.loadSurface : kDefaults.loadSurface;
    return before;
}

}  // namespace engine
