/*
 * Hands an event to its first object, whose BeEvent decides the result.
 */
#include "GUI/MAP/MapEvent.h"

#include "GUI/MAP/MapObject.h"

bool CMapEvent::OnEvent(CMapObject* first, CMapObject* second)
{
    return first ? first->BeEvent(second, GetType()) : false;
}
