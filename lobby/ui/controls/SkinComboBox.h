// The colour-swatch combo of the chat font dialog: each item's data is its
// colour, drawn as a swatch; it never drops down but asks its parent to
// open the colour pop-up.
#pragma once

#include "ui/controls/FlatComboBox.h"
#include "GdiObject.h"

// Posted to the parent when the colour combo is clicked; wParam its window.
constexpr UINT WM_COLOUR_COMBO_CLICKED = WM_APP + 999;

class CSkinComboBox : public CFlatComboBox
{
public:
    // Items other than the empty one (-1) are 10 pixels high.
    static int MeasureItem(int index) { return index == -1 ? 0 : 10; }
    // The colour of the current item (low 24 bits), -1 without one.
    COLORREF GetCurrentColour() const;

protected:
    void PreSubclassWindow() override;
    virtual void DrawItem(DRAWITEMSTRUCT* item);
    BOOL OnReflectDrawItem(DRAWITEMSTRUCT* item) override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDownHook(UINT, POINT) override {}
    void OnLButtonUpHook(UINT flags, POINT point) override;

private:
    CFont m_font;
};
