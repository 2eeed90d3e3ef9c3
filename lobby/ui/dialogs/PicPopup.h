// The modal pop-up from which the user picks one picture of an image list
// (the chat bar's faces): a grid at most 370 pixels wide, paged one row at
// a time by two bars, a tool tip per picture, and a modal loop of its own.
// The chosen index is `m_nCurrent` after DoModal.
#pragma once

#include <string>
#include <vector>

#include "GdiObject.h"
#include "ui/controls/ToolTipCtrlEx.h"
#include "Window.h"

// DoModal's results besides 0 (no window, or deactivated) and -1.
constexpr INT_PTR PIC_POPUP_CHOSEN = WM_USER + 1004;     // 2028
constexpr INT_PTR PIC_POPUP_CANCELLED = WM_USER + 1005;  // 2029

class CPicPopup : public CWindow
{
public:
    CPicPopup();

    // The fourth colour is read by nothing. A nearly white arrow colour
    // becomes black.
    void SetColors(COLORREF outline, COLORREF currentFrame, COLORREF arrow, COLORREF unused);
    BOOL Init(int x, int y, HIMAGELIST images, const std::vector<std::string>& tips, HWND owner);
    INT_PTR DoModal();

    int m_nCurrent = 0;

    // Layout, for the owner and for tests.
    int Columns() const { return m_nColumns; }
    int Rows() const { return m_nRows; }
    int First() const { return m_nFirst; }
    int Last() const { return m_nLast; }
    bool IsPaging() const { return m_bPaging; }
    SIZE CellSize() const { return SIZE{m_nCellWidth, m_nCellHeight}; }
    RECT CellRect(int index) const;
    RECT GridRect() const { return m_rcGrid; }
    RECT TopBarRect() const { return m_rcTopBar; }
    RECT BottomBarRect() const { return m_rcBottomBar; }
    RECT PopupRect() const { return m_rcWindow; }

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC) override { return TRUE; }
    void OnMouseMove(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKillFocus(HWND newFocus) override;

private:
    enum enHotPart
    {
        HOT_TOP_BAR = 0,
        HOT_GRID = 1,
        HOT_BOTTOM_BAR = 2,
        HOT_EMPTY_ROW = 3,
    };

    void Place();
    void RebuildTips();
    void PageUp();
    void PageDown();
    void KeepCurrentVisible();
    void End(INT_PTR result);
    void ChooseCurrent();
    int RunModalLoop();

    bool m_bRunning = false;
    HIMAGELIST m_hImages = nullptr;
    RECT m_rcWindow = {};
    RECT m_rcGrid = {};
    RECT m_rcTopBar = {};
    RECT m_rcBottomBar = {};
    RECT m_rcMoreRow = {};
    int m_nCellWidth = 28;
    int m_nCellHeight = 28;
    std::vector<std::string> m_arrTips;
    POINT m_ptPosition = {};
    CToolTipCtrlEx m_toolTips;
    COLORREF m_clrOutline = 0;
    COLORREF m_clrBackground = 0xFFFFFF;
    COLORREF m_clrArrow = 0;
    COLORREF m_clrCurrentFrame = 0;
    CBrush m_brBackground;
    CFont m_font;
    HWND m_hOwner = nullptr;
    int m_nCount = 0;
    int m_nColumns = 40;
    int m_nRows = 50;
    int m_nFirst = 0;
    int m_nLast = 0;
    int m_nMargin = 1;
    enHotPart m_nHotPart = HOT_GRID;
    bool m_bPaging = false;
    INT_PTR m_nResult = 0;
};
