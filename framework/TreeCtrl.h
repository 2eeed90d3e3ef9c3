// A tree-view control of the common controls ("SysTreeView32").
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "Window.h"

// Wraps a tree view's messages in typed calls, leaving the items, their states and their data in
// the control alone. InsertItem gives the handle that the item calls take, and GetNextItem moves
// from one handle to another. Reads and changes go through a TVITEMA whose mask names the fields
// that count.
class CTreeCtrl : public CWindow
{
public:
    BOOL Create(DWORD style, const RECT& rect, HWND parent, UINT id)
    {
        return CreateEx(0, WC_TREEVIEWA, nullptr, style, rect, parent, id);
    }

    HTREEITEM InsertItem(const std::string& text, HTREEITEM parent = TVI_ROOT, LPARAM data = 0,
                         HTREEITEM after = TVI_LAST)
    {
        TVINSERTSTRUCTA insert = {};
        insert.hParent = parent;
        insert.hInsertAfter = after;
        // The control takes only the fields named here and copies the text, so the string need
        // last no longer than the call.
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = const_cast<char*>(text.c_str());
        insert.item.lParam = data;
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    }
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const
    {
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    UINT GetItemState(HTREEITEM item, UINT mask) const
    {
        return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
    }
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask)
    {
        TVITEMA tv = {};
        tv.mask = TVIF_STATE;
        tv.hItem = item;
        tv.state = state;
        // Only bits in the mask change: state 0 with mask TVIS_BOLD clears bold and leaves the
        // rest.
        tv.stateMask = mask;
        return static_cast<BOOL>(SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv)));
    }
    LPARAM GetItemData(HTREEITEM item) const
    {
        TVITEMA tv = {};
        tv.mask = TVIF_PARAM;
        tv.hItem = item;
        // A failed read gives 0, the same as an item stored with data 0.
        return SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv)) ? tv.lParam : 0;
    }
    std::string GetItemText(HTREEITEM item) const
    {
        // Longer text is cut to 511 bytes and the terminator; the zeroed buffer gives an empty
        // string if the read fails.
        char buffer[512] = {};
        TVITEMA tv = {};
        tv.mask = TVIF_TEXT;
        tv.hItem = item;
        tv.pszText = buffer;
        tv.cchTextMax = sizeof buffer;
        SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
        return buffer;
    }
    // The item's whole row, or only its text with textOnly.
    BOOL GetItemRect(HTREEITEM item, RECT& rect, BOOL textOnly) const
    {
        *reinterpret_cast<HTREEITEM*>(&rect) = item;
        // The message reads the item's handle from the start of the RECT it then fills. On FALSE,
        // as for an item under a collapsed parent, rect holds no usable rectangle.
        return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&rect)));
    }
    BOOL Expand(HTREEITEM item, UINT code)
    {
        return static_cast<BOOL>(SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item)));
    }
    UINT GetVisibleCount() const { return static_cast<UINT>(SendMessage(TVM_GETVISIBLECOUNT)); }
    COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(TVM_GETBKCOLOR)); }
};
