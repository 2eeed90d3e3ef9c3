/*
 * Registers windows or rectangles as tools of the tip control, setting the delays again before
 * each one is added.
 */
#include "ui/controls/ToolTipCtrlEx.h"

#include "Application.h"

void CToolTipCtrlEx::SetLobbyDelays()
{
    // The automatic delay sets the others; the delays are the control's, so
    // the last call wins.
    SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, 100);
    // An automatic delay of 100 sets this one to ten times that, 1000 ms, so the longer time must
    // be set afterwards.
    SendMessage(TTM_SETDELAYTIME, TTDT_AUTOPOP, 5000);
}

void CToolTipCtrlEx::AddWindowTool(HWND window, const std::string& text)
{
    SetLobbyDelays();
    TTTOOLINFOA info = {};
    info.cbSize = TTTOOLINFOA_V1_SIZE;  // the first version, without the application value
    // The first flag makes uId a window handle; the second lets the tip watch the mouse messages
    // itself, with no relaying by the owner.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = ::GetParent(window);
    info.uId = reinterpret_cast<UINT_PTR>(window);
    info.hinst = CApplication::GetInstance();
    info.lpszText = const_cast<char*>(text.c_str());
    SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

BOOL CToolTipCtrlEx::AddRectTool(HWND owner, UINT id, const RECT& rect, const std::string& text)
{
    SetLobbyDelays();
    TTTOOLINFOA info = {};
    info.cbSize = TTTOOLINFOA_V1_SIZE;
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = owner;
    info.uId = id;
    // In client coordinates of the owner.
    info.rect = rect;
    info.hinst = CApplication::GetInstance();
    info.lpszText = const_cast<char*>(text.c_str());
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
}
