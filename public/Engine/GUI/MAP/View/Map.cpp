#include "GUI/MAP/View/Map.h"

#include <algorithm>
#include <cstring>

#include "Engine/ViewManagerSlot.h"
#include "GUI/Controls/Edit.h"
#include "GUI/Controls/Window.h"
#include "GUI/MAP/Manager/MapManager.h"
#include "GUI/MAP/Objects/MapGoods.h"
#include "GUI/MAP/Objects/MapObject.h"
#include "GUI/MAP/Persons/MapPlayer.h"
#include "GUI/MAP/View/SmallMap.h"

namespace {

bool Overlap(const RECT& a, const RECT& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

}  // namespace

QMap::QMap() : QArea(0, 0, 800, 600)
{
    CreateChatLine(true);
}

QMap::QMap(const RECT& rect) : QArea(rect.left, rect.top, rect.right, rect.bottom), m_nLeft(rect.left), m_nTop(rect.top)
{
    CreateChatLine(false);
}

QMap::~QMap()
{
    // No manager draws or routes the mouse to a map that goes.
    CMapManager::ForgetMap(this);
    m_grid.clear();
    delete m_pChatPanel;
    m_pChatPanel = nullptr;
    delete m_pChatEdit;
    m_pChatEdit = nullptr;
    if (CVIEWMANAGE* view = AfxGetViewManager())
        view->DeleteSurface(m_pPicture);
    m_pPicture = nullptr;
    delete m_pSmallMap;
    m_pSmallMap = nullptr;
    DelAllObject();
}

void QMap::SetName(const char* name)
{
    if (name && std::strlen(name) <= kMaxName)
        std::strcpy(m_szName, name);
}

bool QMap::AddObject(CMapObject* object)
{
    if (!object || std::find(m_ObjectList.begin(), m_ObjectList.end(), object) != m_ObjectList.end())
        return false;
    m_ObjectList.push_back(object);
    if (auto* person = dynamic_cast<CMapPlayer*>(object))
        person->BindMapGrid();
    return true;
}

bool QMap::DelObject(CMapObject* object)
{
    // The mini map may show a dot for an object that the list lacks; it
    // must not keep it either.
    if (m_pSmallMap)
        m_pSmallMap->DelDispObject(object);
    auto found = std::find(m_ObjectList.begin(), m_ObjectList.end(), object);
    if (found == m_ObjectList.end())
        return false;
    m_ObjectList.erase(found);
    // Neither the view nor the hover record may keep an object that left.
    if (object == m_pMySelf)
        m_pMySelf = nullptr;
    engine::MapObjectLeaves(object);
    return true;
}

void QMap::DelAllObject()
{
    std::list<CMapObject*> objects;
    objects.swap(m_ObjectList);
    m_pMySelf = nullptr;
    if (m_pSmallMap)
        m_pSmallMap->DelAllObject();
    for (CMapObject* object : objects)
        delete object;
}

CMapObject* QMap::FindObject(long id)
{
    for (CMapObject* object : m_ObjectList)
        if (object->GetId() == static_cast<unsigned long>(id))
            return object;
    return nullptr;
}

CMapObject* QMap::FindObject(int x, int y)
{
    for (auto it = m_ObjectList.rbegin(); it != m_ObjectList.rend(); ++it)
        if ((*it)->IsPointed(x, y))
            return *it;
    return nullptr;
}

void QMap::SortObjectList()
{
    // list::sort is stable: equal points keep their order.
    m_ObjectList.sort([](const CMapObject* a, const CMapObject* b) {
        const POINT pa = a->GetRelativeTruePoint();
        const POINT pb = b->GetRelativeTruePoint();
        return pa.y < pb.y || (pa.y == pb.y && pa.x < pb.x);
    });
}

bool QMap::IsHiddenGoods(const CMapObject* object) const
{
    if (object->GetType() != MAP_OBJECT_GOODS || !m_pMySelf)
        return false;
    return static_cast<const CMapGoods*>(object)->GetGoodsType() == 1 &&
           !Overlap(m_pMySelf->GetArea(), object->GetArea());
}

void QMap::Show(SURFACE* target)
{
    if (m_bAutoScroll)
        AutoScrollMap();
    // The view's right and bottom are handed over as width and height: the
    // same while the view starts at (0, 0).
    if (m_pPicture)
        m_pPicture->Blit(target, m_nLeft, m_nTop, m_rcArea.left, m_rcArea.top, m_rcArea.right, m_rcArea.bottom);
    SortObjectList();
    for (CMapObject* object : m_ObjectList)
        if (!IsHiddenGoods(object) && object->GetState() == MAP_OBJECT_SHOWN)
            object->Show(target, false);
    // The player's person once more on top, translucent where it is covered.
    if (m_pMySelf && m_pMySelf->GetState() == MAP_OBJECT_SHOWN)
        m_pMySelf->ReDraw(target, true);
}
