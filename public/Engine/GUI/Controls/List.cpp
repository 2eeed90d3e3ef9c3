/*
 * Keeps the items in a vector and shows one page of them through the embedded menu. Add,
 * DeleteItem and changes to m_nTop touch only the data; the rows follow when Refresh rebuilds
 * them, so a caller changes the items first and refreshes afterwards. The attached areas and the
 * menu take part in each state change and move of the list. The back image is held twice, one copy
 * to draw and one to restore it from.
 */
#include "GUI/Controls/List.h"

#include <algorithm>
#include <cstring>

#include "Engine/ErrorBox.h"
#include "Engine/ViewManagerSlot.h"
#include "GUI/Frame/WidgetDrawing.h"

QList::QList()
{
    SetDefaults();
}

QList::QList(RECT area, RECT rows, QPoint mark, char* rowImage, char* backImage, bool unfold)
{
    SetDefaults();
    Create(area, rows, mark, rowImage, backImage, unfold);
}

void QList::SetDefaults()
{
    SetTag("Lst");
    m_pfnRowClick = nullptr;
    m_nRowHeight = 0;
    m_nPageRows = 0;
    m_nTop = 0;
    std::fill(std::begin(m_pFixedAreas), std::end(m_pFixedAreas), nullptr);
    std::fill(std::begin(m_pMovingAreas), std::end(m_pMovingAreas), nullptr);
    m_pMarkImage = m_pBackImage = m_pBackClean = nullptr;
    m_bCenter = true;
    m_bTrans = false;
    m_nFontSize = 16;
    m_szRowImage[0] = 0;
    m_rcRows = RECT{0, 0, 0, 0};
    m_ptMark = QPoint{0, 0};
}

QList::~QList()
{
    // Takes the list, the menu and the attached areas out of the chain while they all still exist;
    // the deletes below would otherwise leave the chain with dangling pointers.
    QList::SetState(AREA_DELETE, nullptr);
    // The list owns whatever the host put in the two arrays, so those areas must come from new and
    // must not be deleted elsewhere.
    for (QArea*& area : m_pFixedAreas)
    {
        delete area;
        area = nullptr;
    }
    for (QArea*& area : m_pMovingAreas)
    {
        delete area;
        area = nullptr;
    }
    engine::DestroySurface(m_pBackImage);
    engine::DestroySurface(m_pBackClean);
    engine::DestroySurface(m_pMarkImage);
    DeleteAll();
}

void QList::Create(RECT area, RECT rows, QPoint mark, char* rowImage, char* backImage, bool unfold)
{
    // ACreate resets the area's state, tip and callbacks to their defaults, so the host sets its
    // own after Create. m_pfnRowClick is not among them and survives.
    ACreate(area.left, area.top, area.right, area.bottom);
    m_rcRows = rows;
    m_Menu.Move(rows.left, rows.top);
    m_ptMark = mark;
    m_Menu.m_bUnfold = unfold;
    engine::CopyText(m_szRowImage, sizeof m_szRowImage, rowImage);
    if (!backImage || !backImage[0])
        return;
    if (CVIEWMANAGE* view = AfxGetViewManager())
    {
        // Loaded twice and unshared, so that a mark stamped on m_pBackImage leaves m_pBackClean
        // untouched.
        m_pBackImage = view->CreateSurface(backImage, SURFACE_STYLE_DIB, false, false);
        m_pBackClean = view->CreateSurface(backImage, SURFACE_STYLE_DIB, false, false);
    }
    if (!m_pBackImage || !m_pBackClean)
        ErrorBox("Create ListBackImage error!\n%s %ld", __FILE_NAME__, static_cast<long>(__LINE__));
}

bool QList::Add(char* text, char* image, unsigned long data)
{
    auto* item = new QListItem;
    engine::CopyText(item->szText, sizeof item->szText, text);
    engine::CopyText(item->szImage, sizeof item->szImage, image);
    item->dwData = static_cast<uint32_t>(data);
    m_ItemList.emplace_back(static_cast<int>(m_ItemList.size()), item);
    return true;
}

void QList::DeleteAll()
{
    char empty[] = "";
    // The row buttons stay in the menu, without text and with the number -1; only the items are
    // freed.
    for (int row = 0; row < m_nPageRows; ++row)
        if (QButton* button = m_Menu.GetItem(static_cast<unsigned>(row)))
        {
            button->ChangeImage(empty, empty, m_szRowImage);
            button->m_dwData = 0xFFFFFFFF;
        }
    for (auto& entry : m_ItemList)
        delete entry.second;
    m_ItemList.clear();
}

void QList::DeleteItem(unsigned long index)
{
    // The entry is blanked rather than erased, so the indexes of the items after it do not shift.
    // A row already on the page keeps its old text until the next Refresh.
    if (index >= m_ItemList.size())
        return;
    QListItem* item = m_ItemList[index].second;
    item->szText[0] = 0;
    item->szImage[0] = 0;
    item->dwData = 0xFFFFFFFF;
}

void QList::Refresh(bool markOnly, bool center)
{
    if (markOnly)
    {
        // The clean copy goes on first and wipes the previous mark; without it, old marks would
        // pile up when m_ptMark changes.
        if (m_pBackClean && m_pBackImage)
            m_pBackClean->Blit(m_pBackImage, 0, 0, 0, 0, m_pBackClean->GetWidth(), m_pBackClean->GetHeight());
        if (m_pMarkImage && m_pBackImage)
            m_pMarkImage->Blit(m_pBackImage, m_ptMark.x, m_ptMark.y);
        return;
    }
    m_bCenter = center;
    // Read before the menu is put into AREA_DELETE, and given back at the end so that a rebuilt
    // page is as visible as the old one.
    const uint32_t shown = m_Menu.m_dwState;
    m_Menu.SetState(AREA_DELETE, m_pAreaChain);
    m_Menu.DeleteAll();
    m_Menu.m_bTrans = m_bTrans;
    m_Menu.m_nFontSize = m_nFontSize;
    const int menuTop = m_Menu.m_rcArea.top;
    for (int row = 0; row < m_nPageRows; ++row)
    {
        InItem item{};
        // With m_nTop 10, four rows and 12 items, rows 0 and 1 take items 10 and 11, and rows 2
        // and 3 get -1. The test for a negative m_nTop is needed because the cast would wrap: with
        // -1, row 1 would come out as item 0.
        const size_t index = static_cast<size_t>(m_nTop) + row;
        if (m_nTop >= 0 && index < m_ItemList.size())
        {
            engine::CopyText(item.szCaption, sizeof item.szCaption, m_ItemList[index].second->szText);
            item.nID = static_cast<int32_t>(m_ItemList[index].second->dwData);
        }
        else
            item.nID = -1;
        engine::CopyText(item.szImageID, sizeof item.szImageID, m_szRowImage);
        item.pfnClick = m_pfnRowClick;
        item.rcItem = RECT{m_rcRows.left, menuTop + row * m_nRowHeight, m_rcRows.right,
                           menuTop + (row + 1) * m_nRowHeight};
        m_Menu.AddItem(item, center);
    }
    m_Menu.SetState(shown, m_pAreaChain);
}

void QList::ToLastPage()
{
    // The last page is always full if there are enough items: 23 items at 10 rows start at 13, not
    // at 20. With fewer items than rows it starts at 0.
    m_nTop = std::max(static_cast<int>(m_ItemList.size()) - m_nPageRows, 0);
    Refresh(false, m_bCenter);
}

void QList::Show(SURFACE* dest)
{
    if (m_pBackImage)
        m_pBackImage->Blit(dest, m_rcArea.left, m_rcArea.top);
}

void QList::Move(int x, int y)
{
    // The shift is taken before QArea::Move overwrites the corner it is measured from.
    const int dx = x - m_rcArea.left;
    const int dy = y - m_rcArea.top;
    QArea::Move(x, y);
    for (QArea* area : m_pMovingAreas)
        if (area)
            area->Move(area->m_rcArea.left + dx, area->m_rcArea.top + dy);
    m_Menu.Move(m_Menu.m_rcArea.left + dx, m_Menu.m_rcArea.top + dy);
}

template <class Visit>
void QList::ForEachAttached(Visit visit)
{
    for (QArea* area : m_pFixedAreas)
        if (area)
            visit(*area);
    visit(m_Menu);
    for (QArea* area : m_pMovingAreas)
        if (area)
            visit(*area);
}

void QList::SetState(unsigned long state, QAreaChain* chain)
{
    // Without a chain, given or remembered, nothing changes, and the attached areas are left alone
    // too.
    if (!ApplyChainState(state, chain))
        return;
    ForEachAttached([&](QArea& area) { area.SetState(state, m_pAreaChain); });
}
