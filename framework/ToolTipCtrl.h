// A tool-tip control of the common controls.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "Window.h"

// A tool-tip window created as a topmost popup, so the parent passed to Create becomes its owner,
// and subclassed by CreateEx.
class CToolTipCtrl : public CWindow
{
public:
    BOOL Create(HWND parent, DWORD style = TTS_ALWAYSTIP)
    {
        const RECT none = {CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
        return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, none, parent, 0);
    }
};
