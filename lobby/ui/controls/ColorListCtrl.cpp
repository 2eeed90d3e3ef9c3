#include "ui/controls/ColorListCtrl.h"

#include <algorithm>

int CColorListCtrl::InsertItem(int row, const std::string& text, COLORREF textColour, COLORREF backColour)
{
    const int index = CListCtrl::InsertItem(row, text);
    if (index < 0)
        return -1;
    const size_t at = std::min(static_cast<size_t>(index), m_arrRowColors.size());
    m_arrRowColors.insert(m_arrRowColors.begin() + at, stRowColors{textColour, backColour});
    return index;
}

BOOL CColorListCtrl::DeleteItem(int row)
{
    if (!CListCtrl::DeleteItem(row))
        return FALSE;
    if (row >= 0 && static_cast<size_t>(row) < m_arrRowColors.size())
        m_arrRowColors.erase(m_arrRowColors.begin() + row);
    return TRUE;
}

BOOL CColorListCtrl::DeleteAllItems()
{
    if (!CListCtrl::DeleteAllItems())
        return FALSE;
    m_arrRowColors.clear();
    return TRUE;
}

BOOL CColorListCtrl::SetRowColors(int row, COLORREF textColour, COLORREF backColour)
{
    if (row < 0 || row >= GetItemCount() || static_cast<size_t>(row) >= m_arrRowColors.size())
        return FALSE;
    m_arrRowColors[row] = {textColour, backColour};
    return TRUE;
}

BOOL CColorListCtrl::GetRowColors(int row, COLORREF& textColour, COLORREF& backColour) const
{
    if (row < 0 || row >= GetItemCount() || static_cast<size_t>(row) >= m_arrRowColors.size())
        return FALSE;
    textColour = m_arrRowColors[row].clrText;
    backColour = m_arrRowColors[row].clrBack;
    return TRUE;
}

int CColorListCtrl::GetColumnCount() const
{
    HWND header = GetHeaderCtrl();
    return header ? static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

LRESULT CColorListCtrl::OnReflectNotify(NMHDR* header)
{
    if (header->code == NM_CUSTOMDRAW)
        return OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(header));
    return 0;
}

LRESULT CColorListCtrl::OnCustomDraw(NMLVCUSTOMDRAW* draw)
{
    const DWORD stage = draw->nmcd.dwDrawStage;
    if (stage == CDDS_ITEMPREPAINT || stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
        const size_t row = draw->nmcd.dwItemSpec;
        COLORREF text = row < m_arrRowColors.size() ? m_arrRowColors[row].clrText : kColourNotSet;
        draw->clrText = text == kColourNotSet ? GetTextColor() : text;
        draw->clrTextBk = row % 2 == 0 ? m_clrEvenRow : m_clrOddRow;
    }
    return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYSUBITEMDRAW;
}
