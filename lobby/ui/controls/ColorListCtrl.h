// A report list that keeps a record beside every row and paints the rows
// through custom draw: each row in its own text colour (or the list's) on
// stripes of the owner's colours, pale blue and white unless set.
//
// The control holds only a pointer to each row's record: texts and images
// are given to it when it asks (LVN_GETDISPINFO), so filling thousands of
// rows costs one message a row, and reading a row costs none. Rows change
// only through this class's calls, which keep the records in the list's
// order.
#pragma once

#include <memory>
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

// What a row holds.
struct stListRow
{
    LPARAM data = 0;                  // the owner's item data
    std::vector<std::string> texts;   // by column; missing ones are empty
    std::vector<int> images;          // by column; missing ones are -1 (none)
    stRowColors colours;
};

class CColorListCtrl : public CListCtrl
{
public:
    static constexpr COLORREF kEvenStripe = 0xFFEFEF;
    static constexpr COLORREF kOddStripe = 0xFFFFFF;

    // The new row's index, or -1.
    int InsertItem(int row, const std::string& text, COLORREF textColour = kColourNotSet,
                   COLORREF backColour = kColourNotSet);
    int InsertRow(int row, stListRow content);
    // Replaces a row's data, texts, images and colours; its selection,
    // focus and check stay.
    BOOL SetRow(int row, stListRow content);
    BOOL DeleteItem(int row);
    BOOL DeleteAllItems();

    LPARAM GetItemData(int row) const;
    BOOL SetItemData(int row, LPARAM data);
    std::string GetItemText(int row, int column) const;
    BOOL SetItemText(int row, int column, const std::string& text);
    // The image, or -1 for a missing row; SetItemImage gives back the image
    // it set, or -1.
    int GetItemImage(int row, int column) const;
    int SetItemImage(int row, int column, int image);
    // The first row whose item data is `data`, or -1.
    int FindItemData(LPARAM data) const;

    BOOL SetRowColors(int row, COLORREF textColour, COLORREF backColour);
    BOOL GetRowColors(int row, COLORREF& textColour, COLORREF& backColour) const;
    int GetColumnCount() const;

    // The stripes behind the even and the odd rows.
    COLORREF m_clrEvenRow = kEvenStripe;
    COLORREF m_clrOddRow = kOddStripe;

protected:
    LRESULT OnReflectNotify(NMHDR* header) override;
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW* draw);
    // Puts row order[i] at place i (order holds every row once) by the
    // list's own sort, so selection, focus and check move with the rows.
    BOOL ReorderRows(const std::vector<int>& order);

private:
    struct stStoredRow : stListRow
    {
        int nPlace = 0;  // while reordering
    };

    stStoredRow* RowAt(int row) const;
    void RedrawRow(int row);
    void AnswerDisplayInfo(NMLVDISPINFOA* info, bool wide) const;

    std::vector<std::unique_ptr<stStoredRow>> m_rows;  // in the list's order
};
