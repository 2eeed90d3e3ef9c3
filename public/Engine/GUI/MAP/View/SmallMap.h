// The mini map: a reduced picture of a map in the top layer, a coloured dot
// for each object registered with it and a white frame around the part of
// the map that the view shows, drawn translucent. A click centres the map
// view on the clicked spot.
#pragma once

#include <list>

#include "Engine/Pixel.h"
#include "GUI/Frame/Area.h"

class CMapObject;
class QMap;

struct stSmallMapDot
{
    CMapObject* pObject;  // not owned
    long lRadius;         // pixels
    PIXEL clrDot;
};

class ENGINE_API QSmallMap : public QArea
{
public:
    QSmallMap() = default;
    ~QSmallMap() override;

    void Show(SURFACE* target) override;
    // Shows the map's picture id in the rectangle; the map owns the mini map
    // from then on. False when the picture or canvas is missing or the frame
    // refused it.
    virtual bool Init(QMap* map, const char* pictureId, const RECT& rect);
    // False when the object is registered already.
    virtual bool AddDispObject(CMapObject* object, long radius, const PIXEL& colour);
    // False when the object is not registered; objects are never destroyed
    // here.
    virtual bool DelDispObject(CMapObject* object);
    virtual void DelAllObject();

    int GetWidth() const { return m_rcArea.right - m_rcArea.left; }
    int GetHeight() const { return m_rcArea.bottom - m_rcArea.top; }
    QMap* GetFatherMap() const { return m_pFatherMap; }
    const std::list<stSmallMapDot>& GetDispList() const { return m_DispList; }
    SURFACE* GetCanvas() const { return m_pCanvas; }

    // The click: centres the father map on the spot under the mouse.
    static void JumpTo(void* smallMap);

private:
    void DrawDots();
    void DrawViewFrame();

    QMap* m_pFatherMap = nullptr;
    std::list<stSmallMapDot> m_DispList;
    SURFACE* m_pPicture = nullptr;
    SURFACE* m_pCanvas = nullptr;
};
