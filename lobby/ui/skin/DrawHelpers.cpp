/*
 * Provides off-screen drawing, scoped pens and brushes, fills and pixel blending on plain GDI. The
 * scoped classes select their object on construction, and on destruction put the old one back
 * before deleting their own, since GDI does not delete an object properly while it is selected.
 * FillGradient tries the cheapest way first: a solid fill, then the system's gradient, then single
 * lines coloured by BlendColors and drawn by FillSolidRect.
 */
#include "ui/skin/DrawHelpers.h"

#include <algorithm>

#include "ui/skin/GradientFiller.h"
#include "ui/skin/UxTheme.h"

// Nothing is copied from the target beforehand, so the caller has to paint the whole rectangle.
// The bitmap is made from the target because a new memory DC is monochrome.
CMemDC::CMemDC(HDC target, int left, int top, int right, int bottom)
    : m_hTarget(target), m_rect{left, top, right, bottom}, m_hDC(::CreateCompatibleDC(target)),
      m_hBitmap(::CreateCompatibleBitmap(target, std::max(right, 1), std::max(bottom, 1))),
      m_hOldBitmap(::SelectObject(m_hDC, m_hBitmap))
{
}

// The copy has to come first, while the bitmap is still selected; the target DC must still be
// valid here.
CMemDC::~CMemDC()
{
    ::BitBlt(m_hTarget, m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, m_hDC,
             m_rect.left, m_rect.top, SRCCOPY);
    ::SelectObject(m_hDC, m_hOldBitmap);
    ::DeleteObject(m_hBitmap);
    ::DeleteDC(m_hDC);
}

CPenSelector::CPenSelector(HDC dc, COLORREF colour)
    : m_hDC(dc), m_hPen(::CreatePen(PS_SOLID, 1, colour)), m_hOld(::SelectObject(dc, m_hPen))
{
}

CPenSelector::~CPenSelector()
{
    ::SelectObject(m_hDC, m_hOld);
    ::DeleteObject(m_hPen);
}

CBrushSelector::CBrushSelector(HDC dc, COLORREF colour)
    : m_hDC(dc), m_hBrush(::CreateSolidBrush(colour)), m_hOld(::SelectObject(dc, m_hBrush))
{
}

CBrushSelector::~CBrushSelector()
{
    ::SelectObject(m_hDC, m_hOld);
    ::DeleteObject(m_hBrush);
}

void FillSolidRect(HDC dc, const RECT& rect, COLORREF colour)
{
    // An opaque text call without text fills the rectangle with the background colour, so no brush
    // is needed, but the DC's old colour must be restored.
    const COLORREF old = ::SetBkColor(dc, colour);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(dc, old);
}

COLORREF BlendColors(COLORREF a, COLORREF b, double t)
{
    auto mix = [t](int ca, int cb) { return static_cast<BYTE>(std::min(255.0, (1.0 - t) * cb + t * ca)); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

BOOL IsPaletteDisplay(HDC dc)
{
    HDC screen = dc ? nullptr : ::GetDC(nullptr);
    const int bits = ::GetDeviceCaps(dc ? dc : screen, BITSPIXEL);
    if (screen)
        ::ReleaseDC(nullptr, screen);
    return bits >= 1 && bits <= 8;
}

void FillGradient(HDC dc, const RECT& rect, COLORREF from, COLORREF to, BOOL horizontal)
{
    if (::IsRectEmpty(&rect))
        return;
    if (from == to || IsPaletteDisplay(dc)) {
        FillSolidRect(dc, rect, from);
        return;
    }
    if (g_gradientFiller.Fill(dc, rect, from, to, horizontal))
        return;
    // Without the system's gradients: one line at a time, only where the
    // clip box lets it show.
    RECT clip;
    // Without a usable clip box the whole rectangle is drawn.
    if (::GetClipBox(dc, &clip) == ERROR)
        clip = rect;
    const int extent = horizontal ? rect.right - rect.left : rect.bottom - rect.top;
    const int first = horizontal ? std::max(rect.left, clip.left) : std::max(rect.top, clip.top);
    const int last = horizontal ? std::min(rect.right, clip.right) : std::min(rect.bottom, clip.bottom);
    for (int i = first; i < last; ++i) {
        const int position = i - (horizontal ? rect.left : rect.top);
        const COLORREF colour = BlendColors(from, to, 1.0 - static_cast<double>(position) / extent);
        const RECT line = horizontal ? RECT{i, rect.top, i + 1, rect.bottom} : RECT{rect.left, i, rect.right, i + 1};
        FillSolidRect(dc, line, colour);
    }
}

// The exclusion stays in the DC after the return; a caller that draws the corners later must
// restore the clip region.
void ExcludeCorners(HDC dc, int left, int top, int right, int bottom)
{
    ::ExcludeClipRect(dc, left, top, left + 1, top + 1);
    ::ExcludeClipRect(dc, right - 1, top, right, top + 1);
    ::ExcludeClipRect(dc, left, bottom - 2, left + 1, bottom);
    ::ExcludeClipRect(dc, right - 1, bottom - 2, right, bottom);
}

void AntialiasPixels(HDC dc, const POINT* points, int count)
{
    for (int i = 0; i < count / 2; ++i) {  // whole pairs only: an odd count has no partner
        const POINT pixel = points[2 * i];
        const POINT offset = points[2 * i + 1];
        // Pairs are handled in order and written straight back, so a later pair can read a pixel
        // that is already blended.
        const COLORREF a = ::GetPixel(dc, pixel.x, pixel.y);
        const COLORREF b = ::GetPixel(dc, pixel.x + offset.x, pixel.y + offset.y);
        ::SetPixel(dc, pixel.x, pixel.y,
                   RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
                       (GetBValue(a) + GetBValue(b)) / 2));
    }
}

int GetLunaVariant()
{
    CUxTheme theme;
    return theme.GetLunaVariant();
}
