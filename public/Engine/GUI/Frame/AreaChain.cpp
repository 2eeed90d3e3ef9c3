/*
 * Holds area pointers without owning them, and lets a removed area leave a null entry behind until
 * no drawing pass needs the positions. Delete empties entries at once but closes the gaps only
 * when the walk counter is zero; otherwise the outermost ShowAreas does it at its end. The area
 * count covers real entries only, so during a walk it can be smaller than the vector's size.
 */
#include "GUI/Frame/AreaChain.h"

#include <algorithm>

#include "GUI/Frame/Area.h"
#include "GUI/Frame/WidgetRecords.h"

namespace {

// The chain grows by this many entries at a time.
constexpr size_t kPoolStep = 100;

}  // namespace

QAreaChain::QAreaChain() : m_nCount(0), m_nWalks(0), m_bEmptied(false) {}

QAreaChain::~QAreaChain()
{
    DeleteAll();
}

int QAreaChain::Add(QArea* area)
{
    if (std::find(m_areas.begin(), m_areas.end(), area) != m_areas.end())
        return 0;
    if (m_areas.size() == m_areas.capacity())
        m_areas.reserve(m_areas.size() + kPoolStep);
    m_areas.push_back(area);
    ++m_nCount;
    return 1;
}

int QAreaChain::Delete(QArea* area)
{
    // Null would match the entries emptied during a walk, and each match would lower the count
    // again.
    if (!area)
        return 0;
    engine::ForgetArea(area);
    for (QArea*& entry : m_areas)
        if (entry == area)
        {
            entry = nullptr;
            --m_nCount;
            m_bEmptied = true;
        }
    if (m_nWalks == 0)
        CloseUp();
    return 0;
}

void QAreaChain::DeleteAll()
{
    while (m_nCount > 0)
    {
        // A count above zero means a non-null entry exists, so the search result can be
        // dereferenced.
        QArea* first = *std::find_if(m_areas.begin(), m_areas.end(), [](QArea* entry) { return entry != nullptr; });
        // Taking the area out first lowers the count, so the loop advances whatever the area's
        // SetState does.
        Delete(first);
        first->SetState(AREA_DELETE, nullptr);
    }
    if (m_nWalks == 0)
        CloseUp();
}

QArea* QAreaChain::Search(int x, int y)
{
    for (auto entry = m_areas.rbegin(); entry != m_areas.rend(); ++entry)
        if (*entry && (*entry)->m_dwState == AREA_SHOW && (*entry)->IsPointed(x, y))
            return *entry;
    return nullptr;
}

void QAreaChain::ShowAreas(SURFACE* dest)
{
    ++m_nWalks;
    // By index: areas added during the walk are drawn too, and the entries
    // stay where they are until the walk ends.
    for (size_t i = 0; i < m_areas.size(); ++i)
    {
        QArea* area = m_areas[i];
        if (area && area->m_dwState == AREA_SHOW)
            area->Show(dest);
    }
    if (--m_nWalks == 0)
        CloseUp();
}

void QAreaChain::CloseUp()
{
    if (m_bEmptied)
    {
        m_areas.erase(std::remove(m_areas.begin(), m_areas.end(), nullptr), m_areas.end());
        m_bEmptied = false;
    }
    // The swap releases the storage, which clear() would keep.
    if (m_nCount == 0)
        std::vector<QArea*>().swap(m_areas);
}
