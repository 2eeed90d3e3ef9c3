/*
 * Keeps one static pointer, null at first, that callers read or replace through the returned
 * reference.
 */
#include "GUI/MAP/View/MapViewHost.h"

namespace engine {

CMapViewHost*& MapViewHostSlot()
{
    static CMapViewHost* host = nullptr;
    return host;
}

}  // namespace engine
