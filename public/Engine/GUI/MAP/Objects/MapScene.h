// What a map object needs of the map view it stands on: the cell size, the
// scroll position, leaving the view's object list, and for persons the
// grid, the player's person and the view's following. The map view
// implements it; objects hold it as their map.
#pragma once

#include "Engine/EngineApi.h"

class CMapObject;
class CPathFinder;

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

    // The map picture's size in pixels and the grid of width / unit x
    // height / unit cells, row-major, 0 walkable. A scene without a grid
    // answers 0 and null.
    virtual int GetWidth() { return 0; }
    virtual int GetHeight() { return 0; }
    virtual char* GetMapInfo() { return nullptr; }
    // The person the player steers, or null.
    virtual CMapObject* GetMySelf() { return nullptr; }
    // Whether the view follows the player's person.
    virtual void EnableAutoScroll(bool) {}
    // Binds a person's path finder to the grid now and again whenever the
    // grid is replaced, until the person lets go of it.
    virtual void BindPathFinder(CPathFinder*) {}
    virtual void ReleasePathFinder(CPathFinder*) {}
};
