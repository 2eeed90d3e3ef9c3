// What a map object needs of the map view it stands on: the cell size, the
// scroll position and leaving the view's object list. The map view
// implements it; objects hold it as their map.
#pragma once

#include "Engine/EngineApi.h"

class CMapObject;

class ENGINE_API CMapScene
{
public:
    virtual ~CMapScene() = default;

    // Pixels per cell.
    virtual int GetUnitSize() = 0;
    // The scroll position: the map pixel at the view's top-left corner.
    virtual int GetNowLeft() = 0;
    virtual int GetNowTop() = 0;
    // Takes the object out of the view's list without destroying it; false
    // when it is not there.
    virtual bool DelObject(CMapObject* object) = 0;
};
