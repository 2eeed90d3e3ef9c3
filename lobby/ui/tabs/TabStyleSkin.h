// Style 9: tabs drawn from the skin's two-cell bitmaps (cell 0 selected,
// cell 1 normal) and the strip from ControlUnit 12 of the scene skin. The
// main window's room tabs and category tabs use it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "GdiObject.h"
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

    // A middle piece one pixel thick along its run, as image and mask of
    // each cell drawn out of the image list: stretched along a run in two
    // blits, it gives the pixels of drawing the cell at every position.
    struct RunCells
    {
        CBitmap image[2], mask[2];
    };
    void PrepareRun(Piece piece, SIZE cell, RunCells& run);
    // Draws the piece's cell at every position of the run (length pixels
    // from x, y, rightwards or downwards).
    void DrawRun(HDC dc, Piece piece, const RunCells& run, int cell, int x, int y, int length);

    HIMAGELIST m_images[kPieces] = {};
    RunCells m_midRun, m_midHorzRun;
    int m_nUpWidth = 0, m_nUpHeight = 0, m_nDownHeight = 0;
    int m_nLeftWidth = 0, m_nLeftHeight = 0, m_nRightWidth = 0;
};
