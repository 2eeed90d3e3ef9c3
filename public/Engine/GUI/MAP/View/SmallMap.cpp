/*
 * Composes the mini map on a private canvas and then blends that canvas onto the target in one
 * translucent blit. Init ties the mini map and its map to each other, makes both surfaces and
 * joins the top layer; until both surfaces exist, Show draws nothing. Show rules out a map without
 * size before DrawDots and DrawViewFrame divide by that size. A click runs the same scaling
 * backwards, from mini-map pixels to map pixels.
 */
#include "GUI/MAP/View/SmallMap.h"

#include <algorithm>
#include <cstdint>

#include "Engine/ViewManagerSlot.h"
#include "GUI/Frame/ChainManager.h"
#include "GUI/MAP/Objects/MapObject.h"
#include "GUI/MAP/View/Map.h"
#include "Input/Mouse.h"

namespace {

// Map pixels to mini-map pixels and back: multiplication first.
int Scale(long value, long to, long from)
{
    // The 64-bit product can't overflow, and dividing last keeps precision: 30 * 160 / 800 gives
    // 6, while 160 / 800 first would give 0. The caller must rule out a zero divisor.
    return static_cast<int>(static_cast<int64_t>(value) * to / from);
}

}  // namespace

QSmallMap::~QSmallMap()
{
    // Surfaces are given back to the view manager; if it is gone already, the pointers are merely
    // dropped.
    if (CVIEWMANAGE* view = AfxGetViewManager())
    {
        view->DeleteSurface(m_pCanvas);
        view->DeleteSurface(m_pPicture);
    }
    m_pCanvas = m_pPicture = nullptr;
    DelAllObject();
    // Destroyed by someone else than its map, it must not stay the map's.
    if (m_pFatherMap && m_pFatherMap->GetSmallMap() == this)
        m_pFatherMap->SetSmallMap(nullptr);
}

bool QSmallMap::Init(QMap* map, const char* pictureId, const RECT& rect)
{
    m_pFatherMap = map;
    ACreate(rect.left, rect.top, rect.right, rect.bottom);
    m_pfnClick = JumpTo;
    CVIEWMANAGE* view = AfxGetViewManager();
    if (view)
    {
        // A repeated Init gives back the earlier surfaces first, since the pointers are
        // overwritten below.
        view->DeleteSurface(m_pCanvas);
        view->DeleteSurface(m_pPicture);
    }
    m_pCanvas = m_pPicture = nullptr;
    const int width = GetWidth();
    const int height = GetHeight();
    if (view)
    {
        m_pCanvas = view->CreateSurface(width, height, SURFACE_STYLE_DIB);
        m_pPicture = pictureId ? view->CreateSurface(pictureId, SURFACE_STYLE_DIB, true, false) : nullptr;
    }
    if (m_pCanvas)
        m_pCanvas->SetClipper(RECT{0, 0, width, height});
    // The map and the chain manager get the mini map even when a surface is missing, so a false
    // result doesn't undo the registration.
    if (map)
        map->SetSmallMap(this);
    const bool added = AfxGetChainManager()->Add(this, CHAIN_LAYER_TOP);
    return added && m_pCanvas && m_pPicture;
}

bool QSmallMap::AddDispObject(CMapObject* object, long radius, const PIXEL& colour)
{
    auto same = [object](const stSmallMapDot& dot) { return dot.pObject == object; };
    if (std::any_of(m_DispList.begin(), m_DispList.end(), same))
        return false;
    // DrawDots dereferences this pointer on every frame, so an object must be taken off the list
    // before it is destroyed. Adding it twice keeps the first radius and colour.
    m_DispList.push_back({object, radius, colour});
    return true;
}

bool QSmallMap::DelDispObject(CMapObject* object)
{
    auto found = std::find_if(m_DispList.begin(), m_DispList.end(),
                              [object](const stSmallMapDot& dot) { return dot.pObject == object; });
    if (found == m_DispList.end())
        return false;
    m_DispList.erase(found);
    return true;
}

void QSmallMap::DelAllObject()
{
    m_DispList.clear();
}

void QSmallMap::Show(SURFACE* target)
{
    // Nothing to scale while the map has no size.
    if (!m_pCanvas || !m_pPicture || !m_pFatherMap || m_pFatherMap->GetWidth() <= 0 ||
        m_pFatherMap->GetHeight() <= 0)
        return;
    DRAW_FX fill{};
    fill.nEffect = FX_FILL;
    fill.clrFill = PIXEL(COLOR_KEY);
    // Wiping the canvas first keeps the previous frame's dots and white frame from lingering where
    // the picture doesn't cover them.
    m_pCanvas->Blit(m_pCanvas, 0, 0, fill);
    m_pPicture->Blit(m_pCanvas, 0, 0);
    DrawDots();
    DrawViewFrame();
    DRAW_FX translucent{};
    translucent.nEffect = FX_TRANS;
    translucent.nAlpha = 20;
    m_pCanvas->Blit(target, m_rcArea.left, m_rcArea.top, translucent);
}

void QSmallMap::DrawDots()
{
    const int unit = m_pFatherMap->GetUnitSize();
    const int mapWidth = m_pFatherMap->GetWidth();
    const int mapHeight = m_pFatherMap->GetHeight();
    for (const stSmallMapDot& dot : m_DispList)
    {
        const POINT cell = dot.pObject->GetNowPoint();
        // Cell times unit gives map pixels, which are then scaled: cell 10 of 20 pixels on an 800
        // pixel map lands at 40 in a 160 pixel mini map.
        const int cx = static_cast<int>(int64_t{GetWidth()} * cell.x * unit / mapWidth);
        const int cy = static_cast<int>(int64_t{GetHeight()} * cell.y * unit / mapHeight);
        const long r = dot.lRadius;
        // The ranges stop short of cx + r and cy + r, so radius 0 draws nothing.
        for (long x = cx - r; x < cx + r; ++x)
            for (long y = cy - r; y < cy + r; ++y)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                    m_pCanvas->SetPixel(static_cast<int>(x), static_cast<int>(y), dot.clrDot);
    }
}

void QSmallMap::DrawViewFrame()
{
    const int mapWidth = m_pFatherMap->GetWidth();
    const int mapHeight = m_pFatherMap->GetHeight();
    const RECT view = m_pFatherMap->GetScreenRect();
    // Less 3 here and plus 1 below inset the frame by a pixel: a view scaled to 80 pixels at the
    // left edge gets its sides at columns 1 and 78 of 0 to 79. A view scaled to 3 pixels or fewer
    // draws no lines.
    const int fw = Scale(view.right - view.left, GetWidth(), mapWidth) - 3;
    const int fh = Scale(view.bottom - view.top, GetHeight(), mapHeight) - 3;
    const int x0 = Scale(m_pFatherMap->GetNowLeft(), GetWidth(), mapWidth) + 1;
    const int y0 = Scale(m_pFatherMap->GetNowTop(), GetHeight(), mapHeight) + 1;
    const PIXEL white(255, 255, 255);
    for (int x = x0; x < x0 + fw; ++x)
    {
        m_pCanvas->SetPixel(x, y0, white);
        m_pCanvas->SetPixel(x, y0 + fh, white);
    }
    for (int y = y0; y < y0 + fh; ++y)
    {
        m_pCanvas->SetPixel(x0, y, white);
        m_pCanvas->SetPixel(x0 + fw, y, white);
    }
}

void QSmallMap::JumpTo(void* area)
{
    auto* smallMap = static_cast<QSmallMap*>(area);
    QMouse* mouse = AfxGetMouse();
    QMap* map = smallMap->m_pFatherMap;
    const int width = smallMap->GetWidth();
    const int height = smallMap->GetHeight();
    if (!mouse || !map || width <= 0 || height <= 0)
        return;
    // Here the mini map's size is the divisor, hence the check above: 40 pixels into a 160 pixel
    // mini map of an 800 pixel map gives 200.
    map->MoveScreen(Scale(mouse->m_nX - smallMap->m_rcArea.left, map->GetWidth(), width),
                    Scale(mouse->m_nY - smallMap->m_rcArea.top, map->GetHeight(), height));
}
