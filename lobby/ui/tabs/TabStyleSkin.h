// Style 9: tabs drawn from the skin's two-cell bitmaps (cell 0 selected,
// cell 1 normal) and the strip from ControlUnit 12 of the scene skin. The
// main window's room tabs and category tabs use it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "ui/tabs/TabStyle.h"

class CTabStyleSkin : public CTabStyle
{
public:
    CTabStyleSkin();
    ~CTabStyleSkin() override;

    int GetStripHeight(CTabCore&) override { return 23; }
    RECT DrawStrip(CTabCore& control, HDC dc, const RECT& working) override;
    void DrawSingleButton(CTabCore& control, HDC dc, const CTabItem* item) override;
    int GetPainterType() const override { return 4; }

    // FALSE when a bitmap was missing: captions only.
    BOOL HasPictures() const { return m_images[0] != nullptr; }

private:
    enum Piece { kUp, kLeft, kDown, kRight, kMid, kMidHorz, kPieces };

    HIMAGELIST m_images[kPieces] = {};
    int m_nUpWidth = 0, m_nUpHeight = 0, m_nDownHeight = 0;
    int m_nLeftWidth = 0, m_nLeftHeight = 0, m_nRightWidth = 0;
};
