/*
 * Keeps the check image on one window of the group, the one m_nActive indexes. AddItem gives the
 * image to the first item and links each window to the group, which is how a click finds its way
 * back to SetActiveCheck.
 */
#include "GUI/Controls/Check.h"

#include "GUI/Frame/OwnerLink.h"
#include "GUI/Frame/WidgetDrawing.h"

QCheck::QCheck(int itemWidth, int itemHeight, char* imageId)
    : m_nActive(0), m_szImageID{}, m_nItemWidth(itemWidth), m_nItemHeight(itemHeight)
{
    ACreate(-1, -1, -1, -1);
    engine::CopyText(m_szImageID, sizeof m_szImageID, imageId);
}

QCheck::~QCheck()
{
    QCheck::SetState(AREA_DELETE, nullptr);
    DeleteAll();
}

void QCheck::SetState(unsigned long state, QAreaChain* chain)
{
    SetGroupState(state, chain);
}

void QCheck::AddItem(int x, int y)
{
    auto* item = new QWindow(x, y, x + m_nItemWidth, y + m_nItemHeight, GetCount() == 0 ? m_szImageID : nullptr, 1);
    engine::LinkToOwner(*item, this);
    item->m_pfnClick = OnItemClick;
    Append(GetCount(), item);
}

void QCheck::SetActiveCheck(int index)
{
    QWindow* checked = At(static_cast<unsigned>(m_nActive));
    QWindow* chosen = At(static_cast<unsigned>(index));
    if (!checked || !chosen)
        return;
    // The old check is cleared before the new one is set. In the other order, choosing the item
    // already checked would leave it blank.
    checked->SetBackImage(nullptr, 1);
    chosen->SetBackImage(m_szImageID, 1);
    m_nActive = index;
}

void QCheck::OnItemClick(void* item)
{
    auto* window = static_cast<QWindow*>(item);
    auto* group = static_cast<QCheck*>(window->m_pParentArea);
    // The parent of a window with this callback must be a QCheck. A window that is not in the list
    // gives index -1, for which At returns null and nothing moves.
    group->SetActiveCheck(group->IndexOf(window));
}
