// Styles 2 to 8, options of the control that the lobby never selects:
// rounded (2), slanted notebook (3), flat (4, 5), boxes (6), trapezoids (7)
// and full-width bars (8).
#pragma once

#include "ui/tabs/TabStyle.h"

class CTabStyleShapes : public CTabStyle
{
public:
    explicit CTabStyleShapes(int number);

    RECT GetMargins() const override;
    RECT DrawStrip(CTabCore& control, HDC dc, const RECT& working) override;
    void DrawSingleButton(CTabCore& control, HDC dc, const CTabItem* item) override;
    int GetPainterType() const override;

private:
    int m_nNumber;
};
