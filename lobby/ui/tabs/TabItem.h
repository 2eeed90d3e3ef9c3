// One tab of a tab control: caption, page window, image, the owner's id and
// the rectangle the layout gives it. Reference counted: the control's list
// holds one reference.
#pragma once

#include <windows.h>

#include <string>

class CTabCore;

class CTabItem
{
public:
    CTabItem() = default;
    CTabItem(const CTabItem&) = delete;
    CTabItem& operator=(const CTabItem&) = delete;

    void AddRef() { ++m_nRefs; }
    void Release()
    {
        if (--m_nRefs == 0)
            delete this;
    }

    // Sets the caption; the owner lays out again when the text changed.
    void SetCaption(const std::string& caption);

    HWND m_hPage = nullptr;
    std::string m_strCaption;
    std::string m_strTooltip;
    int m_nData = 0;
    int m_nImage = -1;
    RECT m_rect = {0, 0, 0, 0};
    int m_nWidth = 0;   // along the strip, from the measuring
    int m_nIndex = -1;  // position in the list
    INT_PTR m_nId = 0;  // chosen by the owner; wParam of the click messages
    COLORREF m_nColor = 0;  // a COLORREF or one of the automatic colour codes
    BOOL m_bEnabled = TRUE;
    BOOL m_bVisible = TRUE;
    CTabCore* m_pOwner = nullptr;

private:
    ~CTabItem() = default;

    int m_nRefs = 1;
};
