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

#include "net/util/FileUtil.h"
#include "ui/controls/SkinHeaderCtrl.h"
#include "ui/controls/SkinMenu.h"
#include "ui/controls/SkinScrollBar.h"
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
    // Makes the window, or readies the existing one for the next test: a
    // top-level window is made once per program, since hiding or destroying
    // one costs about two seconds under Wine without a window manager.
    BOOL Create(int width, int height, const char* title = "Lumo")
    {
        messages.clear();
        onColumnClick = nullptr;
        if (m_hWnd) {
            SetWindowText(title);
            SetFont(nullptr, FALSE);
            return SetWindowPos(nullptr, 60, 60, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        const RECT rect = {60, 60, 60 + width, 60 + height};
        return CreateEx(0, nullptr, title, WS_POPUP | WS_BORDER | WS_CLIPCHILDREN | WS_VISIBLE, rect, nullptr, 0);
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
        case WM_COMMAND:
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

inline HostWindow& SharedHost()
{
    static HostWindow* host = new HostWindow;  // lives until the program ends
    return *host;
}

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
