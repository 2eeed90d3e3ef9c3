// One scene of the map world: the map picture scrolled under the view, the
// grid of walkable and blocked cells from the scene's map file, every
// object of the scene drawn in depth order, the view following the
// player's person, and a chat line whose text goes into that person's
// speech bubble. The map manager draws the current map and routes the
// mouse to it.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "Engine/EngineApi.h"
#include "Engine/Point.h"
#include "GUI/Frame/Area.h"
#include "GUI/MAP/Objects/MapScene.h"
#include "GUI/MAP/Objects/MapTimer.h"

class CMapObject;
class CMapPlayer;
class QEdit;
class QSmallMap;
class QWindow;
struct stGoodsInfo;

class ENGINE_API QMap : public QArea, public CMapTimer, public CMapScene
{
public:
    static constexpr int kMaxName = 32;

    // The full screen of 800 x 600, scrolled to (0, 0).
    QMap();
    // The rectangle, scrolled to its top-left corner.
    explicit QMap(const RECT& rect);
    // Frees the grid, the chat line, the picture and the mini map, then
    // destroys every object.
    ~QMap() override;

    void Show(SURFACE* target) override;
    // The map's record from the map manager's map table by name, its grid from
    // "data\NAME.map" and its picture; false when the record or the file
    // is missing or the picture id is not ten characters long.
    virtual bool LoadMap(const char* name);
    // Goods of every goods row of this map.
    virtual void LoadGoods();

    long GetAllGoodsNum();
    bool GetAllGoodsInfo(stGoodsInfo* goods);

    // The grid becomes a copy of the data: as many cells as it has, cells
    // the data lacks are walkable. The persons' path finders follow it.
    void SetMapInfo(char* data, int size);
    char* GetMapInfo() override;

    // False when the object is already on the map; the map owns it after.
    // A person's path finder walks this map's grid from now on.
    bool AddObject(CMapObject* object);
    // Takes the object off the map (its mini map, also when the list lacks
    // it, and the manager's hover record) without destroying it; false
    // when it is not there.
    bool DelObject(CMapObject* object) override;
    void DelAllObject();
    // The first object in list order with the id.
    CMapObject* FindObject(long id);
    // The front-most object hit at the render-surface point.
    CMapObject* FindObject(int x, int y) override;
    const std::list<CMapObject*>& GetObjectList() const { return m_ObjectList; }

    // Keeps the player's person in the middle of the view until a map edge.
    void AutoScrollMap();
    // Centres the view on the map pixel as far as the map allows, and stops
    // following the player.
    void MoveScreen(long x, long y);
    void EnableAutoScroll(bool enable) override { m_bAutoScroll = enable; }
    bool IsAutoScroll() const { return m_bAutoScroll; }

    // Also the map manager's rectangle while this is its current map.
    void SetScreenRect(const RECT& rect);
    RECT GetScreenRect() const { return m_rcArea; }
    int GetScreenWidth() const { return m_rcArea.right - m_rcArea.left; }
    int GetScreenHeight() const { return m_rcArea.bottom - m_rcArea.top; }
    bool IsMapCenter() const { return m_bCenter; }

    void SetId(int32_t id) { m_nId = id; }
    int32_t GetId() const { return m_nId; }
    // Names of more than 32 characters are ignored.
    void SetName(const char* name);
    const char* GetName() const { return m_szName; }
    const char* GetPicinfo() const { return m_szPicInfo; }
    int GetWidth() override { return m_nMapWidth; }
    int GetHeight() override { return m_nMapHeight; }
    int GetUnitSize() override { return m_nUnitSize; }
    int GetNowLeft() override { return m_nLeft; }
    int GetNowTop() override { return m_nTop; }
    // The player's person; it must be on the map's list as well.
    void SetMySelf(CMapPlayer* person) { m_pMySelf = person; }
    CMapPlayer* GetMySelf() override { return m_pMySelf; }
    // The map owns its mini map.
    void SetSmallMap(QSmallMap* smallMap) { m_pSmallMap = smallMap; }
    QSmallMap* GetSmallMap() const { return m_pSmallMap; }
    SURFACE* GetPicture() const { return m_pPicture; }
    QEdit* GetChatEdit() const { return m_pChatEdit; }
    QArea& AsArea() override { return *this; }

    // The chat line's Enter: its text into the bubble of the current map's
    // player person, then the line is emptied.
    static void MapEditOnEnter(void* edit);
    // The last text entered in a chat line.
    static const char* GetChatText();

protected:
    // Smaller true-point y first, then smaller x; equal points keep their
    // order.
    void SortObjectList();

private:
    void CreateChatLine(bool fullScreen);
    // Every person on the map walks the grid as it is now.
    void RebindPathFinders();
    // Goods of type 1 show only while they overlap the player's person.
    bool IsHiddenGoods(const CMapObject* object) const;

    int32_t m_nId = 0;
    char m_szName[kMaxName + 1] = {};
    int32_t m_nMapWidth = 0;  // the picture's pixels
    int32_t m_nMapHeight = 0;
    int32_t m_nUnitSize = 0;
    int32_t m_nCellCount = 0;
    char m_szPicInfo[32] = {};
    std::vector<uint8_t> m_grid;
    SURFACE* m_pPicture = nullptr;
    std::list<CMapObject*> m_ObjectList;  // owned
    CMapPlayer* m_pMySelf = nullptr;
    QSmallMap* m_pSmallMap = nullptr;
    int32_t m_nLeft = 0;
    int32_t m_nTop = 0;
    bool m_bCenter = false;
    bool m_bAutoScroll = true;
    QWindow* m_pChatPanel = nullptr;
    QEdit* m_pChatEdit = nullptr;
};
