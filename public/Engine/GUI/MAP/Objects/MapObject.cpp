/*
 * Gives map objects their position, drawing, hit test and owned events. A place is kept as two
 * cells, m_ptNow where the object stands and m_ptDraw where its picture begins, with m_rcArea
 * holding the picture's area in map pixels. MoveTo shifts all three together, while drawing and
 * hit tests go through GetRelativeArea, which subtracts the map's scroll position.
 */
#include "GUI/MAP/Objects/MapObject.h"

#include <algorithm>
#include <cstring>

#include "Engine/AlphaSurface.h"
#include "Engine/ViewManage.h"
#include "GUI/Controls/Dialog.h"
#include "GUI/MAP/Manager/MapManager.h"
#include "GUI/MAP/Objects/MapSprite.h"
#include "GUI/MAP/View/Map.h"

namespace {

constexpr uint8_t kClear = 32;  // the transparency byte of an invisible pixel

}  // namespace

// Callbacks start as DoNothing because the map manager calls them without a null check.
CMapObject::CMapObject()
    : m_pfnUser0(DoNothing),
      m_pfnMouseEnter(DoNothing),
      m_pfnMouseLeave(DoNothing),
      m_pfnUser2(DoNothing),
      m_pfnPress(DoNothing),
      m_pfnClick(DoNothing),
      m_pfnUser3(DoNothing),
      m_pfnUser1(DoNothing)
{
}

CMapObject::~CMapObject()
{
    delete m_pSprite;
    m_pSprite = nullptr;
    // Whichever map lists the object must not keep a pointer to it; the map
    // it was given may be another one, or gone.
    engine::MapObjectGoes(this);
    delete m_pBubble;
    m_pBubble = nullptr;
    FreeSounds();
    DelAllEvent();
}

int CMapObject::UnitSize() const
{
    // Without a map the unit is 0, so MoveTo puts the area at pixel 0, 0 and keeps its size.
    return m_pMap ? m_pMap->GetUnitSize() : 0;
}

bool CMapObject::Init(long id, const char* name, QMap* map, void*)
{
    m_dwId = static_cast<unsigned long>(id);
    m_pMap = map;
    SetName(name);
    return true;
}

void CMapObject::SetName(const char* name)
{
    // A null name, or one longer than kMaxName, leaves the former name in place.
    if (name && std::strlen(name) <= kMaxName)
        std::strcpy(m_szName, name);
}

bool CMapObject::LoadImageA(const char* id)
{
    if (!m_pSprite)
        m_pSprite = new CMapSprite;
    return m_pSprite->LoadImageA(id, 1, 0);
}

bool CMapObject::MoveTo(int column, int row)
{
    // Must run before m_ptNow is overwritten, as it needs the old cell. Standing at column 5 with
    // the picture at 3, a move to 8 puts the picture at 6, still two cells to the left.
    m_ptDraw.x += column - m_ptNow.x;
    m_ptDraw.y += row - m_ptNow.y;
    m_ptNow = {column, row};
    const int unit = UnitSize();
    // The size is taken before left and top change, since right and bottom are rebuilt from it.
    const int width = m_rcArea.right - m_rcArea.left;
    const int height = m_rcArea.bottom - m_rcArea.top;
    m_rcArea.left = m_ptDraw.x * unit;
    m_rcArea.top = m_ptDraw.y * unit;
    m_rcArea.right = m_rcArea.left + width;
    m_rcArea.bottom = m_rcArea.top + height;
    Move(m_rcArea.left, m_rcArea.top);
    return true;
}

void CMapObject::Move(int x, int y)
{
    if (m_pSprite)
        m_pSprite->Move(x, y);
    if (m_pBubble)
        m_pBubble->Move(x - m_nBubbleOffsetX, y - m_nBubbleOffsetY);
}

void CMapObject::Show(SURFACE* target, bool alpha)
{
    if (!m_pSprite)
        return;
    // Worked out at each draw because the map may have scrolled since the last; MoveTo left the
    // sprite at map pixels, not surface ones.
    const RECT area = GetRelativeArea();
    Move(area.left, area.top);
    m_pSprite->Show(target, alpha);
}

bool CMapObject::IsShownAt(int x, int y, RECT& area) const
{
    if (m_eState != MAP_OBJECT_SHOWN)
        return false;
    area = GetRelativeArea();
    // The edges themselves do not count: an area from 96 to 160 is hit from 97 to 159.
    return area.left < x && x < area.right && area.top < y && y < area.bottom;
}

bool CMapObject::IsPointed(int x, int y)
{
    RECT area;
    if (!IsShownAt(x, y, area))
        return false;
    // An object without a sprite is hit anywhere inside its area, but one whose sprite has no
    // current frame is not hit at all.
    if (!m_pSprite)
        return true;
    SURFACE* frame = m_pSprite->GetCurSurface();
    if (!frame)
        return false;
    const int px = x - area.left;
    const int py = y - area.top;
    switch (static_cast<int>(frame->GetStyle()))
    {
    case SURFACE_STYLE_ALPHA:
    case SURFACE_STYLE_PSD:
    case SURFACE_STYLE_DOUBLEALPHA:
        // 32 outside the picture as well: nothing to hit there.
        return static_cast<uint8_t>(static_cast<ALPHASURFACE*>(frame)->GetAlphaPixel(px, py)) != kClear;
    default:
        // Other styles have their empty pixels marked by the colour key instead of a transparency
        // byte.
        return frame->GetPixel(px, py) != COLOR_KEY;
    }
}

void CMapObject::SetState(enMapObjectState state)
{
    m_eState = state;
    if (!m_pBubble)
        return;
    // Any other state leaves the bubble as it was.
    if (state == MAP_OBJECT_SHOWN)
        m_pBubble->SetState(AREA_SHOW, nullptr);
    else if (state == MAP_OBJECT_HIDDEN || state == MAP_OBJECT_GONE)
        m_pBubble->SetState(AREA_HIDE, nullptr);
}

POINT CMapObject::GetDrawPointOffset() const
{
    return {m_ptDraw.x - m_ptNow.x, m_ptDraw.y - m_ptNow.y};
}

RECT CMapObject::GetRelativeArea() const
{
    const int left = m_pMap ? m_pMap->GetNowLeft() : 0;
    const int top = m_pMap ? m_pMap->GetNowTop() : 0;
    return {m_rcArea.left - left, m_rcArea.top - top, m_rcArea.right - left, m_rcArea.bottom - top};
}

POINT CMapObject::GetRelativeTruePoint() const
{
    const RECT area = GetRelativeArea();
    const POINT offset = GetDrawPointOffset();
    const int unit = UnitSize();
    // Takes the picture's offset back out to reach the standing cell: with a unit of 32, left 96
    // and an offset of -2 cells give 160.
    return {area.left - offset.x * unit, area.top - offset.y * unit};
}

bool CMapObject::AddEvent(CMapEvent* event)
{
    // A second entry of the same event would make DelAllEvent delete it twice. A refused event is
    // not stored again.
    if (std::find(m_EventList.begin(), m_EventList.end(), event) != m_EventList.end())
        return false;
    m_EventList.push_back(event);
    return true;
}

bool CMapObject::DelEvent(CMapEvent* event)
{
    auto found = std::find(m_EventList.begin(), m_EventList.end(), event);
    if (found == m_EventList.end())
        return false;
    m_EventList.erase(found);
    // The object owns its listed events, so the caller's pointer is dead after true; an event that
    // is not listed is left alone.
    delete event;
    return true;
}

void CMapObject::DelAllEvent()
{
    for (CMapEvent* event : m_EventList)
        delete event;
    m_EventList.clear();
}

bool CMapObject::IsHaveEvent(enMapEvent kind) const
{
    return std::any_of(m_EventList.begin(), m_EventList.end(),
                       [kind](const CMapEvent* event) { return event->GetType() == kind; });
}

CMapEvent* CMapObject::GetNextEvent()
{
    // Gives the event added last and leaves it in the list, so repeated calls return the same one.
    return m_EventList.empty() ? nullptr : m_EventList.back();
}

std::list<CMapEvent*> CMapObject::GetActiveEventList()
{
    // The list is a copy, unfiltered, but its pointers are still the object's and die with
    // DelEvent or DelAllEvent.
    return m_EventList;
}

bool CMapObject::BeEvent(CMapObject*, enMapEvent)
{
    // Accepts any event without acting on it, and CMapEvent::OnEvent returns this answer to its
    // caller.
    return true;
}

bool CMapObject::DoEvent(CMapObject*, enMapEvent)
{
    return true;
}
