// What the map world needs of the map view: the cell size, the scroll
// position, leaving the view's object list, and for persons the map's size
// and grid, the player's own person and the view following it. The map
// view implements it; objects hold it as their map.
#pragma once

#include "Engine/EngineApi.h"

class CMapObject;
class CMapPlayer;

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

    // The map picture's size in pixels.
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    // The grid: (height / unit) rows of (width / unit) cells, row-major,
    // 0 walkable; null before a map is loaded.
    virtual char* GetMapInfo() = 0;
    // The person the player steers, or null.
    virtual CMapPlayer* GetMySelf() = 0;
    // While on, the view keeps the player's person in its centre.
    virtual void EnableAutoScroll(bool enable) = 0;
};
