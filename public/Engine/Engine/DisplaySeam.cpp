/*
 * Keeps one process-wide hook table, all null until a caller swaps in another and gets the old one
 * back.
 */
#include "Engine/DisplaySeam.h"

namespace engine {

namespace {

DisplayHooks g_displayHooks{};

}  // namespace

DisplayHooks SetDisplayHooks(const DisplayHooks& hooks)
{
    const DisplayHooks before = g_displayHooks;
    g_displayHooks = hooks;
    return before;
}

const DisplayHooks& GetDisplayHooks()
{
    return g_displayHooks;
}

}  // namespace engine
