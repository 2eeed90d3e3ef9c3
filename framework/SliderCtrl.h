// A track bar of the common controls.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "Window.h"

// Sets and reads a track bar's range and position by messages; the control alone holds the values.
class CSliderCtrl : public CWindow
{
public:
    BOOL Create(DWORD style, const RECT& rect, HWND parent, UINT id)
    {
        return CreateEx(0, TRACKBAR_CLASSA, "", style, rect, parent, id);
    }
    void SetRange(int minimum, int maximum, BOOL redraw = FALSE)
    {
        // The minimum is set without a redraw, so the bar is not painted with half of the new
        // range.
        SendMessage(TBM_SETRANGEMIN, FALSE, minimum);
        SendMessage(TBM_SETRANGEMAX, redraw, maximum);
    }
    int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
    void SetPos(int position) { SendMessage(TBM_SETPOS, TRUE, position); }
};
