// A static text or picture control ("STATIC" window class).
#pragma once

#include "Window.h"

class CStatic : public CWindow
{
public:
    BOOL Create(const char* text, DWORD style, const RECT& rect, HWND parent, UINT id)
    {
        return CreateEx(0, "STATIC", text, style, rect, parent, id);
    }
};
