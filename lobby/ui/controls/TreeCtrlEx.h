// A tree control that remembers a text colour per item and paints the
// coloured items itself, in the parent window's font, after the control's
// own painting. An item whose item data is 0 shows as an empty row.
#pragma once

#include <unordered_map>

#include "TreeCtrl.h"

struct stTreeItemStyle
{
    COLORREF clrText = 0xFFFFFFFF;  // 0xFFFFFFFF: the system window-text colour
};

class CTreeCtrlEx : public CTreeCtrl
{
public:
    static constexpr COLORREF kSystemTextColour = 0xFFFFFFFF;

    void SetItemColor(HTREEITEM item, COLORREF colour) { m_mapStyles[item].clrText = colour; }
    // Empties the colour map, then deletes every item. Deleting a single
    // item keeps its colour entry.
    BOOL DeleteAllItems();
    BOOL IsItemBold(HTREEITEM item) const { return (GetItemState(item, TVIS_BOLD) & TVIS_BOLD) != 0; }
    size_t ColouredItemCount() const { return m_mapStyles.size(); }

protected:
    void OnPaint() override;

private:
    void PaintColouredItems(HDC dc);
    void PaintItem(HDC dc, HTREEITEM item, const stTreeItemStyle& style);

    std::unordered_map<HTREEITEM, stTreeItemStyle> m_mapStyles;
};
