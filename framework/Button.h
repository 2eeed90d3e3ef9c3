// A push button, check box or radio button ("BUTTON" window class).
#pragma once

#include "Window.h"

class CButton : public CWindow
{
public:
    virtual BOOL Create(const char* caption, DWORD style, const RECT& rect, HWND parent, UINT id)
    {
        return CreateEx(0, "BUTTON", caption, style, rect, parent, id);
    }
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
};
