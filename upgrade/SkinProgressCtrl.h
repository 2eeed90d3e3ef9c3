// The agent's flat progress bar: white, filled from the left in a shade of
// the button face, with a one-pixel black frame. It keeps range, step and
// position itself and passes them on to the system's control.
#pragma once

#include "Window.h"

class CSkinProgressCtrl : public CWindow
{
public:
    // The position goes to the lower bound.
    void SetRange(int lower, int upper);
    void SetPos(int position);
    void SetStep(int step);
    int GetPos() const { return m_nPos; }
    int GetLower() const { return m_nLower; }
    int GetUpper() const { return m_nUpper; }
    // Width of the filled part for a client area of that width.
    int FillWidth(int clientWidth) const;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC) override { return TRUE; }

private:
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    int m_nPos = 0;
};
