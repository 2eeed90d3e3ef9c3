// The small colour picker that drops down under the chat font dialog's
// colour combo: 35 swatches, pointer and key selection, the colour under
// the pointer reported as it changes, and a final message with the choice
// or the cancel. Optional boxes for a default colour above the grid and for
// the system colour dialog below it. It owns itself: made with new, it
// deletes itself when its window is gone.
#pragma once

#include <string>

#include "GdiObject.h"
#include "ui/skin/SkinGlobals.h"
#include "Window.h"

// Sent to the parent: the current cell changed (wParam its colour), a
// colour was chosen or the choice was cancelled (wParam the colour, lParam
// the caller tag).
constexpr UINT WM_COLOUR_SELCHANGE = WM_USER + 1001;
constexpr UINT WM_COLOUR_CHOSEN = WM_USER + 1004;
constexpr UINT WM_COLOUR_CANCELLED = WM_USER + 1005;

struct stColourEntry
{
    COLORREF colour;
    const char* name;  // the cell's tool tip
};

class CColourPopup : public CWindow
{
public:
    static constexpr int kColourCount = 35;
    static constexpr int kColumns = 7;
    static constexpr int kCustomBox = -2;
    static constexpr int kDefaultBox = -3;
    static constexpr int kNone = -1;
    static const stColourEntry s_colours[kColourCount];

    // Creates the window at once, visible and capturing the mouse, at the
    // screen point; null or empty texts leave their boxes out.
    CColourPopup(POINT point, COLORREF start, HWND parent, const char* defaultText = nullptr,
                 const char* customText = nullptr);

    int m_nCallerTag = 0;

    int GetCurrent() const { return m_nCurrent; }
    int GetChosen() const { return m_nChosen; }
    COLORREF GetColour() const { return m_clrColour; }
    int GetCellSize() const { return m_nCellSize; }
    int GetMargin() const { return m_nMargin; }
    // The cell's rectangle in client coordinates.
    RECT GetCellRect(int index) const;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnMouseMove(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKillFocus(HWND newFocus) override;
    void OnFinalMessage() override { Dispose(this); }

private:
    ~CColourPopup() override = default;

    void SizeAndPlace(POINT point);
    void CreateToolTips();
    int FindCell(COLORREF colour) const;
    int HitCell(POINT client) const;
    void ChangeSelection(int index);
    void EndSelection(bool chosen);
    void DrawCell(HDC dc, int index);
    void DrawBox(HDC dc, int index);
    int LastCell() const { return m_nColourCount - 1; }
    int MoveByKey(UINT key) const;

    COLORREF m_clrDefault = RGB(255, 255, 255);
    int m_nColourCount = kColourCount;
    int m_nColumns = kColumns;
    int m_nRows = 5;
    int m_nCellSize = 18;
    int m_nMargin;
    int m_nCurrent = kNone;
    int m_nChosen = kNone;
    std::string m_strDefaultText;
    std::string m_strCustomText;
    RECT m_rcCustomBox = {0, 0, 0, 0};
    RECT m_rcDefaultBox = {0, 0, 0, 0};
    RECT m_rcWindow = {0, 0, 0, 0};
    CFont m_font;
    HPALETTE m_hPalette = nullptr;
    COLORREF m_clrStart;
    COLORREF m_clrColour;
    HWND m_hToolTip = nullptr;
    HWND m_hParentWnd;
    BOOL m_bDialogOpen = FALSE;
    CSkinGlobals m_globals;
};
