#include "GUI/MAP/Manager/MapManager.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Engine/EngineSingletons.h"
#include "GUI/Frame/ChainManager.h"
#include "GUI/MAP/Equipment/EquipPool.h"
#include "GUI/MAP/Objects/MapObject.h"
#include "GUI/MAP/Objects/MapScene.h"
#include "GUI/MAP/Persons/MapPlayer.h"
#include "GUI/MAP/View/Map.h"
#include "Input/Mouse.h"
#include "Pack/DataBase.h"
#include "Pack/WorldTables.h"

CMapObject* HoverObject = nullptr;

namespace {

// Every live manager, so that a map going away leaves the one drawing it.
std::vector<CMapManager*>& Managers()
{
    static std::vector<CMapManager*> managers;
    return managers;
}

// Every live scene, so that an object going away leaves the one listing it.
std::vector<CMapScene*>& Scenes()
{
    static std::vector<CMapScene*> scenes;
    return scenes;
}

template <typename T>
void Destroy(T*& owned)
{
    delete owned;
    owned = nullptr;
}

// What every handler starts from: the mouse on the render surface and the
// object under it.
struct MouseTarget
{
    CMapManager* manager;
    int x;
    int y;
    CMapObject* object;
};

bool ReadMouse(void* area, MouseTarget& target)
{
    QMouse* mouse = AfxGetMouse();
    if (!mouse)
        return false;
    target.manager = static_cast<CMapManager*>(static_cast<QArea*>(area));
    target.x = mouse->m_nX;
    target.y = mouse->m_nY;
    target.object = target.manager->FindObject(target.x, target.y);
    return true;
}

// The current map's own callback, with the map as its argument.
void CallMap(CMapManager* manager, AreaCallback QArea::*callback)
{
    if (QMap* map = manager->GetCurMap())
    {
        QArea& area = map->AsArea();
        (area.*callback)(&area);
    }
}

// The click on an object is the object's; on free ground it sends the
// player's person to the cell under the mouse.
void OnClick(void* area)
{
    MouseTarget target;
    if (!ReadMouse(area, target))
        return;
    if (target.object)
    {
        target.object->m_pfnClick(target.object);
        return;
    }
    QMap* map = target.manager->GetCurMap();
    CMapPlayer* me = map ? map->GetMySelf() : nullptr;
    const int unit = map ? map->GetUnitSize() : 0;
    if (!me || unit <= 0)
        return;
    me->WalkTo((target.x + map->GetNowLeft()) / unit, (target.y + map->GetNowTop()) / unit, false);
    CallMap(target.manager, &QArea::m_pfnClick);
}

// The object's callback when there is an object, else the map's.
template <AreaCallback CMapObject::*ObjectCallback, AreaCallback QArea::*MapCallback>
void Forward(void* area)
{
    MouseTarget target;
    if (!ReadMouse(area, target))
        return;
    if (target.object)
        (target.object->*ObjectCallback)(target.object);
    else
        CallMap(target.manager, MapCallback);
}

// Only persons take a press; on other objects it is the map's.
void OnPress(void* area)
{
    MouseTarget target;
    if (!ReadMouse(area, target))
        return;
    const bool person = target.object && (target.object->GetType() == MAP_OBJECT_PERSON ||
                                          target.object->GetType() == MAP_OBJECT_OTHER_PERSON);
    if (person)
        target.object->m_pfnPress(target.object);
    else
        CallMap(target.manager, &QArea::m_pfnPress);
}

// Entering a new object runs its enter callback before the leave callback
// of the one left; goods are never hovered.
void OnMouseMove(void* area)
{
    MouseTarget target;
    if (!ReadMouse(area, target))
        return;
    CMapObject* object = target.object;
    if (object && object->GetType() != MAP_OBJECT_GOODS)
    {
        if (object == HoverObject)
            return;
        object->m_pfnMouseEnter(object);
        if (HoverObject)
            HoverObject->m_pfnMouseLeave(HoverObject);
        HoverObject = object;
        return;
    }
    if (CMapObject* left = HoverObject)
    {
        left->m_pfnMouseLeave(left);
        HoverObject = nullptr;
    }
}

}  // namespace

void engine::MapObjectLeaves(const CMapObject* object)
{
    if (object && HoverObject == object)
        HoverObject = nullptr;
}

void engine::MapObjectGoes(CMapObject* object)
{
    // A scene going away has emptied its list before it leaves this one.
    for (CMapScene* scene : Scenes())
        scene->DelObject(object);
    MapObjectLeaves(object);
}

CMapScene::CMapScene()
{
    Scenes().push_back(this);
}

CMapScene::CMapScene(const CMapScene&) : CMapScene() {}

CMapScene::~CMapScene()
{
    auto& scenes = Scenes();
    scenes.erase(std::remove(scenes.begin(), scenes.end(), this), scenes.end());
}

CMapManager::CMapManager(const POINT& leftTop, const POINT& rightBottom)
    : QArea(leftTop.x, leftTop.y, rightBottom.x, rightBottom.y)
{
    m_pfnClick = OnClick;
    m_pfnUser1 = Forward<&CMapObject::m_pfnUser1, &QArea::m_pfnUser1>;
    m_pfnUser2 = Forward<&CMapObject::m_pfnUser2, &QArea::m_pfnUser2>;
    m_pfnPress = OnPress;
    m_pfnUser3 = Forward<&CMapObject::m_pfnUser3, &QArea::m_pfnUser3>;
    m_pfnMouseMove = OnMouseMove;
    Managers().push_back(this);
}

CMapManager::~CMapManager()
{
    Release();
    auto& managers = Managers();
    managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
}

bool CMapManager::Init(const char* databaseName)
{
    if (m_szDatabaseName[0])
        return true;
    if (!AfxInitDataBase(databaseName))
        return false;
    if (!m_pMapDbb)
        m_pMapDbb = new (std::nothrow) CMapDataBase(databaseName);
    if (!m_pGoodsDbb)
        m_pGoodsDbb = new (std::nothrow) CGoodsDataBase(databaseName);
    if (!m_pEventDbb)
        m_pEventDbb = new (std::nothrow) CEventDataBase(databaseName);
    if (!m_pPersonDbb)
        m_pPersonDbb = new (std::nothrow) CPersonDataBase(databaseName);
    std::strncpy(m_szDatabaseName, databaseName, kMaxDatabaseName);
    m_szDatabaseName[kMaxDatabaseName] = 0;
    return true;
}

void CMapManager::Release()
{
    SetState(AREA_DELETE, nullptr);
    Destroy(m_pMapDbb);
    Destroy(m_pGoodsDbb);
    Destroy(m_pEventDbb);
    Destroy(m_pPersonDbb);
    // Forgotten before it goes, so that its going finds nothing to clear.
    QMap* map = m_pCurMap;
    m_pCurMap = nullptr;
    delete map;
    HoverObject = nullptr;
    if (m_szDatabaseName[0])
    {
        AfxReleaseDataBase(m_szDatabaseName);
        m_szDatabaseName[0] = 0;
    }
    CEquipPool::ReleaseAll();
}

void CMapManager::ForgetMap(const QMap* map)
{
    for (CMapManager* manager : Managers())
        if (manager->m_pCurMap == map)
            manager->m_pCurMap = nullptr;
}

bool CMapManager::CreateNewMap(QMap* map)
{
    m_pCurMap = map;
    AfxGetChainManager()->Add(this, CHAIN_LAYER_BOTTOM);
    SetState(AREA_SHOW, nullptr);
    return true;
}

void CMapManager::Show(SURFACE* target)
{
    if (m_pCurMap)
        m_pCurMap->Show(target);
}

CMapObject* CMapManager::FindObject(int x, int y)
{
    return m_pCurMap ? m_pCurMap->FindObject(x, y) : nullptr;
}

CMapManager* AfxGetMapManager()
{
    // What the manager's end still uses is made first, so that it is
    // destroyed after the manager at program exit.
    AfxGetChainManager();
    CEquipPool::GetPool();
    AfxGetDataBase("");
    Scenes();
    static CMapManager manager(POINT{0, 0}, POINT{AfxGetScreenWidth(), AfxGetScreenHeight()});
    return &manager;
}
