// Everything that stands on a map: a standing cell on the grid, a picture
// placed relative to it, a state, events, timers and the mouse callbacks
// the map manager calls. The map view owns the objects and draws them in
// the order of their true points.
#pragma once

#include <cstdint>
#include <list>

#include "Engine/EngineApi.h"
#include "Engine/Point.h"
#include "Engine/Surface.h"
#include "GUI/Frame/Area.h"
#include "GUI/MAP/Objects/MapEvent.h"
#include "GUI/MAP/Objects/MapTimer.h"

class CMapSprite;
class DxSoundBuffer;
class QDialog;
class QMap;

enum enMapObjectType : int32_t
{
    MAP_OBJECT_PLAIN = 0,
    MAP_OBJECT_PERSON = 1,
    MAP_OBJECT_GOODS = 2,
    MAP_OBJECT_OTHER_PERSON = 4,  // set by host classes
};

// Only shown objects are drawn and hit-tested; other values are stored.
enum enMapObjectState : int32_t
{
    MAP_OBJECT_HIDDEN = 0,
    MAP_OBJECT_SHOWN = 1,
    MAP_OBJECT_GONE = 2,
};

class ENGINE_API CMapObject : public CMapTimer
{
public:
    static constexpr int kMaxName = 32;

    CMapObject();
    // Leaves the map it stands on, then frees the sprite, bubble, sounds
    // and events.
    ~CMapObject() override;

    virtual void Show(SURFACE* target, bool alpha);
    // Places the picture (sprite) and the speech bubble at a render-surface
    // position.
    virtual void Move(int x, int y);
    // Keeps the id and map, and the name when it has at most 32 characters.
    virtual bool Init(long id, const char* name, QMap* map, void* info);
    // A one-frame packed picture.
    virtual bool LoadImageA(const char* id);
    virtual bool BeEvent(CMapObject* other, enMapEvent kind);
    virtual bool DoEvent(CMapObject* other, enMapEvent kind);
    // Shown, inside the relative area (edges excluded) and on a picture
    // pixel that is not transparent.
    virtual bool IsPointed(int x, int y);
    virtual CMapEvent* GetNextEvent();
    virtual std::list<CMapEvent*> GetActiveEventList();
    // Shown shows the bubble, hidden and gone hide it; other states are
    // only stored.
    virtual void SetState(enMapObjectState state);

    // Stands the object on the cell; the picture moves with it.
    bool MoveTo(int column, int row);

    // Replaces the sound buffers by count new ones on the engine's sound
    // device; false when they cannot be made (always in the native build,
    // which has no sound). The name is not used.
    bool LoadSound(const char* name, int count);

    void SetName(const char* name);
    void SetId(unsigned long id) { m_dwId = id; }
    void SetDrawPoint(const POINT& point) { m_ptDraw = point; }

    enMapObjectState GetState() const { return m_eState; }
    enMapObjectType GetType() const { return m_eType; }
    unsigned long GetId() const { return m_dwId; }
    const char* GetName() const { return m_szName; }
    const char* GetPicinfo() const { return m_szPicInfo; }
    const char* GetShadowinfo() const { return m_szShadowInfo; }
    RECT GetArea() const { return m_rcArea; }
    POINT GetNowPoint() const { return m_ptNow; }
    POINT GetDrawPoint() const { return m_ptDraw; }
    QMap* GetMap() const { return m_pMap; }
    CMapSprite* GetSprite() const { return m_pSprite; }
    // The speech bubble, or null: only persons have one.
    QDialog* GetBubble() const { return m_pBubble; }

    // Draw cell minus standing cell.
    POINT GetDrawPointOffset() const;
    // The area on the render surface: shifted by the map's scroll position.
    RECT GetRelativeArea() const;
    // The render-surface position of the standing cell's top-left corner.
    POINT GetRelativeTruePoint() const;

    // False when the event is already in the list.
    bool AddEvent(CMapEvent* event);
    // Destroys the event; false when it is not in the list.
    bool DelEvent(CMapEvent* event);
    void DelAllEvent();
    bool IsHaveEvent(enMapEvent kind) const;
    std::list<CMapEvent*>& GetEventList() { return m_EventList; }

    AreaCallback m_pfnUser0;
    AreaCallback m_pfnMouseEnter;
    AreaCallback m_pfnMouseLeave;
    AreaCallback m_pfnUser2;
    AreaCallback m_pfnPress;
    AreaCallback m_pfnClick;
    AreaCallback m_pfnUser3;
    AreaCallback m_pfnUser1;

protected:
    int UnitSize() const;
    void FreeSounds();
    // The first steps of every hit test: shown, and the point strictly
    // inside the relative area, which is given back.
    bool IsShownAt(int x, int y, RECT& area) const;

    QMap* m_pMap = nullptr;
    int32_t m_nBubbleOffsetX = 0;
    int32_t m_nBubbleOffsetY = 0;
    CMapSprite* m_pSprite = nullptr;  // owned
    char m_szPicInfo[32] = {};
    int32_t m_nPicNum = 0;
    int32_t m_nPicStyle = 0;
    char m_szShadowInfo[32] = {};
    std::list<CMapEvent*> m_EventList;  // owned
    POINT m_ptNow{10, 10};
    POINT m_ptDraw{0, 0};
    unsigned long m_dwId = 0;
    enMapObjectType m_eType = MAP_OBJECT_PLAIN;
    char m_szName[kMaxName + 1] = {};
    RECT m_rcArea{0, 0, 0, 0};
    enMapObjectState m_eState = MAP_OBJECT_SHOWN;
    DxSoundBuffer* m_pSoundBuffers = nullptr;  // owned, m_nSoundCount of them
    int32_t m_nSoundCount = 0;
    QDialog* m_pBubble = nullptr;  // owned
};
