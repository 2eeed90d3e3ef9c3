// The push button of every skinned window: drawn entirely from three state
// bitmaps (normal, hover, pressed), cut to the shape of the pressed bitmap
// with magenta as the key colour, hover tracked with a 100 ms timer, the
// caption in 宋体 9 point.
#pragma once

#include "Button.h"
#include "GdiObject.h"
#include "ui/skin/SkinGlobals.h"

class CSkinButton : public CButton
{
public:
    CSkinButton();
    ~CSkinButton() override;

    BOOL Create(const char* caption, DWORD style, const RECT& rect, HWND parent, UINT id) override;

    // Key colour magenta, caption off, bitmap mode on; the button owns the
    // bitmaps (those it held before go back to whoever gave them). With a
    // pressed bitmap the window takes its size, or only its height when
    // keepWidth is TRUE.
    void SetBitmaps(HBITMAP normal, HBITMAP hover, HBITMAP pressed, BOOL keepWidth = FALSE);
    // Draws the bitmaps with their 10-pixel ends kept and the middle
    // stretched over the button's width; deletes the bitmaps it held before
    // that are not among the new ones.
    void SetStretchBitmaps(HBITMAP normal, HBITMAP hover, HBITMAP pressed, COLORREF captionColour);
    // The held handles (null where none); the button keeps them.
    void GetBitmaps(HBITMAP* normal, HBITMAP* hover, HBITMAP* pressed) const;
    void SetTransparentColor(COLORREF colour);
    void SetShowText(BOOL show) { m_bShowText = show; }
    void SetBitmapMode(BOOL on);
    // Cursor resource of the program; -1 for none. FALSE when it cannot be
    // loaded.
    BOOL SetButtonCursor(int cursorId);

    BOOL IsHovered() const { return m_bHovered; }

protected:
    void PreSubclassWindow() override;
    // Composes the face off screen and copies it once.
    virtual void DrawItem(DRAWITEMSTRUCT* item);

    BOOL OnReflectDrawItem(DRAWITEMSTRUCT* item) override;
    BOOL OnSetCursor(HWND window, UINT hitTest, UINT message) override;
    void OnKillFocus(HWND newFocus) override;
    void OnMouseMove(UINT flags, POINT point) override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnTimer(UINT_PTR id) override;

private:
    void DrawImage(HDC dc, const RECT& rect, HBITMAP bitmap);
    void DrawCaption(HDC dc, const RECT& item, bool pressed, bool disabled);
    void DrawClassicFrame(HDC dc, const RECT& rect, bool pressed);
    // Takes the three bitmaps, then the pressed one's size and shape.
    void HoldBitmaps(HBITMAP normal, HBITMAP hover, HBITMAP pressed, BOOL keepWidth);
    void ResizeToPressed(BOOL keepWidth);
    void RebuildRegion();

    BOOL m_bStretch = FALSE;
    CSkinGlobals m_globals;
    BOOL m_bHovered = FALSE;
    HRGN m_hRegion = nullptr;
    BOOL m_bShowText = TRUE;
    BOOL m_bClassicFrame = TRUE;
    BOOL m_bBitmapMode = FALSE;
    BOOL m_bKeyColour = FALSE;
    COLORREF m_crKey = 0;
    HCURSOR m_hCursor = nullptr;
    HBITMAP m_hPressed = nullptr;
    HBITMAP m_hHover = nullptr;
    HBITMAP m_hNormal = nullptr;
    COLORREF m_crFill = RGB(0x99, 0xcc, 0xff);
    COLORREF m_crCaption;
    CFont m_captionFont;
};
