// A report list that keeps a colour record beside every row and paints the
// rows through custom draw: each row in its own text colour (or the
// list's) on stripes of the owner's colours, pale blue and white unless set.
#pragma once

#include <string>
#include <vector>

#include "ListCtrl.h"

// 0xFF000000 marks a colour that is not set.
constexpr COLORREF kColourNotSet = 0xFF000000;

struct stRowColors
{
    COLORREF clrText = kColourNotSet;
    COLORREF clrBack = kColourNotSet;  // kept and returned; the drawing uses the stripes
};

class CColorListCtrl : public CListCtrl
{
public:
    static constexpr COLORREF kEvenStripe = 0xFFEFEF;
    static constexpr COLORREF kOddStripe = 0xFFFFFF;

    // The new row's index, or -1 (then no colour record is added).
    int InsertItem(int row, const std::string& text, COLORREF textColour = kColourNotSet,
                   COLORREF backColour = kColourNotSet);
    BOOL DeleteItem(int row);
    BOOL DeleteAllItems();
    BOOL SetRowColors(int row, COLORREF textColour, COLORREF backColour);
    BOOL GetRowColors(int row, COLORREF& textColour, COLORREF& backColour) const;
    int GetColumnCount() const;

    // The stripes behind the even and the odd rows.
    COLORREF m_clrEvenRow = kEvenStripe;
    COLORREF m_clrOddRow = kOddStripe;

protected:
    LRESULT OnReflectNotify(NMHDR* header) override;
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW* draw);

    std::vector<stRowColors> m_arrRowColors;
};
