// A list-view control of the common controls ("SysListView32").
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "Window.h"

// Drives the list through LVM_ messages; rows, texts and row data live in the control, not here.
// Calls that need more than a few numbers fill an LVITEMA or LVCOLUMNA on the stack. In report
// view the columns come first: InsertItem then makes a row with the text of column 0, SetItemText
// can fill the others, and SetItemData ties a value to the row.
class CListCtrl : public CWindow
{
public:
    BOOL Create(DWORD style, const RECT& rect, HWND parent, UINT id)
    {
        return CreateEx(0, WC_LISTVIEWA, nullptr, style, rect, parent, id);
    }

    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    HWND GetHeaderCtrl() const { return reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER)); }
    // Returns the row really given, or -1 on failure. A sorting list style can place it elsewhere
    // than `row`, so later calls for this item need the result.
    int InsertItem(int row, const std::string& text)
    {
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        // The structure serves reading and writing, hence the non-const pointer; the control only
        // reads the text here.
        item.pszText = const_cast<char*>(text.c_str());
        return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    }
    // Later rows move up by one, so a loop that deletes several should run from the last to the
    // first.
    BOOL DeleteItem(int row) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, row)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    int InsertColumn(int column, const std::string& heading, int format, int width)
    {
        LVCOLUMNA col = {};
        // The control ignores fields the mask does not name.
        col.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
        col.fmt = format;
        col.cx = width;
        col.pszText = const_cast<char*>(heading.c_str());
        return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&col)));
    }
    BOOL DeleteColumn(int column) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, column)); }
    int GetColumnWidth(int column) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, column)); }
    BOOL SetColumnWidth(int column, int width)
    {
        return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, column, MAKELPARAM(width, 0)));
    }
    std::string GetItemText(int row, int column) const
    {
        char buffer[1024] = {};
        LVITEMA item = {};
        item.iSubItem = column;
        item.pszText = buffer;
        // Counts the terminator, so at most 1023 bytes of text come back.
        item.cchTextMax = sizeof buffer;
        SendMessage(LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
        return buffer;
    }
    BOOL SetItemText(int row, int column, const std::string& text)
    {
        LVITEMA item = {};
        item.iSubItem = column;
        item.pszText = const_cast<char*>(text.c_str());
        return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item)));
    }
    // The caller fills mask, iItem and iSubItem; the row travels in the structure, not in the
    // message.
    BOOL GetItem(LVITEMA& item) const { return static_cast<BOOL>(SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))); }
    BOOL SetItem(const LVITEMA& item) { return static_cast<BOOL>(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item))); }
    // A result of 0 means either a failed read or a stored 0.
    LPARAM GetItemData(int row) const
    {
        LVITEMA item = {};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        return GetItem(item) ? item.lParam : 0;
    }
    BOOL SetItemData(int row, LPARAM data)
    {
        LVITEMA item = {};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        item.lParam = data;
        return SetItem(item);
    }
    UINT GetItemState(int row, UINT mask) const { return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, row, mask)); }
    // The next row after `start` (-1: from the first) with the state flags
    // (LVNI_SELECTED, ...); -1 when there is none.
    int GetNextItem(int start, UINT flags) const
    {
        return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), flags));
    }
    // Bits in `mask` but not in `state` are cleared: state 0 with mask LVIS_SELECTED deselects the
    // row. Row -1 changes every row.
    BOOL SetItemState(int row, UINT state, UINT mask)
    {
        LVITEMA item = {};
        item.stateMask = mask;
        item.state = state;
        return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item)));
    }
    BOOL GetItemRect(int row, RECT& rect, int code) const
    {
        // The message reads the wanted part (LVIR_BOUNDS, ...) from rect.left before it overwrites
        // the rectangle.
        rect.left = code;
        return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect)));
    }
    COLORREF GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR)); }
    // With 0 as the message's mask, `style` replaces the whole extended style: include the bits
    // that should stay. Returns the previous style.
    DWORD SetExtendedStyle(DWORD style) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style)); }
    // In report view dy is in pixels, but the list moves by whole lines.
    BOOL Scroll(int dx, int dy) { return static_cast<BOOL>(SendMessage(LVM_SCROLL, dx, dy)); }
};
