// The one host of the map world: a full-screen area in the frame's bottom
// layer that owns the current map and the world tables of the game
// database, draws the map, and turns the mouse callbacks of its area into
// callbacks of the map object under the mouse, or into a walk of the
// player's person to the cell clicked.
#pragma once

#include "Engine/EngineApi.h"
#include "Engine/Point.h"
#include "GUI/Frame/Area.h"

class CEventDataBase;
class CGoodsDataBase;
class CMapDataBase;
class CMapObject;
class CPersonDataBase;
class QMap;

class ENGINE_API CMapManager : public QArea
{
public:
    static constexpr int kMaxDatabaseName = 127;

    CMapManager(const POINT& leftTop, const POINT& rightBottom);
    ~CMapManager() override;

    // The current map, when there is one.
    void Show(SURFACE* target) override;

    // Opens the game database and its world tables; once initialised,
    // later calls keep the first database and return true.
    bool Init(const char* databaseName);
    // Leaves the frame, destroys the tables and the current map, closes the
    // database and empties the equipment pool. Init may follow again.
    void Release();
    // Draws and routes the mouse to the map from now on; the map before is
    // its owner's to destroy.
    bool CreateNewMap(QMap* map);
    // The object under the render-surface point on the current map.
    CMapObject* FindObject(int x, int y);

    bool IsRunning() const { return m_pCurMap != nullptr; }
    QMap* GetCurMap() const { return m_pCurMap; }
    CMapDataBase* GetMapDbb() const { return m_pMapDbb; }
    CPersonDataBase* GetPersonDbb() const { return m_pPersonDbb; }
    CEventDataBase* GetEventDbb() const { return m_pEventDbb; }
    const char* GetDatabaseName() const { return m_szDatabaseName; }

    // Called by the host when the mouse moves over the map: the hover
    // handler, which runs the enter and leave callbacks of map objects.
    AreaCallback m_pfnMouseMove;

private:
    // The map view reads the goods of its map from the goods table; a map
    // that goes away stops being the current map.
    friend class QMap;
    static void ForgetMap(const QMap* map);

    QMap* m_pCurMap = nullptr;                // owned once handed over
    CGoodsDataBase* m_pGoodsDbb = nullptr;    // owned
    CMapDataBase* m_pMapDbb = nullptr;        // owned
    CEventDataBase* m_pEventDbb = nullptr;    // owned
    CPersonDataBase* m_pPersonDbb = nullptr;  // owned
    char m_szDatabaseName[kMaxDatabaseName + 1] = {};
};

extern "C" {
// The map manager, made on first use over the screen size as it stands
// then; it lives until the program ends.
ENGINE_API CMapManager* AfxGetMapManager();
// The map object whose enter callback the hover handler ran last, until
// its leave callback runs; null at first.
ENGINE_API extern CMapObject* HoverObject;
}

namespace engine {
// An object leaves its map or goes away: the hover record forgets it. The
// map view calls it when it takes an object out of its list.
ENGINE_API void MapObjectLeaves(const CMapObject* object);
// An object goes away: every live scene takes it out of its list, and the
// hover record forgets it.
ENGINE_API void MapObjectGoes(CMapObject* object);
}  // namespace engine
