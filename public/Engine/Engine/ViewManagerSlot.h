// The process's one view manager, exported under plain names for game
// clients, which create it after the resources and free it at the end.
#pragma once

#include "Engine/EngineApi.h"
#include "Engine/ViewManage.h"

extern "C" {
// Makes the view manager and initialises it with the resources slot;
// non-zero on success. An existing manager is kept: non-zero, nothing
// done. 0 when it cannot be allocated.
ENGINE_API int AfxCreateViewManager(int width, int height, HWND window);
// The view manager, or null.
ENGINE_API CVIEWMANAGE* AfxGetViewManager();
// Destroys the view manager, if any, and empties the slot.
ENGINE_API void AfxDeleteViewManager();
}
