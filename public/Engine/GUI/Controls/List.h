// A paged list of text items shown as a column of image buttons (an
// embedded menu) over a back image. The host sets the row height and the
// rows per page, adds items and shows a page with Refresh or ToLastPage;
// rows past the last item are empty buttons with item number -1.
#pragma once

#include <cstdint>
#include <vector>

#include "GUI/Frame/QPoint.h"
#include "GUI/Controls/BtMenu.h"

// One list entry.
struct QListItem
{
    char szText[106];
    char szImage[14];   // kept, not shown
    uint32_t dwData;    // the row button's m_dwData; -1 for a blanked item
};

class ENGINE_API QList : public QArea
{
public:
    QList();
    QList(RECT area, RECT rows, QPoint mark, char* rowImage, char* backImage, bool unfold);
    ~QList() override;

    void Show(SURFACE* dest) override;
    void Move(int x, int y) override;
    void SetState(unsigned long state, QAreaChain* chain) override;

    void Create(RECT area, RECT rows, QPoint mark, char* rowImage, char* backImage, bool unfold);
    bool Add(char* text, char* image, unsigned long data);
    // Empties the rows and frees every item.
    void DeleteAll();
    // Blanks the item; it stays in the list.
    void DeleteItem(unsigned long index);
    // markOnly: the clean back image with the mark stamped on it; else the
    // page from m_nTop built anew.
    void Refresh(bool markOnly, bool center);
    void ToLastPage();

    AreaCallback m_pfnRowClick;
    int32_t m_nRowHeight;
    int32_t m_nPageRows;
    int32_t m_nTop;
    QArea* m_pFixedAreas[9];
    QArea* m_pMovingAreas[2];
    std::vector<std::pair<int, QListItem*>> m_ItemList;
    SURFACE* m_pMarkImage;
    SURFACE* m_pBackImage;
    QBtMenu m_Menu;
    bool m_bCenter;
    bool m_bTrans;
    int32_t m_nFontSize;
    char m_szRowImage[12];
    RECT m_rcRows;
    SURFACE* m_pBackClean;
    QPoint m_ptMark;

private:
    void SetDefaults();
    // The fixed areas, the menu and the moving areas, in that order.
    template <class Visit>
    void ForEachAttached(Visit visit);
};
