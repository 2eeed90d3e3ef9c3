// Raised property-page tabs (style 0, the rooms' chat tabs); style 1 shows
// only the caption of tabs that are neither selected nor hot.
#pragma once

#include "ui/tabs/TabStyle.h"

class CTabStyleClassic : public CTabStyle
{
public:
    explicit CTabStyleClassic(BOOL captionsOnly) : CTabStyle(RECT{2, 3, 6, 0}), m_bCaptionsOnly(captionsOnly) {}

    RECT GetClientMargins() const override;
    RECT DrawStrip(CTabCore& control, HDC dc, const RECT& working) override;
    void DrawSingleButton(CTabCore& control, HDC dc, const CTabItem* item) override;

private:
    BOOL m_bCaptionsOnly;
};
