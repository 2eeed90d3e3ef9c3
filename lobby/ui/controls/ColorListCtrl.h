// A report list that keeps a record beside every row and paints the rows
// through custom draw: each row in its own text colour (or the list's) on
// stripes of the owner's colours, pale blue and white unless set.
//
// The rows live here, in the list's order; the control is given texts and
// images when it asks (LVN_GETDISPINFO), and reading a row costs no message.
// A list made with LVS_OWNERDATA is virtual: the control keeps only the
// number of rows (and their selection and focus, which follow the rows here
// when rows move), so thousands of rows cost one message. Other lists keep
// one item per row, whose texts and images the control asks for likewise.
// Rows change only through this class's calls.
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
    // The texts are made from the item data by the list's text maker when
    // first needed (texts is then ignored), and so are the images when the
    // row comes without any: a list of thousands makes only the rows it
    // shows.
    bool bTextsLater = false;
};

// Makes the texts (and images) of rows added with bTextsLater. The maker
// outlives the list's rows and answers from the item data as it stands when
// asked.
class IRowTextMaker
{
public:
    virtual std::vector<std::string> MakeRowTexts(LPARAM data) const = 0;
    // The images of a row that came without any; none by default.
    virtual std::vector<int> MakeRowImages(LPARAM) const { return {}; }
    // One cell, for readers of a single column (a sort reads one of every row).
    virtual std::string MakeCellText(LPARAM data, int column) const = 0;
    // A cell whose text is always a decimal number, as that number, so a
    // sort need not make and read its text; false for other cells.
    virtual bool MakeCellNumber(LPARAM, int, double&) const { return false; }

protected:
    ~IRowTextMaker() = default;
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
    // Adds rows at the end; the first one's index, or -1 when none was
    // added.
    int AppendRows(std::vector<stListRow> rows);
    // The same for `count` rows, row i made by make(i) as it goes in:
    // thousands need no list of them all in between.
    template <class Make>
    int AppendRows(size_t count, Make make)
    {
        if (count == 0 || !m_hWnd)
            return -1;
        const int first = static_cast<int>(m_rows.size());
        if (!m_bVirtual) {
            for (size_t i = 0; i < count; ++i) {
                if (InsertRow(static_cast<int>(m_rows.size()), make(i)) < 0)
                    break;
            }
            return static_cast<int>(m_rows.size()) > first ? first : -1;
        }
        m_rows.reserve(m_rows.size() + count);
        for (size_t i = 0; i < count; ++i)
            Store(m_rows.emplace_back(), make(i));
        SyncVirtualCount();
        return first;
    }
    // Room for this many rows, made before adding them one by one.
    void ReserveRows(int count);
    // Replaces a row's data, texts, images and colours; its selection,
    // focus and check stay.
    BOOL SetRow(int row, stListRow content);
    BOOL DeleteItem(int row);
    BOOL DeleteAllItems();

    LPARAM GetItemData(int row) const;
    BOOL SetItemData(int row, LPARAM data);
    // Set before rows with bTextsLater are added; without a maker their
    // texts are empty.
    void SetRowTextMaker(const IRowTextMaker* maker) { m_pTextMaker = maker; }
    // A row whose texts are still to be made gives the maker's cell and
    // keeps waiting.
    std::string GetItemText(int row, int column) const;
    // The cell as the maker's number while the row's texts wait; false when
    // its text is to be read instead.
    bool GetItemNumber(int row, int column, double& number) const;
    BOOL SetItemText(int row, int column, const std::string& text);
    // The image, or -1 for a missing row; SetItemImage gives back the image
    // it set, or -1.
    int GetItemImage(int row, int column) const;
    int SetItemImage(int row, int column, int image);
    // The first row whose item data is `data`, or -1.
    int FindItemData(LPARAM data) const;
    // As the list's own, with the check box state image kept here for
    // virtual lists.
    UINT GetItemState(int row, UINT mask) const;
    BOOL SetItemState(int row, UINT state, UINT mask);

    BOOL SetRowColors(int row, COLORREF textColour, COLORREF backColour);
    BOOL GetRowColors(int row, COLORREF& textColour, COLORREF& backColour) const;
    int GetColumnCount() const;

    // The stripes behind the even and the odd rows.
    COLORREF m_clrEvenRow = kEvenStripe;
    COLORREF m_clrOddRow = kOddStripe;

protected:
    void PreSubclassWindow() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnReflectNotify(NMHDR* header) override;
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW* draw);
    // Puts row order[i] at place i (order holds every row once) by the
    // list's own sort, so selection, focus and check move with the rows.
    BOOL ReorderRows(const std::vector<int>& order);
    // Every row's back colour becomes unset.
    void ClearBackColours();

private:
    // A row's texts and images, apart from the row: a row whose texts wait
    // has none yet, so thousands of them stay a few words each.
    struct stRowCells
    {
        std::vector<std::string> texts;
        std::vector<int> images;
    };

    // Four words, kept in the list's array: thousands of rows whose texts
    // wait cost little memory and no allocation each.
    struct stStoredRow
    {
        stStoredRow() : nStateImage(0), bTextsLater(false), bImagesLater(false), bSelected(false), bFocused(false) {}

        LPARAM data = 0;
        stRowColors colours;
        std::unique_ptr<stRowCells> pCells;  // none: no texts and no images
        int nPlace = 0;               // while reordering
        UINT nStateImage : 4;         // virtual lists: the check box's image, 0 for the first
        UINT bTextsLater : 1;         // texts (and with bImagesLater images) from the text maker
        UINT bImagesLater : 1;
        UINT bSelected : 1;           // virtual lists: while rows move
        UINT bFocused : 1;
    };

    stStoredRow* RowAt(int row) const;
    // Puts the content's data, texts, images and colours into the row.
    static void Store(stStoredRow& row, stListRow content);
    static stRowCells& CellsOf(stStoredRow& row);
    // The row's texts, made first when they wait.
    const std::vector<std::string>& TextsOf(stStoredRow& row) const;
    // The row's images, made first when they wait (without its texts).
    const std::vector<int>& ImagesOf(stStoredRow& row) const;
    void RedrawRow(int row);
    bool HasCheckBoxes() const;
    void AnswerDisplayInfo(NMLVDISPINFOA* info, bool wide) const;
    LRESULT FindRowByText(const NMLVFINDITEMA& find, bool wide) const;
    void ToggleCheck(int row);
    // Virtual lists: the control's count follows the records.
    void SyncVirtualCount();
    // The whole list to be painted again; while its painting is off, once
    // it comes back on (a request to the system each time otherwise).
    void InvalidateRows();
    // Virtual lists keep selection and focus by place: taken into the rows
    // before they move, given back at their new places after (a walk over
    // the rows only when some row had one).
    void TakeStates();
    void GiveBackStates();

    // In the list's order; rows make their texts when first read, in const
    // calls too.
    mutable std::vector<stStoredRow> m_rows;
    bool m_bVirtual = false;
    bool m_bStatesTaken = false;
    bool m_bRedrawOff = false;         // WM_SETREDRAW FALSE
    bool m_bInvalidateWhenOn = false;  // rows changed while it was off
    const IRowTextMaker* m_pTextMaker = nullptr;
};
