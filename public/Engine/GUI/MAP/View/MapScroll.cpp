// How the view follows the player's person, is moved by hand, and is
// placed on the screen.
#include "GUI/MAP/Manager/MapManager.h"
#include "GUI/MAP/Persons/MapPlayer.h"
#include "GUI/MAP/View/Map.h"

void QMap::AutoScrollMap()
{
    if (!m_pMySelf)
        return;
    const POINT standing = m_pMySelf->GetRelativeTruePoint();
    // The point is relative to the current scroll, hence the addition: in an 800-pixel view a
    // person at x 500 shifts m_nLeft by 100.
    m_nLeft += standing.x - (m_rcArea.right - m_rcArea.left) / 2;
    m_nTop += standing.y - (m_rcArea.bottom - m_rcArea.top) / 2;
    const int lastLeft = m_rcArea.left + m_nMapWidth - m_rcArea.right;
    const int lastTop = m_rcArea.top + m_nMapHeight - m_rcArea.bottom;
    if (m_nLeft < 1)
        m_nLeft = 0;
    // Applied last, this limit wins: a 600-pixel map in an 800-pixel view gives lastLeft -200, and
    // m_nLeft ends there.
    if (m_nLeft >= lastLeft)
        m_nLeft = lastLeft;
    if (m_nTop < 1)
        m_nTop = 0;
    if (m_nTop >= lastTop)
        m_nTop = lastTop;
}

void QMap::MoveScreen(long x, long y)
{
    m_nLeft = static_cast<int32_t>(x - (m_rcArea.right - m_rcArea.left) / 2);
    m_nTop = static_cast<int32_t>(y - (m_rcArea.bottom - m_rcArea.top) / 2);
    if (m_nLeft < 0)
        m_nLeft = 0;
    if (m_nTop < 0)
        m_nTop = 0;
    const int lastLeft = m_nMapWidth - m_rcArea.right + m_rcArea.left;
    const int lastTop = m_nMapHeight - m_rcArea.bottom + m_rcArea.top;
    if (m_nLeft >= lastLeft)
        m_nLeft = lastLeft;
    if (m_nTop >= lastTop)
        m_nTop = lastTop;
    // Otherwise the next Show would scroll back to the player's person.
    m_bAutoScroll = false;
}

void QMap::SetScreenRect(const RECT& rect)
{
    // The scroll stays as it is until the next AutoScrollMap or MoveScreen fits it to the new
    // size.
    m_rcArea = rect;
    CMapManager* manager = AfxGetMapManager();
    if (manager->GetCurMap() == this)
        manager->m_rcArea = rect;
}
