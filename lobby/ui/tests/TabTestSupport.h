// A window that holds tab controls the way the lobby's dialogs do (a child
// window attached by the control) and records what the controls post.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "ChooserSupport.h"
#include "ui/tabs/SkinTabCtrl.h"
#include "ui/tabs/TabDrawer.h"
#include "ui/tabs/TabPainter.h"
#include "WindowPicture.h"

class TabParent : public CWindow
{
public:
    std::vector<Received> posted;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg >= WM_TAB_SELECTED && msg <= WM_TAB_DBLCLK) {
            posted.push_back({msg, wParam, lParam});
            return 0;
        }
        return CWindow::OnMessage(msg, wParam, lParam);
    }
};

// Makes a child window at the rectangle and attaches the control to it.
inline void AttachTabs(CSkinTabCtrl& tabs, HWND parent, const RECT& rect)
{
    HWND child = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_NOTIFY, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(tabs.SubclassWindow(child));
}

// A page window of a tab.
inline HWND MakePage(HWND parent, const RECT& rect, const char* text)
{
    return ::CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | WS_BORDER, rect.left, rect.top,
                             rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                             ::GetModuleHandleA(nullptr), nullptr);
}

inline LPARAM Point(int x, int y)
{
    return MAKELPARAM(x, y);
}

inline POINT Centre(const RECT& rect)
{
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}
