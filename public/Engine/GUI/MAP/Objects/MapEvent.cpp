/*
 * Passes an event on to its first object and returns BeEvent's answer.
 */
#include "GUI/MAP/Objects/MapEvent.h"

#include "GUI/MAP/Objects/MapObject.h"

bool CMapEvent::OnEvent(CMapObject* first, CMapObject* second)
{
    return first ? first->BeEvent(second, GetType()) : false;
}
