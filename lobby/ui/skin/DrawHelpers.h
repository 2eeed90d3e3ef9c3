// Small drawing helpers of the tab controls: an off-screen canvas that
// copies itself to the screen when it ends, scoped pen and brush selection,
// gradients, colour blends and pixel tricks for rounded shapes.
#pragma once

#include <windows.h>

// A memory device context over (left, top, right, bottom) of the target;
// its bitmap is right × bottom pixels, so drawing uses the target's
// coordinates. Copies the rectangle back to the target when it ends.
class CMemDC
{
public:
    CMemDC(HDC target, int left, int top, int right, int bottom);
    CMemDC(HDC target, const RECT& rect) : CMemDC(target, rect.left, rect.top, rect.right, rect.bottom) {}
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    operator HDC() const { return m_hDC; }
    HBITMAP GetBitmap() const { return m_hBitmap; }

private:
    HDC m_hTarget;
    RECT m_rect;
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOldBitmap;
};

// A solid one-pixel pen, or a solid brush, of the colour, selected for the
// scope and deleted after.
class CPenSelector
{
public:
    CPenSelector(HDC dc, COLORREF colour);
    ~CPenSelector();
    CPenSelector(const CPenSelector&) = delete;
    CPenSelector& operator=(const CPenSelector&) = delete;

private:
    HDC m_hDC;
    HPEN m_hPen;
    HGDIOBJ m_hOld;
};

class CBrushSelector
{
public:
    CBrushSelector(HDC dc, COLORREF colour);
    ~CBrushSelector();
    CBrushSelector(const CBrushSelector&) = delete;
    CBrushSelector& operator=(const CBrushSelector&) = delete;

private:
    HDC m_hDC;
    HBRUSH m_hBrush;
    HGDIOBJ m_hOld;
};

void FillSolidRect(HDC dc, const RECT& rect, COLORREF colour);
// From the first colour at the left (horizontal) or top to the second; one
// solid fill on palette displays or when both colours are equal.
void FillGradient(HDC dc, const RECT& rect, COLORREF from, COLORREF to, BOOL horizontal);
// Per channel (1 − t) × b + t × a.
COLORREF BlendColors(COLORREF a, COLORREF b, double t);
// The DC (the screen's for null) has 1 to 8 bits per pixel.
BOOL IsPaletteDisplay(HDC dc);
// Leaves the four corner pixels out of the clip region (two pixels high at
// the bottom corners).
void ExcludeCorners(HDC dc, int left, int top, int right, int bottom);
// points holds (pixel, offset to a neighbour) pairs; each pixel becomes
// the average of itself and its neighbour. count counts points.
void AntialiasPixels(HDC dc, const POINT* points, int count);
// 1 blue, 2 olive, 3 silver when the luna visual style is active, else 0.
int GetLunaVariant();
