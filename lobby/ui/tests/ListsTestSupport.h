// Shared by the list, tree, menu and chat tests: a plain top-level window
// that hosts the control under test and records what the control tells
// its parent, and the fixtures of make_list_fixtures.py.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <functional>
#include <string>
#include <vector>

#include "FileUtil.h"
#include "SkinHeaderCtrl.h"
#include "SkinMenu.h"
#include "SkinScrollBar.h"
#include "Window.h"
#include "WindowPicture.h"

struct RecordedMessage
{
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
};

class HostWindow : public CWindow
{
public:
    BOOL Create(int width, int height, const char* title = "Lumo")
    {
        const RECT rect = {60, 60, 60 + width, 60 + height};
        if (!CreateEx(0, nullptr, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, rect, nullptr, 0))
            return FALSE;
        ::SetForegroundWindow(m_hWnd);
        return TRUE;
    }

    std::vector<RecordedMessage> messages;
    // Called for WM_HEADER_COLUMN_CLICK before the list sorts.
    std::function<void(int)> onColumnClick;

    std::vector<int> ScrollCodes(UINT msg) const
    {
        std::vector<int> codes;
        for (const RecordedMessage& m : messages) {
            if (m.msg == msg)
                codes.push_back(LOWORD(m.wParam));
        }
        return codes;
    }

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        switch (msg) {
        case WM_VSCROLL:
        case WM_HSCROLL:
        case WM_USER + 3001:
            messages.push_back({msg, wParam, lParam, ::GetTickCount()});
            return 0;
        case WM_HEADER_COLUMN_CLICK:
            messages.push_back({msg, wParam, lParam, ::GetTickCount()});
            if (onColumnClick)
                onColumnClick(static_cast<int>(wParam));
            return 0;
        case WM_MEASUREITEM:
        case WM_DRAWITEM:
            if (CSkinMenu::HandleMenuMessage(msg, lParam))
                return TRUE;
            return CWindow::OnMessage(msg, wParam, lParam);
        default:
            return CWindow::OnMessage(msg, wParam, lParam);
        }
    }
};

class ListsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        INITCOMMONCONTROLSEX init = {sizeof init, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
        ::InitCommonControlsEx(&init);
        CSkinScrollBar::LoadSharedBitmaps(GetAppFolder() + "skin\\scrollbar\\");
    }
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override
    {
        ::SetCursorPos(0, 0);
        CoUninitialize();
    }
};

// Moves the pointer onto the client point of the window.
inline void PointAt(HWND window, int x, int y)
{
    POINT point = {x, y};
    ::ClientToScreen(window, &point);
    ::SetCursorPos(point.x, point.y);
}

inline void SendMouse(DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    ::SendInput(1, &input, sizeof input);
}
