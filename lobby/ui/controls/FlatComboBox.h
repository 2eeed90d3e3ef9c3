// A flat combo box: a two-colour border over the system's drawing and the
// drop button from the scene skin (ControlUnit 36). Derived combos change
// its mouse and paint behaviour through the hooks.
#pragma once

#include "ComboBox.h"

class CFlatComboBox : public CComboBox
{
public:
    // The drop-down colour is kept but not drawn.
    void SetColors(COLORREF outer, COLORREF inner, COLORREF dropDown);
    void SetButtonColor(COLORREF colour) { m_clrButton = colour; }

    BOOL IsPressed() const { return m_bPressed; }
    COLORREF GetOuterColor() const { return m_clrOuter; }
    COLORREF GetInnerColor() const { return m_clrInner; }

protected:
    virtual void OnMouseMoveHook(UINT flags, POINT point);
    virtual void OnLButtonDownHook(UINT flags, POINT point);
    virtual void OnLButtonUpHook(UINT flags, POINT point);
    virtual void OnPaintHook();

    void OnMouseMove(UINT flags, POINT point) override { OnMouseMoveHook(flags, point); }
    void OnLButtonDown(UINT flags, POINT point) override { OnLButtonDownHook(flags, point); }
    void OnLButtonUp(UINT flags, POINT point) override { OnLButtonUpHook(flags, point); }
    void OnPaint() override { OnPaintHook(); }

    // The drop button's rectangle in client coordinates.
    RECT GetDropButtonRect() const;

    bool m_bPressed = false;
    COLORREF m_clrOuter = 0xb37c57;
    COLORREF m_clrInner = 0xb37c57;
    COLORREF m_clrDropDown = 0xb37c57;
    COLORREF m_clrButton = 0xb37c57;

private:
    void DrawSkinnedButton(HDC dc, const RECT& client);
};
