// A tool tip with the lobby's delays: shown after 100 ms, gone after 5 s.
#pragma once

#include <string>

#include "ToolTipCtrl.h"

class CToolTipCtrlEx : public CToolTipCtrl
{
public:
    // A tip for the whole window (its parent owns the tool).
    void AddWindowTool(HWND window, const std::string& text);
    // A tip for a rectangle of the owner window.
    BOOL AddRectTool(HWND owner, UINT id, const RECT& rect, const std::string& text);

private:
    void SetLobbyDelays();
};
