/*
 * Keeps one record per row in m_rows, in display order, and answers the control's requests for
 * texts, images and colours from those records. Inserting, deleting and reordering change the
 * records and the control together, so an index means the same row in both. An ordinary list holds
 * one callback item per row; a virtual one holds only a count, so TakeStates and GiveBackStates
 * carry its selection and focus across a move of the rows. Waiting texts and images come from the
 * text maker at the first full reading and are then kept. OnReflectNotify is where the control's
 * requests come in.
 */
#include "ui/controls/ColorListCtrl.h"

#include <algorithm>

namespace {

// These outlive all calls, so TextsOf, ImagesOf and AnswerDisplayInfo can return or bind a
// reference even for a row without cells.
const std::string kNoText;
const std::vector<std::string> kNoTexts;
const std::vector<int> kNoImages;

// The list's own sort, by each item's place in the wanted order, which
// its item data holds while the list sorts.
int CALLBACK CompareByPlace(LPARAM first, LPARAM second, LPARAM)
{
    // Compared rather than subtracted, since the difference of two LPARAMs need not fit the int
    // result.
    return first < second ? -1 : (first > second ? 1 : 0);
}

}  // namespace

CColorListCtrl::stStoredRow* CColorListCtrl::RowAt(int row) const
{
    // Callers pass on unchecked indices, such as the -1 of a search that found nothing, and rely
    // on null here. The pointer is good only until m_rows next grows, shrinks or is reordered.
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return nullptr;
    return &m_rows[row];
}

void CColorListCtrl::Store(stStoredRow& row, stListRow content)
{
    // The check image, the place and the selection and focus bits are not touched, which is how
    // SetRow keeps them.
    row.data = content.data;
    row.colours = content.colours;
    row.bTextsLater = content.bTextsLater;
    // Images wait only if the texts wait too and none were given: a waiting row that comes with
    // images {3} keeps the 3 and the maker is not asked for its images.
    row.bImagesLater = content.bTextsLater && content.images.empty();
    if (content.bTextsLater)
        content.texts.clear();
    // A row with nothing to hold gives up its cell block, so a waiting row costs no allocation.
    if (content.texts.empty() && content.images.empty()) {
        row.pCells.reset();
        return;
    }
    stRowCells& cells = CellsOf(row);
    cells.texts = std::move(content.texts);
    cells.images = std::move(content.images);
}

CColorListCtrl::stRowCells& CColorListCtrl::CellsOf(stStoredRow& row)
{
    if (!row.pCells)
        row.pCells = std::make_unique<stRowCells>();
    return *row.pCells;
}

const std::vector<std::string>& CColorListCtrl::TextsOf(stStoredRow& row) const
{
    if (row.bTextsLater) {
        // The images are settled before the waiting mark goes, so both are made from the same item
        // data. SetItemData relies on this: after TextsOf nothing is left that would be made from
        // the new data.
        ImagesOf(row);
        std::vector<std::string> texts = m_pTextMaker ? m_pTextMaker->MakeRowTexts(row.data) : kNoTexts;
        // An empty answer allocates no block, but it does replace the texts in a block that
        // ImagesOf or an earlier call has made.
        if (!texts.empty() || row.pCells)
            CellsOf(row).texts = std::move(texts);
        // Cleared even when there was no maker or no text, so a row is made at most once until
        // Store marks it as waiting again.
        row.bTextsLater = false;
    }
    return row.pCells ? row.pCells->texts : kNoTexts;
}

const std::vector<int>& CColorListCtrl::ImagesOf(stStoredRow& row) const
{
    if (row.bImagesLater) {
        std::vector<int> images = m_pTextMaker ? m_pTextMaker->MakeRowImages(row.data) : kNoImages;
        if (!images.empty() || row.pCells)
            CellsOf(row).images = std::move(images);
        row.bImagesLater = false;
    }
    return row.pCells ? row.pCells->images : kNoImages;
}

void CColorListCtrl::RedrawRow(int row)
{
    ::SendMessageA(m_hWnd, LVM_REDRAWITEMS, row, row);
}

void CColorListCtrl::PreSubclassWindow()
{
    // Later calls choose between the virtual and the ordinary path by this flag, so it has to be
    // set before any row is added.
    m_bVirtual = (GetStyle() & LVS_OWNERDATA) != 0;
    // A virtual list asks for the check boxes' images too.
    if (m_bVirtual)
        ::SendMessageA(m_hWnd, LVM_SETCALLBACKMASK, LVIS_STATEIMAGEMASK, 0);
}

bool CColorListCtrl::HasCheckBoxes() const
{
    return (SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE) & LVS_EX_CHECKBOXES) != 0;
}

void CColorListCtrl::SyncVirtualCount()
{
    ::SendMessageA(m_hWnd, LVM_SETITEMCOUNT, m_rows.size(), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    // The count is sent with flags that keep the scroll position and hold back the control's own
    // full repaint. Rows may have moved under unchanged indices, so the repaint is asked for here.
    InvalidateRows();
}

void CColorListCtrl::InvalidateRows()
{
    if (m_bRedrawOff)
        m_bInvalidateWhenOn = true;
    else
        Invalidate();
}

LRESULT CColorListCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_SETREDRAW)
        return CListCtrl::OnMessage(msg, wParam, lParam);
    m_bRedrawOff = wParam == FALSE;
    const LRESULT result = Default();
    // This comes after Default has turned painting on again, and once however many rows changed:
    // 500 inserts between the two messages end in a single Invalidate.
    if (!m_bRedrawOff && m_bInvalidateWhenOn) {
        m_bInvalidateWhenOn = false;
        Invalidate();
    }
    return result;
}

void CColorListCtrl::TakeStates()
{
    // Finding and clearing the selection of a list of thousands walks every
    // row: only done when there is one.
    const bool anySelected = ::SendMessageA(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0) > 0;
    // Must run before m_rows changes, while the control's indices and the records still agree. The
    // states are read here and cleared in the control, so none stays behind at an old index.
    for (int row = anySelected ? ListView_GetNextItem(m_hWnd, -1, LVNI_SELECTED) : -1; row >= 0;
         row = ListView_GetNextItem(m_hWnd, row, LVNI_SELECTED)) {
        if (stStoredRow* stored = RowAt(row))
            stored->bSelected = m_bStatesTaken = true;
        else
            break;
    }
    const int focused = ListView_GetNextItem(m_hWnd, -1, LVNI_FOCUSED);
    if (stStoredRow* stored = RowAt(focused)) {
        stored->bFocused = m_bStatesTaken = true;
        ListView_SetItemState(m_hWnd, focused, 0, LVIS_FOCUSED);
    }
    // Index -1 addresses all items in one message.
    if (anySelected)
        ListView_SetItemState(m_hWnd, -1, 0, LVIS_SELECTED);
}

void CColorListCtrl::GiveBackStates()
{
    if (!m_bStatesTaken)
        return;
    // A state follows its record: with row 3 selected and row 1 deleted, the marked record now
    // stands at 2, so row 2 is selected. The marks of a deleted row vanish with its record.
    m_bStatesTaken = false;
    for (size_t row = 0; row < m_rows.size(); ++row) {
        stStoredRow& stored = m_rows[row];
        if (!stored.bSelected && !stored.bFocused)
            continue;
        const UINT state = (stored.bSelected ? LVIS_SELECTED : 0) | (stored.bFocused ? LVIS_FOCUSED : 0);
        ListView_SetItemState(m_hWnd, static_cast<int>(row), state, state);
        // Cleared so that the next TakeStates does not find marks left over from this move.
        stored.bSelected = stored.bFocused = false;
    }
}

int CColorListCtrl::InsertItem(int row, const std::string& text, COLORREF textColour, COLORREF backColour)
{
    stListRow content;
    // Only column 0 gets a text; the other columns read as empty until SetItemText fills them.
    content.texts.push_back(text);
    content.colours = {textColour, backColour};
    return InsertRow(row, std::move(content));
}

int CColorListCtrl::InsertRow(int row, stListRow content)
{
    // Only a negative row is refused. One past the end is appended: with 3 rows, row 10 goes in at
    // 3, and 3 is returned.
    if (row < 0 || !m_hWnd)
        return -1;
    // The record takes its place first: the control may ask for the row's
    // texts while it inserts it.
    const size_t at = std::min(static_cast<size_t>(row), m_rows.size());
    stStoredRow stored;
    Store(stored, std::move(content));
    if (m_bVirtual) {
        // An append leaves the other rows at their indices, so the states need no carrying.
        const bool shifts = at < m_rows.size();
        if (shifts)
            TakeStates();
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(stored));
        SyncVirtualCount();
        if (shifts)
            GiveBackStates();
        return static_cast<int>(at);
    }
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = static_cast<int>(at);
    // The callback values make the control ask through LVN_GETDISPINFO instead of storing copies.
    // The owner's data stays in the record, which leaves the item's lParam free to hold places in
    // ReorderRows.
    item.pszText = LPSTR_TEXTCALLBACKA;
    item.iImage = I_IMAGECALLBACK;
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(stored));
    const int index = static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    if (index != static_cast<int>(at)) {
        // Refused (or put elsewhere, which a report list without sorting
        // styles never does): the records must not drift from the rows.
        if (index >= 0)
            CListCtrl::DeleteItem(index);
        // The item was removed through the base class, which leaves m_rows alone; this class's
        // DeleteItem would have erased a record as well.
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(at));
        return -1;
    }
    return index;
}

int CColorListCtrl::AppendRows(std::vector<stListRow> rows)
{
    // Each row is moved out of the vector as it goes in; the vector is this call's own parameter
    // and lives until the call returns.
    return AppendRows(rows.size(), [&rows](size_t i) { return std::move(rows[i]); });
}

void CColorListCtrl::ReserveRows(int count)
{
    if (count <= 0)
        return;
    m_rows.reserve(static_cast<size_t>(count));
    // For an ordinary list the message only reserves memory. For a virtual list it sets the real
    // number of rows, which would then exceed the records.
    if (!m_bVirtual)
        ListView_SetItemCount(m_hWnd, count);
}

BOOL CColorListCtrl::SetRow(int row, stListRow content)
{
    stStoredRow* stored = RowAt(row);
    if (!stored)
        return FALSE;
    Store(*stored, std::move(content));
    RedrawRow(row);
    return TRUE;
}

BOOL CColorListCtrl::DeleteItem(int row)
{
    if (!RowAt(row))
        return FALSE;
    if (m_bVirtual) {
        // The order matters: states are taken at the old indices, the record goes, the control
        // learns the new count, and only then are states set at the new indices.
        TakeStates();
        m_rows.erase(m_rows.begin() + row);
        SyncVirtualCount();
        GiveBackStates();
        return TRUE;
    }
    // The control goes first, so a refusal leaves the record in place.
    if (!CListCtrl::DeleteItem(row))
        return FALSE;
    m_rows.erase(m_rows.begin() + row);
    return TRUE;
}

BOOL CColorListCtrl::DeleteAllItems()
{
    if (m_bVirtual) {
        // Selection and focus are dropped rather than taken into the records, as no record will be
        // left to give them back.
        ListView_SetItemState(m_hWnd, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        m_rows.clear();
        SyncVirtualCount();
        return TRUE;
    }
    if (!CListCtrl::DeleteAllItems())
        return FALSE;
    m_rows.clear();
    return TRUE;
}

LPARAM CColorListCtrl::GetItemData(int row) const
{
    const stStoredRow* stored = RowAt(row);
    return stored ? stored->data : 0;
}

BOOL CColorListCtrl::SetItemData(int row, LPARAM data)
{
    stStoredRow* stored = RowAt(row);
    if (!stored)
        return FALSE;
    // The texts stay those of the data they were made for.
    TextsOf(*stored);
    stored->data = data;
    return TRUE;
}

std::string CColorListCtrl::GetItemText(int row, int column) const
{
    stStoredRow* stored = RowAt(row);
    if (!stored || column < 0)
        return std::string();
    // The cell is not stored, so reading one column of 5000 waiting rows makes 5000 cells instead
    // of 5000 whole rows and allocates no cell blocks.
    if (stored->bTextsLater)
        return m_pTextMaker ? m_pTextMaker->MakeCellText(stored->data, column) : std::string();
    const std::vector<std::string>& texts = TextsOf(*stored);
    return static_cast<size_t>(column) < texts.size() ? texts[column] : std::string();
}

bool CColorListCtrl::GetItemNumber(int row, int column, double& number) const
{
    const stStoredRow* stored = RowAt(row);
    // Once a row's texts are made they may have been changed by SetItemText, so the maker's number
    // no longer speaks for them and the caller has to read the text.
    return stored && column >= 0 && stored->bTextsLater && m_pTextMaker &&
           m_pTextMaker->MakeCellNumber(stored->data, column, number);
}

BOOL CColorListCtrl::SetItemText(int row, int column, const std::string& text)
{
    stStoredRow* stored = RowAt(row);
    // A list without columns still takes a text for column 0.
    if (!stored || column < 0 || column >= std::max(GetColumnCount(), 1))
        return FALSE;
    // Waiting texts are made first; otherwise the next reading would make them and overwrite the
    // text set here.
    TextsOf(*stored);
    std::vector<std::string>& texts = CellsOf(*stored).texts;
    // With one text stored, setting column 3 grows the vector to 4 and leaves columns 1 and 2
    // empty.
    if (texts.size() <= static_cast<size_t>(column))
        texts.resize(static_cast<size_t>(column) + 1);
    texts[column] = text;
    RedrawRow(row);
    return TRUE;
}

int CColorListCtrl::GetItemImage(int row, int column) const
{
    stStoredRow* stored = RowAt(row);
    if (!stored || column < 0)
        return -1;
    const std::vector<int>& images = ImagesOf(*stored);
    return static_cast<size_t>(column) < images.size() ? images[column] : -1;
}

int CColorListCtrl::SetItemImage(int row, int column, int image)
{
    stStoredRow* stored = RowAt(row);
    if (!stored || column < 0 || column >= std::max(GetColumnCount(), 1))
        return -1;
    // Waiting images are made first, or a later ImagesOf would replace the one set here.
    ImagesOf(*stored);
    std::vector<int>& images = CellsOf(*stored).images;
    // The gap is filled with -1, since 0 would show the image list's first picture.
    if (images.size() <= static_cast<size_t>(column))
        images.resize(static_cast<size_t>(column) + 1, -1);
    images[column] = image;
    RedrawRow(row);
    return image;
}

int CColorListCtrl::FindItemData(LPARAM data) const
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [data](const stStoredRow& row) { return row.data == data; });
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

UINT CColorListCtrl::GetItemState(int row, UINT mask) const
{
    if (!m_bVirtual)
        return CListCtrl::GetItemState(row, mask);
    // The control of a virtual list does not keep the check image, so those bits are left out of
    // its question and added from the record.
    UINT state = CListCtrl::GetItemState(row, mask & ~LVIS_STATEIMAGEMASK);
    if ((mask & LVIS_STATEIMAGEMASK) && HasCheckBoxes()) {
        const stStoredRow* stored = RowAt(row);
        // State image 1 is the empty box and 2 the ticked one. A record that was never set holds 0
        // and counts as 1.
        state |= INDEXTOSTATEIMAGEMASK(stored && stored->nStateImage ? stored->nStateImage : 1);
    }
    return state;
}

BOOL CColorListCtrl::SetItemState(int row, UINT state, UINT mask)
{
    if (!m_bVirtual || !(mask & LVIS_STATEIMAGEMASK))
        return CListCtrl::SetItemState(row, state, mask);
    // Checks are set one row at a time: row -1, which the control takes as all rows, finds no
    // record and gives FALSE.
    stStoredRow* stored = RowAt(row);
    if (!stored)
        return FALSE;
    // The state image index sits in bits 12 to 15, so 0x2000 becomes 2, and the four-bit field
    // holds any value it can have.
    stored->nStateImage = (state & LVIS_STATEIMAGEMASK) >> 12;
    RedrawRow(row);
    mask &= ~LVIS_STATEIMAGEMASK;
    // Selection and focus bits in the same call still go to the control; when only the check was
    // asked for, nothing is left to send.
    return mask ? CListCtrl::SetItemState(row, state, mask) : TRUE;
}

void CColorListCtrl::ToggleCheck(int row)
{
    // Image 2 turns to 1 and anything else to 2. The row test lets callers pass -1 when no row has
    // the focus.
    if (RowAt(row))
        SetItemState(row, INDEXTOSTATEIMAGEMASK(GetItemState(row, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2) ? 1 : 2),
                     LVIS_STATEIMAGEMASK);
}

BOOL CColorListCtrl::SetRowColors(int row, COLORREF textColour, COLORREF backColour)
{
    stStoredRow* stored = RowAt(row);
    if (!stored)
        return FALSE;
    // No redraw is asked for, so the new colour shows when the row is next painted.
    stored->colours = {textColour, backColour};
    return TRUE;
}

BOOL CColorListCtrl::GetRowColors(int row, COLORREF& textColour, COLORREF& backColour) const
{
    const stStoredRow* stored = RowAt(row);
    if (!stored)
        return FALSE;
    textColour = stored->colours.clrText;
    backColour = stored->colours.clrBack;
    return TRUE;
}

void CColorListCtrl::ClearBackColours()
{
    for (stStoredRow& row : m_rows)
        row.colours.clrBack = kColourNotSet;
}

int CColorListCtrl::GetColumnCount() const
{
    HWND header = GetHeaderCtrl();
    return header ? static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

BOOL CColorListCtrl::ReorderRows(const std::vector<int>& order)
{
    if (order.size() != m_rows.size())
        return FALSE;
    // order[place] is a row's present index, and the row is told where it will go: {2, 0, 1} gives
    // row 2 place 0, row 0 place 1 and row 1 place 2. A bad index returns before any row has
    // moved.
    for (size_t place = 0; place < order.size(); ++place) {
        stStoredRow* row = RowAt(order[place]);
        if (!row)
            return FALSE;
        row->nPlace = static_cast<int>(place);
    }
    if (m_bVirtual) {
        TakeStates();
    } else {
        // The sort callback sees only the items' lParam, so the places are copied there. The
        // control then moves its own items, and a failed sort returns with the records still in
        // their old order.
        for (size_t row = 0; row < m_rows.size(); ++row) {
            LVITEMA item = {};
            item.mask = LVIF_PARAM;
            item.iItem = static_cast<int>(row);
            item.lParam = m_rows[row].nPlace;
            SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        }
        if (!ListView_SortItems(m_hWnd, CompareByPlace, 0))
            return FALSE;
    }
    // Each swap puts one row at its place: no second array of the rows.
    for (size_t place = 0; place < m_rows.size(); ++place) {
        // Records A, B, C with places 1, 2, 0: swapping A to 1 gives B, A, C, then swapping B to 2
        // gives C, A, B. The loop ends only because no two records share a place, so order must
        // name each row once.
        while (static_cast<size_t>(m_rows[place].nPlace) != place)
            std::swap(m_rows[place], m_rows[static_cast<size_t>(m_rows[place].nPlace)]);
    }
    if (m_bVirtual) {
        GiveBackStates();
        // The number of rows has not changed, so a repaint is enough and no count is sent.
        InvalidateRows();
    }
    return TRUE;
}

void CColorListCtrl::AnswerDisplayInfo(NMLVDISPINFOA* info, bool wide) const
{
    LVITEMA& item = info->item;
    stStoredRow* stored = RowAt(item.iItem);
    const int column = item.iSubItem;
    if (item.mask & LVIF_TEXT) {
        const std::vector<std::string>* texts = stored ? &TextsOf(*stored) : nullptr;
        // Both choices are const strings that live on, so this binds to the stored text and not to
        // a temporary copy; the pointer given out below depends on that.
        const std::string& text =
            texts && column >= 0 && static_cast<size_t>(column) < texts->size() ? (*texts)[column] : kNoText;
        if (!wide) {
            // The control copies from our text; it lives until the row changes.
            item.pszText = const_cast<char*>(text.c_str());
        } else if (item.pszText && item.cchTextMax > 0) {
            // For the wide request the field really points to the control's wchar_t buffer, which
            // is filled rather than replaced.
            auto* buffer = reinterpret_cast<wchar_t*>(item.pszText);
            const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
            std::wstring converted(static_cast<size_t>(length), L'\0');
            ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), converted.data(), length);
            // cchTextMax counts the terminator: with 5, a text of 7 characters is cut to 4 plus
            // the null. An empty text leaves just the null.
            const size_t copied = std::min(converted.size(), static_cast<size_t>(item.cchTextMax - 1));
            std::copy_n(converted.begin(), copied, buffer);
            buffer[copied] = L'\0';
        }
    }
    if (item.mask & LVIF_IMAGE) {
        const std::vector<int>* images = stored ? &ImagesOf(*stored) : nullptr;
        item.iImage = images && column >= 0 && static_cast<size_t>(column) < images->size() ? (*images)[column] : -1;
    }
    if ((item.mask & LVIF_PARAM) && stored)
        item.lParam = stored->data;
    // Asked because of the callback mask set in PreSubclassWindow; an ordinary list keeps this
    // state itself.
    if ((item.mask & LVIF_STATE) && (item.stateMask & LVIS_STATEIMAGEMASK) && m_bVirtual && HasCheckBoxes()) {
        item.state = (item.state & ~LVIS_STATEIMAGEMASK) |
                     INDEXTOSTATEIMAGEMASK(stored && stored->nStateImage ? stored->nStateImage : 1);
    }
}

LRESULT CColorListCtrl::FindRowByText(const NMLVFINDITEMA& find, bool wide) const
{
    // Typing in a virtual list: the next row from the start whose first
    // text begins with (or is) the typed text, going round once.
    if (!(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.lvfi.psz || m_rows.empty())
        return -1;
    std::string typed;
    if (wide) {
        const auto* text = reinterpret_cast<const wchar_t*>(find.lvfi.psz);
        const int size = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
        // The size includes the terminator, as the input length was -1: three characters give 4,
        // cut to 3 below. A failed conversion gives 0, and the minimum of 1 keeps that cut from
        // going below zero.
        typed.resize(size > 0 ? static_cast<size_t>(size) : 1);
        ::WideCharToMultiByte(CP_ACP, 0, text, -1, typed.data(), size, nullptr, nullptr);
        typed.resize(typed.size() - 1);
    } else {
        typed = find.lvfi.psz;
    }
    const bool partial = (find.lvfi.flags & LVFI_PARTIAL) != 0;
    const size_t count = m_rows.size();
    // A start outside the rows, such as -1, begins the search at the top.
    const size_t start = find.iStart >= 0 && static_cast<size_t>(find.iStart) < count ? find.iStart : 0;
    for (size_t step = 0; step < count; ++step) {
        const size_t row = (start + step) % count;
        // Without LVFI_WRAP the search stops instead of going back to row 0: with 5 rows and start
        // 3 it looks at 3 and 4, with the flag at 3, 4, 0, 1, 2.
        if (step > 0 && row == 0 && !(find.lvfi.flags & LVFI_WRAP) && start != 0)
            break;
        // A waiting row that the search passes has its texts made and kept.
        const std::vector<std::string>& texts = TextsOf(*RowAt(static_cast<int>(row)));
        const std::string& text = texts.empty() ? kNoText : texts[0];
        // Case is ignored either way; a partial search compares only the typed length, so "ma"
        // finds "Map 1".
        const bool same = partial ? text.size() >= typed.size() && _strnicmp(text.c_str(), typed.c_str(), typed.size()) == 0
                                  : _stricmp(text.c_str(), typed.c_str()) == 0;
        if (same)
            return static_cast<LRESULT>(row);
    }
    return -1;
}

LRESULT CColorListCtrl::OnReflectNotify(NMHDR* header)
{
    switch (header->code) {
    case NM_CUSTOMDRAW:
        return OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(header));
    case LVN_GETDISPINFOA:
    case LVN_GETDISPINFOW:
        // The ANSI and wide structures differ only in the type of the text pointer, so one cast
        // serves both and the flag tells how to fill the text.
        AnswerDisplayInfo(reinterpret_cast<NMLVDISPINFOA*>(header), header->code == LVN_GETDISPINFOW);
        return 0;
    case LVN_ODFINDITEMA:
    case LVN_ODFINDITEMW:
        return FindRowByText(*reinterpret_cast<NMLVFINDITEMA*>(header), header->code == LVN_ODFINDITEMW);
    case NM_CLICK:
        // A virtual list's check box turns by a click on it as any other's.
        if (m_bVirtual && HasCheckBoxes()) {
            // An ordinary list turns its own boxes, and a second turn here would undo that. The
            // hit test's result must be 0 or more as well, because LVHT_ONITEMSTATEICON shares its
            // bit with LVHT_ABOVE.
            LVHITTESTINFO hit = {};
            hit.pt = reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction;
            if (ListView_HitTest(m_hWnd, &hit) >= 0 && (hit.flags & LVHT_ONITEMSTATEICON))
                ToggleCheck(hit.iItem);
        }
        return 0;
    case LVN_KEYDOWN:
        if (m_bVirtual && HasCheckBoxes() && reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey == VK_SPACE)
            ToggleCheck(ListView_GetNextItem(m_hWnd, -1, LVNI_FOCUSED));
        return 0;
    default:
        return 0;
    }
}

LRESULT CColorListCtrl::OnCustomDraw(NMLVCUSTOMDRAW* draw)
{
    const DWORD stage = draw->nmcd.dwDrawStage;
    // Colours are set at the row's stage and again at each cell's, so all columns of a row look
    // alike.
    if (stage == CDDS_ITEMPREPAINT || stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
        const size_t row = draw->nmcd.dwItemSpec;
        const stStoredRow* stored = RowAt(static_cast<int>(row));
        const COLORREF text = stored ? stored->colours.clrText : kColourNotSet;
        draw->clrText = text == kColourNotSet ? GetTextColor() : text;
        // Stripes go by position and not by record, so they stay regular after rows move; the
        // first row, index 0, is an even one.
        draw->clrTextBk = row % 2 == 0 ? m_clrEvenRow : m_clrOddRow;
    }
    // One answer serves all stages: at the start of painting it asks for a call per row, and at a
    // row for a call per cell.
    return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYSUBITEMDRAW;
}
