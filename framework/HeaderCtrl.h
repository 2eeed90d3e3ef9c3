// A header control of the common controls ("SysHeader32").
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "Window.h"

// Reads and changes the items of a header through HDM_ messages; the control holds them and the
// class stores nothing.
class CHeaderCtrl : public CWindow
{
public:
    int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
    BOOL GetItemRect(int index, RECT& rect) const
    {
        return static_cast<BOOL>(SendMessage(HDM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect)));
    }
    // The caller sets item.mask and, for text, pszText and cchTextMax before the call.
    BOOL GetItem(int index, HDITEMA& item) const
    {
        return static_cast<BOOL>(SendMessage(HDM_GETITEMA, index, reinterpret_cast<LPARAM>(&item)));
    }
    BOOL SetItem(int index, const HDITEMA& item)
    {
        return static_cast<BOOL>(SendMessage(HDM_SETITEMA, index, reinterpret_cast<LPARAM>(&item)));
    }
    std::string GetItemText(int index) const
    {
        // Zeroed, so a failed GetItem yields an empty string; the limit of 255 below leaves the
        // last byte as terminator.
        char buffer[256] = {};
        HDITEMA item = {};
        item.mask = HDI_TEXT;
        item.pszText = buffer;
        item.cchTextMax = 255;
        GetItem(index, item);
        return buffer;
    }
};
