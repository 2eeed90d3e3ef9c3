/*
 * Finds the area under the mouse and draws the three chains. RefreshAll asks the chains from top
 * to bottom until one settles the question, and a change between the shared now and previous
 * records triggers the leave and enter callbacks. Refreshing restarts the tip clock, which ShowAll
 * compares with the current time to set the mouse's tip flag after drawing.
 */
#include "GUI/Frame/ChainManager.h"

#include "Engine/EngineSingletons.h"
#include "GUI/Frame/Area.h"
#include "GUI/Frame/AreaChain.h"
#include "GUI/Frame/WidgetPlatform.h"
#include "GUI/Frame/WidgetRecords.h"
#include "Input/Mouse.h"

namespace {

// A tip is due once the mouse has rested longer than this.
constexpr uint32_t kTipDelay = 400;

}  // namespace

CChainManager* AfxGetChainManager()
{
    static CChainManager manager;
    return &manager;
}

QArea* AfxGetNowArea()
{
    return engine::Records().nowArea;
}

QArea* AfxGetPreArea()
{
    return engine::Records().preArea;
}

CChainManager::CChainManager() : m_dwTipClock(engine::WidgetTime())
{
    for (QAreaChain*& chain : m_pChains)
        chain = new QAreaChain;
}

CChainManager::~CChainManager()
{
    for (QAreaChain* chain : m_pChains)
        delete chain;
}

QAreaChain* CChainManager::GetChain(enChainLayer layer) const
{
    return layer >= CHAIN_LAYER_BOTTOM && layer <= CHAIN_LAYER_TOP ? m_pChains[layer] : nullptr;
}

bool CChainManager::Add(QArea* area, enChainLayer layer)
{
    QAreaChain* chain = GetChain(layer);
    if (!chain)
        return false;
    // The manager leaves the chain's list alone: joining it is the work of the area's own
    // SetState, which widgets can override.
    area->SetState(AREA_SHOW, chain);
    return true;
}

bool CChainManager::Delete(QArea* area, enChainLayer layer)
{
    if (QAreaChain* chain = GetChain(layer))
        area->SetState(AREA_DELETE, chain);
    return true;
}

void CChainManager::DeleteAll()
{
    for (QAreaChain* chain : m_pChains)
        chain->DeleteAll();
}

void CChainManager::ShowAll(SURFACE* dest)
{
    for (QAreaChain* chain : m_pChains)
        chain->ShowAreas(dest);
    if (QMouse* mouse = AfxGetMouse())
        mouse->SetTip(NeedTip());
}

bool CChainManager::NeedTip()
{
    // The unsigned difference survives the clock's wrap: a start 100 ms before the wrap and a
    // reading of 350 after it give 450, so the tip is due.
    return engine::WidgetTime() - m_dwTipClock > kTipDelay;
}

void CChainManager::RefreshAll()
{
    // The first true ends the search. A missing mouse or one off screen also answers true, so the
    // records then stay as they were and no leave callback runs.
    if (!RefreshChain(m_pChains[CHAIN_LAYER_TOP]) && !RefreshChain(m_pChains[CHAIN_LAYER_MIDDLE]) &&
        !RefreshChain(m_pChains[CHAIN_LAYER_BOTTOM]))
    {
        engine::WidgetRecords& records = engine::Records();
        if (QArea* left = records.preArea)
            left->m_pfnMouseLeave(left);
        records.nowArea = nullptr;
        records.preArea = nullptr;
    }
    m_dwTipClock = engine::WidgetTime();
}

bool CChainManager::RefreshChain(QAreaChain* chain)
{
    QMouse* mouse = AfxGetMouse();
    // Without a mouse nothing can be under it: as off screen.
    if (!mouse)
        return true;
    const int x = mouse->m_nX;
    const int y = mouse->m_nY;
    if (x < 0 || x > AfxGetScreenWidth() || y < 0 || y > AfxGetScreenHeight())
        return true;
    QArea* found = chain->Search(x, y);
    if (!found)
        return false;
    engine::WidgetRecords& records = engine::Records();
    // Recorded before the callbacks run, so that an area leaving its chain inside one of them is
    // cleared from the record and the check below notices.
    records.nowArea = found;
    if (found == records.preArea)
        return true;
    m_dwTipClock = engine::WidgetTime();
    if (QArea* left = records.preArea)
        left->m_pfnMouseLeave(left);
    // A callback may destroy the found area: then nothing is under the
    // mouse any more.
    if (records.nowArea == found)
        found->m_pfnMouseEnter(found);
    // Copied from the record and not from the found pointer: if a callback removed the area this
    // stores null, and the next refresh does not call leave on a destroyed area.
    records.preArea = records.nowArea;
    return true;
}
