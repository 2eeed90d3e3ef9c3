// A Rich Edit 2.0 control ("RichEdit20A"); the library must be loaded
// (RICHED20.DLL) before one is created.
#pragma once

#include <windows.h>
#include <richedit.h>

#include <algorithm>
#include <string>

#include "Window.h"

// Wraps the control's messages in typed calls that keep no copy of its state. Positions are
// character indexes, while text passes in and out as ANSI bytes, of which one character may need
// two. The two text readers therefore size their buffers for the worst case and cut them to the
// length the control reports.
class CRichEditCtrl : public CWindow
{
public:
    long GetTextLength() const
    {
        // Counts characters, not bytes, so a double-byte character counts once.
        GETTEXTLENGTHEX length = {GTL_NUMCHARS | GTL_PRECISE, CP_ACP};
        return static_cast<long>(SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length)));
    }
    void SetSel(long start, long end)
    {
        CHARRANGE range = {start, end};
        SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    }
    CHARRANGE GetSel() const
    {
        CHARRANGE range = {};
        SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        return range;
    }
    void ReplaceSel(const std::string& text, BOOL undo = FALSE)
    {
        SendMessage(EM_REPLACESEL, undo, reinterpret_cast<LPARAM>(text.c_str()));
    }
    std::string GetSelText() const
    {
        const CHARRANGE range = GetSel();
        // Two bytes per character plus the terminator: a selection from 3 to 8 gets 5 * 2 + 1 = 11
        // bytes, an empty one gets 1.
        std::string text(static_cast<size_t>(std::max<long>(0, range.cpMax - range.cpMin)) * 2 + 1, '\0');
        text.resize(SendMessage(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text.data())));
        return text;
    }
    std::string GetTextRange(long start, long end) const
    {
        // Both ends must be real positions, since their difference sizes the buffer: 10 to 14
        // gives 9 bytes.
        std::string text(static_cast<size_t>(std::max<long>(0, end - start)) * 2 + 1, '\0');
        TEXTRANGEA range = {{start, end}, text.data()};
        text.resize(SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)));
        return text;
    }
    BOOL SetReadOnly(BOOL readOnly) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
    BOOL CanPaste(UINT format = 0) const { return static_cast<BOOL>(SendMessage(EM_CANPASTE, format)); }
    // Returns the previous mask, so a caller can put it back.
    DWORD SetEventMask(DWORD mask) { return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, mask)); }
    long GetLimitText() const { return static_cast<long>(SendMessage(EM_GETLIMITTEXT)); }
    void LimitText(long limit) { SendMessage(EM_EXLIMITTEXT, 0, limit); }
    COLORREF SetBackgroundColor(BOOL system, COLORREF colour)
    {
        return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, system, colour));
    }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
};
