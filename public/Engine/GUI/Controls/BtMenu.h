// A column or row of image buttons built from InItem records. With unfold
// on, a newly shown menu reveals its items one after another: each shows
// its over image for one delay, then its normal one.
#pragma once

#include <cstdint>

#include "GUI/Controls/AreaGroup.h"
#include "GUI/Controls/Button.h"

// One menu item, filled by the caller.
struct InItem
{
    char szCaption[106];
    char szTip[106];
    int32_t nID;         // the button's m_dwData
    char szImageID[12];
    AreaCallback pfnClick;  // null keeps the button's own
    RECT rcItem;
};

class ENGINE_API QBtMenu : public QAreaGroup<QButton>
{
public:
    QBtMenu();
    QBtMenu(int count, InItem* items);
    ~QBtMenu() override;

    // The unfold step; the items draw themselves in the chain.
    void Show(SURFACE* dest) override;
    void SetState(unsigned long state, QAreaChain* chain) override;

    // 1.
    int Create(int count, InItem* items);
    // The items replace the menu's; nothing for a null array.
    void SetContent(int count, InItem* items);
    void AddItem(InItem& item, bool center);
    void SetBtMouseStand(bool stand);
    // Null when the index is not below the count.
    QButton* GetItem(unsigned index);

    bool m_bUnfold;
    int32_t m_nFontSize;
    bool m_bTrans;
    bool m_bFlash;
    int32_t m_nUnfold;

private:
    void SetDefaults();
    QButton* BuildItem(InItem& item, bool center);
};
