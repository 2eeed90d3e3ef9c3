/*
 * Draws each item as a black-framed swatch of the colour in its item data and turns a click into a
 * posted message. The parent opens the colour choice on that message, and GetCurrentColour reads
 * the current item's colour back.
 */
#include "ui/controls/SkinComboBox.h"

#include "ui/skin/DrawHelpers.h"

void CSkinComboBox::PreSubclassWindow()
{
    // The template gives the owner-draw style; a combo box cannot take it
    // later.
    LOGFONTA description = {};
    // The parent's font is copied, so the combo owns the one it uses.
    HFONT parentFont = reinterpret_cast<HFONT>(::SendMessageA(::GetParent(m_hWnd), WM_GETFONT, 0, 0));
    if (parentFont && ::GetObjectA(parentFont, sizeof description, &description)) {
        m_font.CreateFontIndirect(&description);
        SetFont(m_font, TRUE);
    }
    SetItemHeight(0, MeasureItem(0));
}

COLORREF CSkinComboBox::GetCurrentColour() const
{
    const int current = GetCurSel();
    if (current < 0)
        return static_cast<COLORREF>(-1);
    // The mask keeps a stored colour from ever equalling the -1 for no selection.
    return static_cast<COLORREF>(GetItemData(current)) & 0xFFFFFF;
}

BOOL CSkinComboBox::OnReflectDrawItem(DRAWITEMSTRUCT* item)
{
    DrawItem(item);
    return TRUE;
}

void CSkinComboBox::DrawItem(DRAWITEMSTRUCT* item)
{
    if (static_cast<int>(item->itemID) == -1)
        return;
    RECT rect = item->rcItem;
    // The closed box's own field is never highlighted.
    const bool highlighted = (item->itemState & ODS_SELECTED) && !(item->itemState & ODS_COMBOBOXEDIT);
    ::FillRect(item->hDC, &rect, ::GetSysColorBrush(highlighted ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    ::InflateRect(&rect, -2, -1);
    // In a 60 by 10 item the black area is 56 by 8 and the colour 54 by 6.
    FillSolidRect(item->hDC, rect, 0);
    ::InflateRect(&rect, -1, -1);
    FillSolidRect(item->hDC, rect, static_cast<COLORREF>(item->itemData) & 0xFFFFFF);
}

LRESULT CSkinComboBox::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_LBUTTONDBLCLK)
        return 0;
    return CFlatComboBox::OnMessage(msg, wParam, lParam);
}

void CSkinComboBox::OnLButtonUpHook(UINT, POINT)
{
    ::PostMessageA(GetParent(), WM_COLOUR_COMBO_CLICKED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}
