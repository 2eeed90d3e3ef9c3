// What text drawing and screen transitions need of the view manager: its
// window (whose device context renders glyphs), the engine-wide font size,
// and surfaces made empty or loaded from pack resources. They reach these
// through one table instead of the view manager's class; the view manager
// fills it when it is made, and tests fill it with their own.
#pragma once

#include "Engine/Surface.h"

namespace engine {

struct DisplayServices
{
    // The host window (an HWND); null when there is none.
    void* (*mainWindow)();
    // 12, 16 or 24; text at any other size draws nothing.
    int (*fontSize)();
    // An empty surface of the style; fatal when it cannot be made.
    SURFACE* (*createSurface)(int width, int height, SURFACE_STYLE style);
    // A surface made from the pack resource of the name (not shared); null
    // when there is no such resource.
    SURFACE* (*loadSurface)(char* name, SURFACE_STYLE style);
};

// Until set: no window, font size 12, plain DIB surfaces made directly,
// no pack resources.
const DisplayServices& GetDisplayServices();
// A null member keeps the default. Returns the table before.
DisplayServices SetDisplayServices(const DisplayServices& services);

}  // namespace engine
