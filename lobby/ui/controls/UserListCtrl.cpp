/*
 * Builds the columns from text, sorts the rows and keeps two child bars in step with the list's
 * own scrolling. A header click reaches SortItems, which reads one key per row, sorts those keys
 * and only then has the list move its rows. Scrolling, keys, resizing, width changes and painting
 * lead to SyncScrollBars, which copies the scroll state to the bars and places them again only
 * when the layout changes or the caller forces it. m_nBarLayout remembers which bars are shown.
 * SetHeaderOwnerDraw does nothing until SubclassHeader has attached the header.
 */
#include "ui/controls/UserListCtrl.h"

#include <sstream>

#include "net/wire/CurrentUser.h"
#include "ui/core/ListSortKeys.h"

namespace {

// Width of the vertical bar and height of the horizontal one, in pixels.
constexpr int kBarSize = 16;
constexpr int kMinColumnWidth = 20;

// Splits at the separator and drops empty pieces.
std::vector<std::string> SplitNonEmpty(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::string piece;
    std::istringstream in(text);
    while (std::getline(in, piece, separator)) {
        if (!piece.empty())
            pieces.push_back(piece);
    }
    return pieces;
}

// A row of numbers carried through the sort with its key: the comparisons
// read the items side by side instead of looking each row's key up.
struct stNumberRow
{
    stNumberKey key;
    int nRow = 0;
};

// A decimal integer after leading blanks, 0 without digits.
int ReadLeadingInt(const std::string& text)
{
    return std::atoi(text.c_str());
}

}  // namespace

// Creates both bars hidden and without size; SyncScrollBars gives them their place when they are
// first needed.
void CUserListCtrl::PreSubclassWindow()
{
    CColorListCtrl::PreSubclassWindow();
    // Keeps the list's painting from running over the bars and the header, which are its child
    // windows.
    ModifyStyle(0, WS_CLIPCHILDREN);
    const RECT empty = {};
    m_vertBar.Create(WS_CHILD | 1, empty, m_hWnd, 101);
    m_horzBar.Create(WS_CHILD, empty, m_hWnd, 102);
}

// Example: "Name,120,1;Id" makes a centred column 120 wide and a left-aligned one 100 wide. The
// result is FALSE when no column could be made, and the old columns are gone by then.
BOOL CUserListCtrl::SetColumns(const std::string& text)
{
    if (GetItemCount() > 0)
        DeleteAllItems();
    // The remaining columns move down after each deletion, so index 0 is always the next one,
    // until the call fails on an empty list.
    while (DeleteColumn(0)) {
    }
    int made = 0;
    for (const std::string& piece : SplitNonEmpty(text, ';')) {
        // Fields count by their place after empty ones are dropped, so an alignment needs a
        // written width before it.
        const std::vector<std::string> fields = SplitNonEmpty(piece, ',');
        if (fields.empty())
            continue;
        // A width without digits reads as 0, which FixColumnWidths later raises to
        // kMinColumnWidth.
        const int width = fields.size() > 1 ? ReadLeadingInt(fields[1]) : 100;
        int format = LVCFMT_LEFT;
        if (fields.size() > 2) {
            const int alignment = ReadLeadingInt(fields[2]);
            format = alignment == 1 ? LVCFMT_CENTER : (alignment == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT);
        }
        if (InsertColumn(GetColumnCount(), fields[0], format, width) >= 0)
            ++made;
    }
    return made > 0;
}

void CUserListCtrl::SubclassHeader()
{
    HWND header = GetHeaderCtrl();
    if (!header || !m_header.SubclassWindow(header))
        return;
    m_header.ModifyStyle(HDS_BUTTONS, 0);
    // The font is a member because a window uses the font handle it is given without owning it; it
    // has to outlive its use by the header.
    if (!m_headerFont.GetSafeHandle())
        m_headerFont.CreatePointFont(160, "MS Serif");
    m_header.SetFont(m_headerFont, TRUE);
    SetHeaderOwnerDraw();
}

void CUserListCtrl::SetHeaderOwnerDraw()
{
    if (!m_header.m_hWnd)
        return;
    m_header.ModifyStyle(HDS_BUTTONS, 0);
    const int count = m_header.GetItemCount();
    // Reads each format before writing it back, so that the flag is added and the alignment kept.
    // Only the columns present at the call are reached.
    for (int i = 0; i < count; ++i) {
        HDITEMA item = {};
        item.mask = HDI_FORMAT;
        m_header.GetItem(i, item);
        item.fmt |= HDF_OWNERDRAW;
        m_header.SetItem(i, item);
    }
    // Painted with the list's next paint: a list being filled paints once.
    ::RedrawWindow(m_header, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

// Changes the set alone. A column that was squeezed to 0 comes back at kMinColumnWidth when the
// header is next drawn, not at its former width.
void CUserListCtrl::ShowColumn(int column)
{
    if (column == -1)
        m_setHiddenColumns.clear();
    else
        m_setHiddenColumns.erase(column);
}

BOOL CUserListCtrl::HasColumnHeader(int) const
{
    return (GetStyle() & LVS_NOCOLUMNHEADER) == 0;
}

// Gives exactly one flag of each pair. State image 2 is the ticked box of a list view; a selected,
// unticked, focused row gives 2 + 0x10 + 0x20 = 0x32.
UINT CUserListCtrl::GetItemStates(int row) const
{
    const UINT state = GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK);
    UINT flags = (state & LVIS_SELECTED) ? 2 : 4;
    flags |= (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2) ? 8 : 0x10;
    flags |= (state & LVIS_FOCUSED) ? 0x20 : 0x40;
    return flags;
}

// A pair with neither flag set is left as it is; with both set, the later one wins. A failed
// change does not stop the others but makes the result FALSE.
BOOL CUserListCtrl::SetItemStates(int row, UINT flags)
{
    if (flags == 0)
        return FALSE;
    BOOL ok = TRUE;
    if (flags & 2)
        ok &= SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    if (flags & 4)
        ok &= SetItemState(row, 0, LVIS_SELECTED);
    if (flags & 8)
        ok &= SetItemState(row, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
    if (flags & 0x10)
        ok &= SetItemState(row, INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK);
    if (flags & 0x20)
        ok &= SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    if (flags & 0x40)
        ok &= SetItemState(row, 0, LVIS_FOCUSED);
    return ok;
}

// Records the column and direction before the row count is checked, so a list with fewer than two
// rows remembers them too. When the sorted column is m_nCompareFor, the cells of m_nCompareColumn
// are compared in its place.
void CUserListCtrl::SortItems(int column, BOOL ascending)
{
    const int columns = GetColumnCount();
    if (column < 0 || column >= columns || !HasColumnHeader())
        return;
    m_nSortColumn = column;
    m_bSortAscending = ascending;
    const int count = GetItemCount();
    if (count < 2)
        return;

    // Each row's lead and compared cell, read once and kept together: the
    // comparisons read them many times. Cells the text maker gives as
    // numbers need no text.
    const int compared = (m_nCompareFor != -1 && m_nCompareFor == m_nSortColumn) ? m_nCompareColumn : m_nSortColumn;
    std::vector<stNumberRow> keys(count);
    bool allNumbers = true;
    for (int row = 0; row < count; ++row) {
        stRowRank rank;
        uint32_t userId = 0;
        int32_t identity = 0;
        // A row that is no user keeps the default rank. Without a reader all leads are therefore
        // equal and the cells alone decide.
        if (m_pfnReadRowUser && m_pfnReadRowUser(GetItemData(row), userId, identity)) {
            rank.bHasUser = true;
            rank.bOwnUser = userId == static_cast<uint32_t>(g_CurrentUser.nUserId);
            rank.nIdentity = identity;
        }
        keys[row].nRow = row;
        keys[row].key.nLead = RowLead(rank);
        allNumbers = GetItemNumber(row, compared, keys[row].key.dNumber) && allNumbers;
    }
    // order[place] is the present row that belongs at that place: {2, 0, 1} brings row 2 to the
    // top.
    std::vector<int> order(count);
    const bool up = ascending != FALSE;
    // A single cell without a number sends all rows to the other branch, where cells are compared
    // by what their texts read as.
    if (allNumbers) {
        const auto sorted = [&keys, &order](auto before) {
            QuickSortItems(keys, 0, static_cast<int>(keys.size()) - 1, before);
            for (size_t place = 0; place < keys.size(); ++place)
                order[place] = keys[place].nRow;
        };
        // The direction is given twice, in the sign test and in the flag. For a descending sort
        // the flag turns a leading row's result into 1, which the "> 0" test again puts first.
        if (up)
            sorted([](const stNumberRow& a, const stNumberRow& b) { return CompareNumberKeys(a.key, b.key, true) < 0; });
        else
            sorted([](const stNumberRow& a, const stNumberRow& b) { return CompareNumberKeys(a.key, b.key, false) > 0; });
    } else {
        for (int row = 0; row < count; ++row)
            order[row] = row;
        // Only order is sorted in this branch. keys and cells stay in row order, so the row
        // numbers a and b index them directly.
        const stNumberRow* key = keys.data();
        std::vector<stCellKey> cells(count);
        for (int row = 0; row < count; ++row) {
            double number = 0;
            if (GetItemNumber(row, compared, number)) {
                cells[row].bDecimal = true;
                cells[row].dDecimal = number;
            } else {
                cells[row] = MakeCellKey(GetItemText(row, compared));
            }
        }
        QuickSortRows(order, 0, count - 1, up, [&cells, key, up](int a, int b) {
            const int leads = CompareRowLeads(key[a].key.nLead, key[b].key.nLead, up);
            return leads != 0 ? leads : CompareCellKeys(cells[a], cells[b]);
        });
    }
    // The rows move in the list itself, so selection, focus and check go
    // with them; their back colours are cleared.
    if (!ReorderRows(order))
        return;
    ClearBackColours();
}

// The parent is told first and synchronously, so a change it makes to m_nCompareColumn or
// m_nCompareFor already counts in this sort.
void CUserListCtrl::OnHeaderColumnClick(int column)
{
    ::SendMessageA(GetParent(), WM_HEADER_COLUMN_CLICK, column, 0);
    // Only a second click on a column sorted ascending turns it descending; another column starts
    // ascending.
    const BOOL ascending = !(column == m_nSortColumn && m_bSortAscending);
    SortItems(column, ascending);
    m_header.m_nSortColumn = column;
    m_header.m_bSortAscending = m_bSortAscending;
    if (m_header.m_hWnd)
        m_header.Invalidate();
}

// Ranges and positions are refreshed on each call, but windows are moved, shown or hidden only
// past the layout test. force is for a changed client size, where the same layout needs new
// places.
void CUserListCtrl::SyncScrollBars(BOOL force)
{
    SCROLLINFO vert;
    SCROLLINFO horz;
    const bool needVert = CSkinScrollBar::OwnerNeedsBar(m_hWnd, SB_VERT, false, vert);
    const bool needHorz = CSkinScrollBar::OwnerNeedsBar(m_hWnd, SB_HORZ, true, horz);
    // One repaint per bar, after its range and position; none for a bar
    // that is hidden now: it is painted whole when it is shown below.
    const bool vertShown = m_nBarLayout == BARS_VERTICAL || m_nBarLayout == BARS_BOTH;
    const bool horzShown = m_nBarLayout == BARS_HORIZONTAL || m_nBarLayout == BARS_BOTH;
    if (needVert) {
        m_vertBar.SetRange(vert.nMin, vert.nMax, vert.nPage, FALSE);
        m_vertBar.SetPos(vert.nPos, vertShown);
    }
    if (needHorz) {
        m_horzBar.SetRange(horz.nMin, horz.nMax, horz.nPage, FALSE);
        m_horzBar.SetPos(horz.nPos, horzShown);
    }
    const enBarLayout layout = needVert ? (needHorz ? BARS_BOTH : BARS_VERTICAL) : (needHorz ? BARS_HORIZONTAL : BARS_NONE);
    if (!force && layout == m_nBarLayout)
        return;
    m_nBarLayout = layout;

    HWND header = GetHeaderCtrl();
    RECT headerRect = {};
    if (header)
        ::GetClientRect(header, &headerRect);
    const int h = headerRect.bottom - headerRect.top;
    // OnNcCalcSize leaves the whole window as client area, so the bars lie inside this rectangle.
    const RECT client = GetClientRect();
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    // The horizontal bar takes the corner when both are shown. With a client of 300 by 200 and a
    // header 20 high, the vertical bar is 164 high from y 20 and the horizontal one spans all 300
    // at y 184.
    const int vertHeight = client.bottom - (client.top + h) - (layout == BARS_BOTH ? kBarSize : 0);
    if (layout == BARS_VERTICAL || layout == BARS_BOTH)
        m_vertBar.SetWindowPos(nullptr, client.right - kBarSize, client.top + h, kBarSize, vertHeight,
                               flags | SWP_SHOWWINDOW);
    else
        m_vertBar.ShowWindow(SW_HIDE);
    if (layout == BARS_HORIZONTAL || layout == BARS_BOTH)
        m_horzBar.SetWindowPos(nullptr, client.left, client.bottom - kBarSize, client.right - client.left, kBarSize,
                               flags | SWP_SHOWWINDOW);
    else
        m_horzBar.ShowWindow(SW_HIDE);
}

// Runs while the header is being drawn, and a width change draws the header again. A width is
// therefore set only when it is wrong, or the drawing would not come to rest.
void CUserListCtrl::FixColumnWidths()
{
    const int columns = GetColumnCount();
    for (int c = 0; c < columns; ++c) {
        const int width = GetColumnWidth(c);
        if (m_setHiddenColumns.count(c)) {
            if (width != 0)
                SetColumnWidth(c, 0);
        } else if (width < kMinColumnWidth) {
            SetColumnWidth(c, kMinColumnWidth);
        }
    }
}

LRESULT CUserListCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_HEADER_COLUMN_CLICK:
        OnHeaderColumnClick(static_cast<int>(wParam));
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
        // The list has to scroll first, since the bars copy the position it ends up with.
        const LRESULT result = Default();
        SyncScrollBars(FALSE);
        return result;
    }
    case WM_MOUSEWHEEL:
        SyncScrollBars(FALSE);
        return Default();
    case WM_DRAWITEM: {
        const LRESULT result = CColorListCtrl::OnMessage(msg, wParam, lParam);
        // Owner-drawn items of other controls arrive here too; only the list's own header calls
        // for the width check.
        if (reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem == GetHeaderCtrl())
            FixColumnWidths();
        return result;
    }
    default:
        return CColorListCtrl::OnMessage(msg, wParam, lParam);
    }
}

LRESULT CUserListCtrl::OnNotify(NMHDR* header)
{
    switch (header->code) {
    case HDN_ENDTRACKA:
    case HDN_ENDTRACKW: {
        const LRESULT result = Default();
        Invalidate();
        return result;
    }
    case HDN_ITEMCHANGINGA:
    case HDN_ITEMCHANGINGW: {
        // Only a column's width moves the bars; giving the columns their
        // drawing does not.
        const HDITEMA* item = reinterpret_cast<NMHEADERA*>(header)->pitem;
        // One cast serves both the A and W codes, because only mask is read and it stands first in
        // either structure. A missing item may mean a new width, so the bars are synced.
        if ((GetStyle() & LVS_TYPEMASK) == LVS_REPORT && (!item || (item->mask & HDI_WIDTH)))
            SyncScrollBars(FALSE);
        return Default();
    }
    default:
        return Default();
    }
}

void CUserListCtrl::OnSize(UINT, int, int)
{
    Default();
    // Forced, because the bars hang on the right and bottom edges, which move even when the same
    // bars stay shown.
    SyncScrollBars(TRUE);
}

void CUserListCtrl::OnKeyDown(UINT, UINT, UINT)
{
    Default();
    // Keys such as Page Down scroll the list, so the bars are read after it has handled the key.
    SyncScrollBars(FALSE);
}

// Syncing here also catches changes that no other handler sees, such as added or deleted rows,
// once they cause a repaint.
void CUserListCtrl::OnPaint()
{
    // The header repaints itself when it changes (its items, its size, the
    // sorted column): a row's change repaints no header.
    SyncScrollBars(FALSE);
    Default();
}
