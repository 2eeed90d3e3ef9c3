/*
 * Supplies the colours and fills for the tabs, the strip, the page area and the strip buttons. A
 * painter is created by number, and its RefreshMetrics has to run before it draws, because that
 * loads the colour members. Each derived RefreshMetrics calls its base first and then replaces
 * some of the values, so the last assignment decides. The drawing methods read the selection and
 * the drawer's flags at the time of the call, while colours that depend on the style number or
 * plain colours change only with the next refresh.
 */
#include "ui/tabs/TabPainter.h"

#include "ui/skin/ColorScheme.h"
#include "ui/skin/DrawHelpers.h"
#include "ui/tabs/TabCore.h"
#include "ui/tabs/TabDrawer.h"
#include "ui/skin/UxTheme.h"

namespace {

COLORREF C(int index)
{
    return g_colorScheme.GetColor(index);
}

// The bottom and right lines are drawn last, so the top-right and bottom-left corners get the
// second colour. Callers exchange the two colours to turn a raised edge into a sunken one.
void FrameTwoColours(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolidRect(dc, RECT{r.left, r.top, r.right, r.top + 1}, topLeft);
    FillSolidRect(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, topLeft);
    FillSolidRect(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    FillSolidRect(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

void FillChecker(HDC dc, const RECT& rect)
{
    static const WORD pattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP bitmap = ::CreateBitmap(8, 8, 1, 1, pattern);
    // A monochrome pattern brush has no colours of its own: it takes them from the DC's text and
    // background colours. Both are set for the fill and put back, so the caller's text colour
    // survives.
    HBRUSH brush = ::CreatePatternBrush(bitmap);
    const COLORREF oldText = ::SetTextColor(dc, ::GetSysColor(COLOR_BTNFACE));
    const COLORREF oldBack = ::SetBkColor(dc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    ::FillRect(dc, &rect, brush);
    ::SetTextColor(dc, oldText);
    ::SetBkColor(dc, oldBack);
    ::DeleteObject(brush);
    ::DeleteObject(bitmap);
}

struct LunaColours
{
    // The rows of kLuna are filled by position, so a change of the field order must be made in the
    // table too.
    COLORREF frame, stripFrom, stripTo, clientFrom, clientTo, selectedFrame, shadow, dark, normalFill, buttonFrame;
};

// Row n belongs to luna variant n + 1; CTabPainterOrange subtracts 1 after checking for 1 to 3.
const LunaColours kLuna[3] = {
    {0x9C613B, 0xFADAC4, 0xFEFDFC, 0xF5BE9E, 0xFADAC4, 0x800000, 0xF1A675, 0x9A3500, 0xF6C0A2, 0x800000},
    {0x588060, 0xE4F1F2, 0xFEFEFC, 0xA7D9D9, 0xE4F1F2, 0x385D3F, 0x8CC2B0, 0x6B7760, 0xAADED0, 0x385D3F},
    {0x947C7C, 0xF7F3F3, 0xFEFEFC, 0xE5D7D7, 0xF7F3F3, 0x6F4B4B, 0xCEB9BA, 0x927476, 0xE6D9D9, 0x6F4B4B},
};

}  // namespace

// The caller owns the result and has to call RefreshMetrics on it, as CTabDrawer::SetPainter does.
// The drawer must outlive the painter, which keeps the pointer.
CTabPainter* CreateTabPainter(int number, CTabDrawer* drawer)
{
    switch (number) {
    case 2:
        return new CTabPainterFlat(drawer);
    case 4:
        return new CTabPainterOrange(drawer);
    case 8:
        return new CTabPainterThemed(drawer);
    default:
        return new CTabPainterDefault(drawer);
    }
}

CTabPainter::CTabPainter(CTabDrawer* drawer)
    : m_clrTextNormal(::GetSysColor(COLOR_BTNTEXT)), m_clrTextSelected(::GetSysColor(COLOR_BTNTEXT)), m_pDrawer(drawer)
{
}

void CTabPainter::RefreshMetrics()
{
    // Comes first because the C() calls below read the scheme.
    g_colorScheme.Refresh(FALSE);
    const bool style7 = m_pDrawer->m_nStyle == 7;
    m_clrFrame = C(16);
    m_clrInnerFrame = C(15);
    m_clrHighlight = C(20);
    m_clrStrip[0] = m_clrStrip[1] = C(15);
    m_clrClient[0] = m_clrStrip[0];
    m_clrClient[1] = m_clrStrip[1];
    m_clrSelectedFill = style7 ? C(5) : C(15);
    m_clrNormalFill = C(15);
    m_clrTextNoHighlight = C(18);
    m_clrTextHot = RGB(255, 255, 255);
    m_clrTextDisabled = C(17);
    m_clrSelected[0] = m_clrSelected[1] = C(5);
    m_clrSelectedFrame[0] = m_clrSelectedFrame[1] = C(13);
    m_clr3DLight = C(20);
    m_clr3DShadow = C(16);
    m_clr3DDark = C(21);
    // Both sets have six entries, and CLR_NONE marks one without a colour. The default and orange
    // painters overwrite both sets whole.
    const COLORREF selectedEdges[6] = {C(18), C(16), C(18), CLR_NONE, CLR_NONE, CLR_NONE};
    const COLORREF normalEdges[6] = {C(18), C(16), C(18), C(5), C(16), CLR_NONE};
    std::copy(selectedEdges, selectedEdges + 6, m_edgeSelected);
    std::copy(normalEdges, normalEdges + 6, m_edgeNormal);
    m_clrButtonFrame = C(16);
    m_clrButtonText = C(18);
}

// The first matching state wins: disabled, then a control without highlight, then hot, then
// selected. A selected tab under the pointer therefore gets the hot colour. DrawItemText reads the
// result back from the DC.
void CTabPainter::SetItemTextColor(const CTabCore& control, HDC dc, const CTabItem* item)
{
    COLORREF colour = m_clrTextNormal;
    if (!item->m_bEnabled)
        colour = m_clrTextDisabled;
    else if (!control.m_bHighlight)
        colour = m_clrTextNoHighlight;
    else if (item == control.m_pHot)
        colour = m_clrTextHot;
    else if (item == control.m_pSelected)
        colour = m_clrTextSelected;
    ::SetTextColor(dc, colour);
}

// A null item counts as not selected and gets the normal fill, even with item colours on.
COLORREF CTabPainter::GetItemColor(const CTabCore& control, const CTabItem* item) const
{
    if (m_pDrawer->m_bItemColors && item)
        return control.GetItemColor(item);
    return item && item == control.m_pSelected ? m_clrSelectedFill : m_clrNormalFill;
}

COLORREF CTabPainter::FillItem(CTabCore& control, HDC dc, const RECT& rect, const CTabItem* item)
{
    const COLORREF colour = GetItemColor(control, item);
    FillSolidRect(dc, rect, colour);
    return colour;
}

// The page area takes the selected tab's colour, so the two look joined. Without a selection it
// uses the selected fill, since GetItemColor would give the normal one for null.
void CTabPainter::FillClient(CTabCore& control, HDC dc, const RECT& rect)
{
    const COLORREF colour = control.m_pSelected ? GetItemColor(control, control.m_pSelected) : m_clrSelectedFill;
    FillSolidRect(dc, rect, colour);
}

void CTabPainter::FillStrip(CTabCore&, HDC dc, const RECT& rect)
{
    FillGradientPair(dc, rect, m_clrStrip[0], m_clrStrip[1]);
}

// The colours are meant for tabs on top; at the bottom and on the right the ends are exchanged to
// mirror the gradient. Inverting exchanges them once more, so an inverted pair at the bottom is
// passed on in its given order.
void CTabPainter::FillGradientPair(HDC dc, const RECT& rect, COLORREF from, COLORREF to) const
{
    // Tested before the exchange, because only the first colour is checked for the checker code,
    // which isn't a real colour for a gradient.
    if (from == kCheckerColour) {
        FillChecker(dc, rect);
        return;
    }
    if (m_pDrawer->m_bInvertGradients)
        std::swap(from, to);
    switch (m_pDrawer->m_nPosition) {
    case CTabDrawer::kLeft:
        FillGradient(dc, rect, from, to, TRUE);
        break;
    case CTabDrawer::kBottom:
        FillGradient(dc, rect, to, from, FALSE);
        break;
    case CTabDrawer::kRight:
        FillGradient(dc, rect, to, from, TRUE);
        break;
    default:
        FillGradient(dc, rect, from, to, FALSE);
        break;
    }
}

// Only the selected tab gets a fill and a frame; the others keep the background already painted
// and add a separator. With item colours on, both gradient ends are the same, which also replaces
// the default painter's checker.
void CTabPainter::DrawItemBackground(CTabCore& control, HDC dc, const RECT& rect, const CTabItem* item)
{
    if (item == control.m_pSelected) {
        const COLORREF first = m_pDrawer->m_bItemColors ? control.GetItemColor(item) : m_clrSelected[0];
        const COLORREF second = m_pDrawer->m_bItemColors ? first : m_clrSelected[1];
        FillGradientPair(dc, rect, first, second);
        FrameTwoColours(dc, rect, m_clrSelectedFrame[0], m_clrSelectedFrame[1]);
        return;
    }
    // A 2-pixel etched separator at the tab's end, inset 2 pixels.
    if (m_pDrawer->IsHorizontal()) {
        // For a tab with right edge 100 and rows 0 to 20, the two lines fill columns 98 and 99
        // from row 2 to row 17.
        FillSolidRect(dc, RECT{rect.right - 2, rect.top + 2, rect.right - 1, rect.bottom - 2}, C(16));
        FillSolidRect(dc, RECT{rect.right - 1, rect.top + 2, rect.right, rect.bottom - 2}, C(20));
    } else {
        FillSolidRect(dc, RECT{rect.left + 2, rect.bottom - 2, rect.right - 2, rect.bottom - 1}, C(16));
        FillSolidRect(dc, RECT{rect.left + 2, rect.bottom - 1, rect.right - 2, rect.bottom}, C(20));
    }
}

// Pressed is tested before hot, so a held button looks sunken even with the pointer over it. The
// result is {1, 1} only while pressed, the usual one-pixel shift of a pushed button. A disabled
// button gets the text colour but no frame.
POINT CTabPainter::FillButtonClassic(HDC dc, const CTabBarButton& button)
{
    ::SetTextColor(dc, C(18));
    if (!button.m_bEnabled)
        return POINT{0, 0};
    if (button.m_bPressed) {
        FrameTwoColours(dc, button.m_rect, C(16), C(20));
        return POINT{1, 1};
    }
    if (button.m_bHot)
        FrameTwoColours(dc, button.m_rect, C(20), C(16));
    return POINT{0, 0};
}

POINT CTabPainter::FillButton(HDC dc, const CTabBarButton& button)
{
    return FillButtonClassic(dc, button);
}

void CTabPainterDefault::RefreshMetrics()
{
    CTabPainter::RefreshMetrics();
    // FillGradientPair turns this code into the checker fill, so the selected tab's background is
    // a pattern instead of a gradient.
    m_clrSelected[0] = m_clrSelected[1] = kCheckerColour;
    m_clrSelectedFrame[0] = C(16);
    m_clrSelectedFrame[1] = C(20);
    const COLORREF selectedEdges[6] = {C(18), C(18), C(18), C(5), C(16), C(16)};
    const COLORREF normalEdges[6] = {C(18), C(18), C(18), CLR_NONE, CLR_NONE, CLR_NONE};
    std::copy(selectedEdges, selectedEdges + 6, m_edgeSelected);
    std::copy(normalEdges, normalEdges + 6, m_edgeNormal);
    // Style 7 reverses the base class's choice: there the selected fill is C(5) and the normal one
    // C(15).
    if (m_pDrawer->m_nStyle == 7) {
        m_clrSelectedFill = C(15);
        m_clrNormalFill = C(5);
        m_clrFrame = C(18);
    }
}

void CTabPainterFlat::RefreshMetrics()
{
    CTabPainter::RefreshMetrics();
    const int style = m_pDrawer->m_nStyle;
    // Styles 7 and 4 keep the base colours for strip and page area. FillButton makes the same
    // split, so a change to one condition belongs in both.
    if (style != 7 && style != 4) {
        m_clrStrip[0] = m_clrStrip[1] = C(48);
        m_clrClient[0] = m_clrClient[1] = C(48);
    }
    if (style == 5)
        m_clrTextNoHighlight = C(49);
}

POINT CTabPainterFlat::FillButton(HDC dc, const CTabBarButton& button)
{
    const int style = m_pDrawer->m_nStyle;
    if (style == 7 || style == 4)
        return FillButtonClassic(dc, button);
    FrameTwoColours(dc, button.m_rect, C(18), C(15));
    ::SetTextColor(dc, C(49));
    return POINT{0, 0};
}

// Sets scheme colours first, then replaces most of them when a luna variant applies. The edge sets
// and the style 4 case come last because they build on or override what the variant left.
void CTabPainterOrange::RefreshMetrics()
{
    CTabPainter::RefreshMetrics();
    m_clrStrip[0] = C(15);
    m_clrStrip[1] = CColorScheme::LightColor(C(15), C(5), 205);
    m_clrInnerFrame = 0xDCA721;
    m_clrSelected[0] = m_clrSelected[1] = C(36);
    m_clrSelectedFrame[0] = m_clrSelectedFrame[1] = C(37);
    m_clrTextHot = 0xB7C1D4;
    m_clrClient[0] = m_clrStrip[0];
    m_clrClient[1] = m_clrStrip[1];
    // Plain colours force 0, and a value outside 1 to 3 is treated like 0 here and in FillButton.
    m_nLuna = m_pDrawer->m_bPlainColors ? 0 : GetLunaVariant();
    if (m_nLuna >= 1 && m_nLuna <= 3) {
        const LunaColours& luna = kLuna[m_nLuna - 1];
        m_clrFrame = luna.frame;
        m_clrStrip[0] = luna.stripFrom;
        m_clrStrip[1] = luna.stripTo;
        m_clrClient[0] = luna.clientFrom;
        m_clrClient[1] = luna.clientTo;
        m_clrSelected[0] = m_clrSelected[1] = 0x6FC0FF;
        m_clrSelectedFrame[0] = m_clrSelectedFrame[1] = luna.selectedFrame;
        m_clr3DShadow = luna.shadow;
        m_clr3DDark = luna.dark;
        m_clrSelectedFill = 0x73C2FF;
        m_clrNormalFill = luna.normalFill;
        m_clrButtonFrame = luna.buttonFrame;
    } else {
        m_clrSelectedFill = C(36);
    }
    // Runs after the luna block so that the edges take the final m_clrFrame. The first three
    // entries get it, the last three stay without a colour.
    for (int i = 0; i < 6; ++i)
        m_edgeSelected[i] = m_edgeNormal[i] = i < 3 ? m_clrFrame : CLR_NONE;
    // Style 4 has a flat strip and page area, so this also undoes the luna gradients set above.
    if (m_pDrawer->m_nStyle == 4) {
        m_clrStrip[0] = m_clrStrip[1] = C(15);
        m_clrClient[0] = m_clrClient[1] = C(15);
    }
}

// The gradient depends only on the selection; item colours aren't looked at. The first colour is
// returned to stand for the whole fill, and it is the one given, even when FillGradientPair
// exchanges the ends.
COLORREF CTabPainterOrange::FillItem(CTabCore& control, HDC dc, const RECT& rect, const CTabItem* item)
{
    const bool selected = item == control.m_pSelected;
    const COLORREF from = selected ? 0x007AFF : 0x19C4FF;
    const COLORREF to = selected ? 0x0A7A7A : 0x23C4FF;
    FillGradientPair(dc, rect, from, to);
    return from;
}

// Pressed wins over hot, and an idle button is left unpainted apart from the text colour. The
// result is {0, 0} in each case, so a pressed button shows by its colours and not by a shift.
POINT CTabPainterOrange::FillButton(HDC dc, const CTabBarButton& button)
{
    const bool pressedInside = button.m_bPressed;
    const bool hot = button.m_bHot && !pressedInside;
    if (!hot && !pressedInside) {
        ::SetTextColor(dc, C(18));
        return POINT{0, 0};
    }
    if (m_nLuna >= 1 && m_nLuna <= 3) {
        if (hot)
            FillGradient(dc, button.m_rect, 0xC8F2FF, 0x97D4FF, FALSE);
        else
            FillGradient(dc, button.m_rect, 0x4B8EFE, 0x8BCFFF, FALSE);
        FrameTwoColours(dc, button.m_rect, m_clrButtonFrame, m_clrButtonFrame);
        ::SetTextColor(dc, C(18));
        return POINT{0, 0};
    }
    FillSolidRect(dc, button.m_rect, hot ? C(31) : C(33));
    FrameTwoColours(dc, button.m_rect, hot ? C(32) : C(50), hot ? C(32) : C(50));
    ::SetTextColor(dc, hot ? C(45) : C(47));
    return POINT{0, 0};
}

CTabPainterThemed::CTabPainterThemed(CTabDrawer* drawer)
    : CTabPainterDefault(drawer), m_tabTheme(new CUxTheme), m_toolbarTheme(new CUxTheme)
{
}

CTabPainterThemed::~CTabPainterThemed() = default;

// Asked again at each drawing call, so the painter falls back to the default look when theming is
// off or the theme didn't open.
BOOL CTabPainterThemed::IsThemed()
{
    return m_tabTheme->IsAppThemed() && m_tabTheme->IsOpen();
}

void CTabPainterThemed::RefreshMetrics()
{
    CTabPainterDefault::RefreshMetrics();
    // Opened before IsThemed is asked, since that tests whether the tab theme is open. Until then
    // the constructor's theme objects are only created.
    m_tabTheme->Open(nullptr, L"TAB");
    m_toolbarTheme->Open(nullptr, L"TOOLBAR");
    if (IsThemed())
        m_clrTextHot = m_clrTextNormal;
}

void CTabPainterThemed::DrawPane(CTabCore& control, HDC dc, const RECT& rect)
{
    if (IsThemed())
        m_tabTheme->DrawBackground(dc, 9, 1, &rect, nullptr);
    else
        CTabPainterDefault::DrawPane(control, dc, rect);
}

COLORREF CTabPainterThemed::FillItem(CTabCore& control, HDC dc, const RECT& rect, const CTabItem* item)
{
    if (!IsThemed())
        return CTabPainterDefault::FillItem(control, dc, rect, item);
    // Selected wins over hot, so the selected tab looks the same with the pointer over it.
    const int state = item == control.m_pSelected ? 3 : item == control.m_pHot ? 5 : 1;
    m_tabTheme->DrawBackground(dc, 1, state, &rect, nullptr);
    // The theme has painted the tab already; this colour only serves as the return value that
    // FillItem owes its caller.
    return GetItemColor(control, item);
}

POINT CTabPainterThemed::FillButton(HDC dc, const CTabBarButton& button)
{
    if (!IsThemed())
        return CTabPainterDefault::FillButton(dc, button);
    // Pressed is tested first, so a held button that is also hot gets state 3.
    const int state = button.m_bPressed ? 3 : button.m_bHot ? 2 : 1;
    m_toolbarTheme->DrawBackground(dc, 1, state, &button.m_rect, nullptr);
    ::SetTextColor(dc, C(18));
    return POINT{0, 0};
}
