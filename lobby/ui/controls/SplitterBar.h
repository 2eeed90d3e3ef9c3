// A bar that moves the border between two groups of a dialog's controls. It
// takes over a static control of the template; dragging it confines the
// cursor, shows a drag rectangle, then moves the bar, fits the registered
// controls to it and sends its dialog WM_SPLITTER_MOVED (wParam the signed
// offset in pixels, lParam the bar's control id).
#pragma once

#include <vector>

#include "Window.h"

constexpr UINT WM_SPLITTER_MOVED = WM_USER + 1000;

class CSplitterBar : public CWindow
{
public:
    // Takes over the dialog item (a static) and makes it receive the mouse.
    virtual BOOL Attach(CWindow* parent, UINT controlId);
    void SetMinSizes(int nearMinimum, int farMinimum);
    // Controls left of (above) and right of (below) the bar.
    BOOL AddLeftControl(UINT id);
    BOOL AddRightControl(UINT id);
    // Near-side controls end at the bar, far-side ones start after it.
    void LayoutControls();
    void SetColor(COLORREF colour) { m_crColour = colour; }

protected:
    explicit CSplitterBar(bool vertical) : m_bVertical(vertical) {}

    BOOL OnSetCursor(HWND window, UINT hitTest, UINT message) override;
    void OnLButtonDown(UINT flags, POINT point) override;

    COLORREF m_crColour = RGB(255, 255, 255);
    CWindow* m_pParent = nullptr;
    std::vector<UINT> m_arrNear;
    std::vector<UINT> m_arrFar;
    int m_nNearMin = 0;
    int m_nFarMin = 0;

private:
    // Where the bar's near edge may go, in screen coordinates along the drag
    // axis; false when the dialog is too small for both minimums.
    bool DragRange(int& low, int& high) const;
    // Along the drag axis: x for a vertical bar, y for a horizontal one.
    int Along(const RECT& rect, bool farEdge) const;
    RECT Shifted(RECT rect, int offset) const;

    bool m_bVertical;
};

// Moved left and right; fully transparent when its colour is magenta.
class CSplitterBarV : public CSplitterBar
{
public:
    CSplitterBarV() : CSplitterBar(true) {}
    BOOL Attach(CWindow* parent, UINT controlId) override;

protected:
    void OnPaint() override;
};

// Moved up and down; its owner sets the minimums.
class CSplitterBarH : public CSplitterBar
{
public:
    CSplitterBarH() : CSplitterBar(false) {}

protected:
    void OnPaint() override;
};
