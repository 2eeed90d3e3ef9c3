// What the map world needs of the map view: the cell size, the scroll
// position, leaving the view's object list, for persons the map's size and
// grid, the player's own person and the view following it, and for the
// map manager drawing, the object under the mouse and the view's mouse
// callbacks. The map view implements it and is all that objects and the
// manager hold; test stand-ins override it through the map view.
#pragma once

#include "Engine/EngineApi.h"
#include "Engine/Surface.h"

class CMapObject;
class CMapPlayer;
class QArea;

class ENGINE_API CMapScene
{
public:
    // Every live scene is known, so that an object going away leaves the
    // scene listing it and never reaches one that went before it.
    CMapScene();
    CMapScene(const CMapScene&);
    CMapScene& operator=(const CMapScene&) = default;
    virtual ~CMapScene();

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

    // Draws the map picture and the objects onto the render surface.
    virtual void Show(SURFACE* target) = 0;
    // The front-most shown object under the render-surface point, or null.
    virtual CMapObject* FindObject(int x, int y) = 0;
    // The map view as the widget it is: its mouse callbacks get it.
    virtual QArea& AsArea() = 0;
};
