/*
 * Keeps the one view manager in a static pointer that creation fills and deletion empties. The
 * resource slot must be filled before creation, because its value is handed to Initialize at that
 * moment.
 */
#include "Engine/ViewManagerSlot.h"

#include <new>

#include "Engine/SingletonSlots.h"

namespace {

CVIEWMANAGE* s_pViewManager = nullptr;

}  // namespace

CRes*& engine::ResourceSlot()
{
    static CRes* resources = nullptr;
    return resources;
}

int AfxCreateViewManager(int width, int height, HWND window)
{
    if (s_pViewManager)
        return 1;
    s_pViewManager = new (std::nothrow) CVIEWMANAGE(width, height, window);
    if (!s_pViewManager)
        return 0;
    // A failed initialisation leaves the manager in the slot.
    return s_pViewManager->Initialize(engine::ResourceSlot());
}

CVIEWMANAGE* AfxGetViewManager()
{
    return s_pViewManager;
}

void AfxDeleteViewManager()
{
    // Deleting null does nothing, so a repeated call has no effect.
    delete s_pViewManager;
    s_pViewManager = nullptr;
}
