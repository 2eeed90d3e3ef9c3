// A scroll bar drawn wholly from skin bitmaps. Lists and trees hide their
// system bars and lay one vertical and one horizontal bar over the right
// and bottom 16 pixels of their client area; the bar keeps its own range,
// page and position and tells its owner what to scroll with WM_VSCROLL or
// WM_HSCROLL codes, or scrolls an owner list directly with LVM_SCROLL.
#pragma once

#include "GdiObject.h"
#include "ui/core/ScrollBarGeometry.h"
#include "Window.h"

// The eight bitmaps every bar of the process draws from; the main window
// loads them once at start-up, the bars never free them. An empty one is
// simply not drawn.
struct stScrollBarBitmaps
{
    CBitmap vertTrack;   // VertScrollBar.bmp
    CBitmap vertThumb;   // VertScrollBar2.bmp
    CBitmap horzTrack;   // HorzScrollBar.bmp
    CBitmap horzThumb;   // HorzScrollBar2.bmp
    CBitmap arrowUp;     // turn_up.bmp
    CBitmap arrowDown;   // turn_down.bmp
    CBitmap arrowLeft;   // turn_left.bmp
    CBitmap arrowRight;  // turn_right.bmp
};

class CSkinScrollBar : public CWindow
{
public:
    static constexpr UINT_PTR SCROLL_REPEAT_TIMER = 205;

    // Bit 0 of the style makes a vertical bar; the rest is the window style.
    BOOL Create(DWORD style, const RECT& rect, HWND parent, UINT id);
    void SetRange(int minimum, int maximum, int page, BOOL repaint);
    void GetRange(int& minimum, int& maximum) const;
    int GetPos() const { return m_state.nPos; }
    int GetPage() const { return m_state.nPage; }
    // Stores the position clamped to the range; the old position.
    int SetPos(int position, BOOL repaint);
    void Show(BOOL show) { ShowWindow(show ? SW_SHOW : SW_HIDE); }
    void SetBkColor(COLORREF colour) { m_clrBackground = colour; }
    BOOL IsVertical() const { return m_bVertical; }
    enScrollArea GetArea() const { return m_nArea; }

    // Reads the owner's scroll information for the bar (SB_VERT or SB_HORZ)
    // and tells whether a skinned bar is needed: a real range and a page
    // that does not cover it (strictPage: a page equal to the range covers
    // it too).
    static bool OwnerNeedsBar(HWND owner, int bar, bool strictPage, SCROLLINFO& info);

    // The shared bitmaps; LoadSharedBitmaps reads them once from the folder
    // (which ends in a backslash) and leaves a file that does not load empty.
    static stScrollBarBitmaps& SharedBitmaps();
    static void LoadSharedBitmaps(const std::string& folder);

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    void OnMouseMove(UINT flags, POINT point) override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnEraseBkgnd(HDC dc) override;

private:
    int Length() const;
    enScrollArea HitTest(POINT point) const;
    void SendScroll(int code, int position = 0);
    void Repaint() { Invalidate(TRUE); }
    void Draw(HDC dc, const RECT& client);
    void DrawTrack(HDC dc, const RECT& client);
    void DrawArrows(HDC dc, const RECT& client);
    void DrawThumb(HDC dc, const RECT& client);
    int CellFor(enScrollArea area) const;

    BOOL m_bVertical = TRUE;
    BOOL m_bPressed = FALSE;
    stScrollState m_state;
    HWND m_hOwner = nullptr;
    COLORREF m_clrBackground = 0xFFFFFF;
    enScrollArea m_nArea = SCROLL_AREA_NONE;
    int m_nDragStartPos = 0;
    POINT m_ptPress = {};
    BOOL m_bTrackingLeave = FALSE;
};
