#include "ui/controls/ColorListCtrl.h"

#include <algorithm>

namespace {

const std::string kNoText;

// The list's own sort, by each row's place in the wanted order.
template <class Row>
int CALLBACK CompareByPlace(LPARAM first, LPARAM second, LPARAM)
{
    return reinterpret_cast<const Row*>(first)->nPlace - reinterpret_cast<const Row*>(second)->nPlace;
}

}  // namespace

CColorListCtrl::stStoredRow* CColorListCtrl::RowAt(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return nullptr;
    return m_rows[row].get();
}

void CColorListCtrl::RedrawRow(int row)
{
    ::SendMessageA(m_hWnd, LVM_REDRAWITEMS, row, row);
}

int CColorListCtrl::InsertItem(int row, const std::string& text, COLORREF textColour, COLORREF backColour)
{
    stListRow content;
    content.texts.push_back(text);
    content.colours = {textColour, backColour};
    return InsertRow(row, std::move(content));
}

int CColorListCtrl::InsertRow(int row, stListRow content)
{
    if (row < 0 || !m_hWnd)
        return -1;
    // The record takes its place first: the control may ask for the row's
    // texts while it inserts it.
    const size_t at = std::min(static_cast<size_t>(row), m_rows.size());
    auto stored = std::make_unique<stStoredRow>();
    static_cast<stListRow&>(*stored) = std::move(content);
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = static_cast<int>(at);
    item.pszText = LPSTR_TEXTCALLBACKA;
    item.iImage = I_IMAGECALLBACK;
    item.lParam = reinterpret_cast<LPARAM>(stored.get());
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(stored));
    const int index = static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    if (index != static_cast<int>(at)) {
        // Refused (or put elsewhere, which a report list without sorting
        // styles never does): the records must not drift from the rows.
        if (index >= 0)
            CListCtrl::DeleteItem(index);
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(at));
        return -1;
    }
    return index;
}

BOOL CColorListCtrl::SetRow(int row, stListRow content)
{
    stStoredRow* stored = RowAt(row);
    if (!stored)
        return FALSE;
    static_cast<stListRow&>(*stored) = std::move(content);
    RedrawRow(row);
    return TRUE;
}

BOOL CColorListCtrl::DeleteItem(int row)
{
    if (!RowAt(row) || !CListCtrl::DeleteItem(row))
        return FALSE;
    m_rows.erase(m_rows.begin() + row);
    return TRUE;
}

BOOL CColorListCtrl::DeleteAllItems()
{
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
    stored->data = data;
    return TRUE;
}

std::string CColorListCtrl::GetItemText(int row, int column) const
{
    const stStoredRow* stored = RowAt(row);
    if (!stored || column < 0 || static_cast<size_t>(column) >= stored->texts.size())
        return std::string();
    return stored->texts[column];
}

BOOL CColorListCtrl::SetItemText(int row, int column, const std::string& text)
{
    stStoredRow* stored = RowAt(row);
    if (!stored || column < 0 || column >= std::max(GetColumnCount(), 1))
        return FALSE;
    if (stored->texts.size() <= static_cast<size_t>(column))
        stored->texts.resize(static_cast<size_t>(column) + 1);
    stored->texts[column] = text;
    RedrawRow(row);
    return TRUE;
}

int CColorListCtrl::GetItemImage(int row, int column) const
{
    const stStoredRow* stored = RowAt(row);
    if (!stored || column < 0 || static_cast<size_t>(column) >= stored->images.size())
        return -1;
    return stored->images[column];
}

int CColorListCtrl::SetItemImage(int row, int column, int image)
{
    stStoredRow* stored = RowAt(row);
    if (!stored || column < 0 || column >= std::max(GetColumnCount(), 1))
        return -1;
    if (stored->images.size() <= static_cast<size_t>(column))
        stored->images.resize(static_cast<size_t>(column) + 1, -1);
    stored->images[column] = image;
    RedrawRow(row);
    return image;
}

int CColorListCtrl::FindItemData(LPARAM data) const
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [data](const std::unique_ptr<stStoredRow>& row) { return row->data == data; });
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

BOOL CColorListCtrl::SetRowColors(int row, COLORREF textColour, COLORREF backColour)
{
    stStoredRow* stored = RowAt(row);
    if (!stored)
        return FALSE;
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

int CColorListCtrl::GetColumnCount() const
{
    HWND header = GetHeaderCtrl();
    return header ? static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

BOOL CColorListCtrl::ReorderRows(const std::vector<int>& order)
{
    if (order.size() != m_rows.size())
        return FALSE;
    for (size_t place = 0; place < order.size(); ++place) {
        stStoredRow* row = RowAt(order[place]);
        if (!row)
            return FALSE;
        row->nPlace = static_cast<int>(place);
    }
    if (!ListView_SortItems(m_hWnd, CompareByPlace<stStoredRow>, 0))
        return FALSE;
    std::vector<std::unique_ptr<stStoredRow>> sorted(order.size());
    for (size_t place = 0; place < order.size(); ++place)
        sorted[place] = std::move(m_rows[order[place]]);
    m_rows = std::move(sorted);
    return TRUE;
}

void CColorListCtrl::AnswerDisplayInfo(NMLVDISPINFOA* info, bool wide) const
{
    LVITEMA& item = info->item;
    const stStoredRow* stored = RowAt(item.iItem);
    const int column = item.iSubItem;
    if (item.mask & LVIF_TEXT) {
        const std::string& text = stored && column >= 0 && static_cast<size_t>(column) < stored->texts.size()
                                      ? stored->texts[column]
                                      : kNoText;
        if (!wide) {
            // The control copies from our text; it lives until the row changes.
            item.pszText = const_cast<char*>(text.c_str());
        } else if (item.pszText && item.cchTextMax > 0) {
            auto* buffer = reinterpret_cast<wchar_t*>(item.pszText);
            const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
            std::wstring converted(static_cast<size_t>(length), L'\0');
            ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), converted.data(), length);
            const size_t copied = std::min(converted.size(), static_cast<size_t>(item.cchTextMax - 1));
            std::copy_n(converted.begin(), copied, buffer);
            buffer[copied] = L'\0';
        }
    }
    if (item.mask & LVIF_IMAGE)
        item.iImage = stored && column >= 0 && static_cast<size_t>(column) < stored->images.size()
                          ? stored->images[column]
                          : -1;
}

LRESULT CColorListCtrl::OnReflectNotify(NMHDR* header)
{
    switch (header->code) {
    case NM_CUSTOMDRAW:
        return OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(header));
    case LVN_GETDISPINFOA:
    case LVN_GETDISPINFOW:
        AnswerDisplayInfo(reinterpret_cast<NMLVDISPINFOA*>(header), header->code == LVN_GETDISPINFOW);
        return 0;
    default:
        return 0;
    }
}

LRESULT CColorListCtrl::OnCustomDraw(NMLVCUSTOMDRAW* draw)
{
    const DWORD stage = draw->nmcd.dwDrawStage;
    if (stage == CDDS_ITEMPREPAINT || stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
        const size_t row = draw->nmcd.dwItemSpec;
        const stStoredRow* stored = RowAt(static_cast<int>(row));
        const COLORREF text = stored ? stored->colours.clrText : kColourNotSet;
        draw->clrText = text == kColourNotSet ? GetTextColor() : text;
        draw->clrTextBk = row % 2 == 0 ? m_clrEvenRow : m_clrOddRow;
    }
    return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYSUBITEMDRAW;
}
