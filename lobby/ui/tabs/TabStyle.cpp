/*
 * Works out where the strip, the tabs and the page pane of one tab control lie, and paints them.
 * Reposition measures the tabs and stores their rectangles and the strip in the control;
 * DrawControl reads the stored tab rectangles without computing them, so a layout has to come
 * first. Both derive the strip from the same working rectangle through virtual methods, so a
 * derived style can replace single steps. The layout and drawing read m_pDrawer, which starts as
 * null and must be set beforehand.
 */
#include "ui/tabs/TabStyle.h"

#include <algorithm>

#include "DeviceContext.h"
#include "ui/skin/DrawHelpers.h"
#include "ui/tabs/TabCore.h"
#include "ui/tabs/TabDrawer.h"
#include "ui/tabs/TabPainter.h"
#include "ui/tabs/TabStyleClassic.h"
#include "ui/tabs/TabStyleShapes.h"
#include "ui/tabs/TabStyleSkin.h"

// The caller owns the new object and has to set its m_pDrawer before asking for a layout. Numbers
// 2 to 8 share one class, which receives the number.
CTabStyle* CreateTabStyle(int number)
{
    switch (number) {
    case 1:
        return new CTabStyleClassic(TRUE);
    case 2: case 3: case 4: case 5: case 6: case 7: case 8:
        return new CTabStyleShapes(number);
    case 9:
        return new CTabStyleSkin;
    default:
        return new CTabStyleClassic(FALSE);
    }
}

// The height of one blank serves as the line height. A height of 16 gives 19 and is raised to 23,
// a height of 24 gives 27. If the measurement fails, blank stays zero and 23 applies.
void CTabStyle::RefreshMetrics()
{
    HDC screen = ::GetDC(nullptr);
    SIZE blank = {0, 0};
    ::GetTextExtentPoint32A(screen, " ", 1, &blank);
    ::ReleaseDC(nullptr, screen);
    m_nStripHeight = std::max(23, static_cast<int>(blank.cy) + 3);
}

int CTabStyle::GetStripHeight(CTabCore& control)
{
    const RECT& text = m_pDrawer->m_rcTextMargins;
    int height = m_nStripHeight + text.top + text.bottom;
    SIZE minimum;
    control.GetItemMetrics(nullptr, &minimum, nullptr);
    height = std::max<int>(height, minimum.cy);
    if (m_pDrawer->m_bShowImages) {
        // The larger side counts, so the image fits whichever way the strip runs. Without text
        // margins a 16 × 16 image needs 20 pixels, less than the base of 23; a 32 × 32 image needs
        // 36.
        const SIZE image = m_pDrawer->m_sizeImage;
        height = std::max<int>(height, std::max(image.cx, image.cy) + 4 + text.top + text.bottom);
    }
    return height;
}

// Only the top strip leaves out its outer margin; the other positions return the full band. With
// m.top 3, m.bottom 0 and a height of 23, the band is 26 and the top strip runs from w.top + 3 to
// w.top + 26.
RECT CTabStyle::GetStripRect(CTabCore& control, const RECT& w)
{
    const RECT m = GetMargins();
    const int band = m.top + m.bottom + GetStripHeight(control);
    switch (m_pDrawer->m_nPosition) {
    case CTabDrawer::kLeft:
        return RECT{w.left, w.top, w.left + band, w.bottom};
    case CTabDrawer::kBottom:
        return RECT{w.left, w.bottom - band, w.right, w.bottom};
    case CTabDrawer::kRight:
        return RECT{w.right - band, w.top, w.right, w.bottom};
    default:
        return RECT{w.left, w.top + m.top, w.right, w.top + band};
    }
}

// The pane overlaps the strip by one pixel, so the pane's edge line falls on the strip's last row
// or column before the page.
RECT CTabStyle::GetClientPaneRect(CTabCore& control, const RECT& w)
{
    const RECT strip = GetStripRect(control, w);
    RECT pane = w;
    switch (m_pDrawer->m_nPosition) {
    case CTabDrawer::kLeft:
        pane.left = strip.right - 1;
        break;
    case CTabDrawer::kBottom:
        pane.bottom = strip.top + 1;
        break;
    case CTabDrawer::kRight:
        pane.right = strip.left + 1;
        break;
    default:
        pane.top = strip.bottom - 1;
        break;
    }
    return pane;
}

RECT CTabStyle::GetClientMargins() const
{
    return m_pDrawer->m_rcClientMargins;
}

int CTabStyle::GetItemWidth(CTabCore& control, HDC dc, const CTabItem* item)
{
    return m_pDrawer->DrawItemText(control, dc, item, RECT{0, 0, 0, 0}, FALSE);
}

RECT CTabStyle::GetWorkingRect(CTabCore& control) const
{
    RECT w = control.m_rcControl;
    // These values must equal the sum of the two deflations in DrawControl, {1, 1, 1, 1} and {1,
    // 0, 1, 1}; otherwise the tabs would not lie on the painted strip.
    if (m_pDrawer->m_bStaticFrame)
        w = m_pDrawer->DeflateByPosition(w, RECT{2, 1, 2, 2});
    return m_pDrawer->DeflateByPosition(w, m_pDrawer->m_rcControlMargins);
}

void CTabStyle::Reposition(CTabCore& control, HDC dc)
{
    const RECT w = GetWorkingRect(control);
    control.m_rcStrip = GetStripRect(control, w);
    const RECT m = GetMargins();
    const int h = GetStripHeight(control);
    const bool horizontal = m_pDrawer->IsHorizontal();
    const int position = m_pDrawer->m_nPosition;

    for (CTabItem* item : control.m_items) {
        item->m_nWidth = item->m_bVisible ? GetItemWidth(control, dc, item) : 0;
        RECT& r = item->m_rect;
        if (horizontal) {
            r.top = position == CTabDrawer::kTop ? w.top + m.top : w.bottom - m.top - h;
            r.bottom = r.top + h;
        } else {
            r.left = position == CTabDrawer::kLeft ? w.left + m.left : w.right - m.top - h;
            r.right = r.left + h;
        }
    }

    int available = (horizontal ? w.right - w.left : w.bottom - w.top) - m.left - m.right;
    for (const CTabBarButton* button : control.m_buttons) {
        if (button->m_nShowMode == CTabBarButton::kAlways)
            available -= horizontal ? button->m_nWidth : button->m_nHeight;
    }
    // Fitting needs the measured widths, so it follows the loop above and precedes the placing of
    // the tabs.
    if (m_pDrawer->m_nLayout == CTabDrawer::kLayoutFit)
        control.FitItems(available);

    // With an area of 300, tabs totalling 500 and an offset of -250, only 250 pixels would be
    // filled, so the offset becomes -200. If the tabs total 300 or less, it becomes 0.
    if (control.m_nScrollOffset < 0) {
        // Never leave empty space at the end while scrolled.
        const RECT area = m_pDrawer->GetTabArea(control, w);
        const int length = horizontal ? area.right - area.left : area.bottom - area.top;
        const int total = control.GetTotalWidth();
        if (total + control.m_nScrollOffset < length)
            control.m_nScrollOffset = length - total < 1 ? length - total : 0;
    }

    // Neighbouring tabs overlap by 10 pixels.
    int next = (horizontal ? w.left : w.top) + m.left + control.m_nScrollOffset;
    // A tab of width 80 placed at 0 ends at 73 and the next starts at 63; in a vertical strip it
    // ends at 70 and the next starts at 60.
    for (CTabItem* item : control.m_items) {
        RECT& r = item->m_rect;
        if (horizontal) {
            r.left = next;
            r.right = next + item->m_nWidth - 7;
            next = r.right - 10;
        } else {
            r.top = next;
            r.bottom = next + item->m_nWidth - 10;
            next = r.bottom - 10;
        }
    }

    const RECT area = m_pDrawer->GetTabArea(control, w);
    if (horizontal)
        control.m_rcStrip.right = area.right;
    else
        control.m_rcStrip.bottom = area.bottom;
}

void CTabStyle::AdjustClientRect(CTabCore& control, RECT& rect)
{
    rect = m_pDrawer->DeflateByPosition(rect, m_pDrawer->m_rcControlMargins);
    rect = GetClientPaneRect(control, rect);
    rect = m_pDrawer->DeflateByPosition(rect, GetClientMargins());
}

RECT CTabStyle::DrawStrip(CTabCore& control, HDC dc, const RECT& working)
{
    return DrawCommonStrip(control, dc, working, m_pDrawer->m_pPainter->m_clrFrame);
}

RECT CTabStyle::DrawCommonStrip(CTabCore& control, HDC dc, const RECT& working, COLORREF frame)
{
    CTabPainter* painter = m_pDrawer->m_pPainter;
    const RECT strip = GetStripRect(control, working);
    painter->FillStrip(control, dc, strip);
    const RECT pane = GetClientPaneRect(control, working);
    // The pane comes after the strip because they share one pixel, where the frame line has to
    // stay on top. In a mode other than 0 and 1 the pane is neither filled nor framed.
    if (m_pDrawer->m_nClientFrame == 0) {
        painter->FillClient(control, dc, pane);
        CBrush brush;
        brush.CreateSolidBrush(frame);
        ::FrameRect(dc, &pane, brush);
    } else if (m_pDrawer->m_nClientFrame == 1) {
        RECT edge = pane;
        switch (m_pDrawer->m_nPosition) {
        case CTabDrawer::kLeft: edge.right = edge.left + 1; break;
        case CTabDrawer::kBottom: edge.top = edge.bottom - 1; break;
        case CTabDrawer::kRight: edge.left = edge.right - 1; break;
        default: edge.bottom = edge.top + 1; break;
        }
        FillSolidRect(dc, edge, frame);
    }
    return strip;
}

void CTabStyle::DrawControl(CTabCore& control, HDC dc, RECT rect)
{
    CTabDrawer& drawer = *m_pDrawer;
    CTabPainter& painter = *drawer.m_pPainter;
    if (drawer.m_bStaticFrame) {
        CBrush outer, inner;
        outer.CreateSolidBrush(painter.m_clrFrame);
        inner.CreateSolidBrush(painter.m_clrInnerFrame);
        ::FrameRect(dc, &rect, outer);
        rect = drawer.DeflateByPosition(rect, RECT{1, 1, 1, 1});
        ::FrameRect(dc, &rect, inner);
        rect = drawer.DeflateByPosition(rect, RECT{1, 0, 1, 1});
    }
    if (drawer.m_bFillBackground)
        FillSolidRect(dc, rect, CTabDrawer::kBackground);
    rect = drawer.DeflateByPosition(rect, drawer.m_rcControlMargins);
    ::SetBkMode(dc, TRANSPARENT);
    // Without background filling only the rectangle is computed; neither strip nor pane is
    // painted.
    RECT strip = drawer.m_bFillBackground ? DrawStrip(control, dc, rect) : GetStripRect(control, rect);
    const bool horizontal = drawer.IsHorizontal();
    for (const CTabBarButton* button : control.m_buttons) {
        // A button without a place must not count, or its empty rectangle could pull the end of
        // the strip back over the tabs.
        if (::IsRectEmpty(&button->m_rect))
            continue;
        if (horizontal)
            strip.right = std::min(strip.right, button->m_rect.left);
        else
            strip.bottom = std::min(strip.bottom, button->m_rect.top);
    }

    // The clip ends where the first button begins. It has to be undone before the buttons are
    // painted, since they lie outside it.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, strip.left, strip.top, strip.right, strip.bottom);
    painter.DrawPane(control, dc, strip);
    for (const CTabItem* item : control.m_items) {
        RECT overlap;
        if (item->m_bVisible && ::IntersectRect(&overlap, &item->m_rect, &strip))
            DrawSingleButton(control, dc, item);
    }
    // Tabs overlap, so the selected one, already drawn in its turn, is drawn again on top of its
    // neighbours.
    if (control.m_pSelected && control.m_pSelected->m_bVisible)
        DrawSingleButton(control, dc, control.m_pSelected);
    ::RestoreDC(dc, saved);

    if (!horizontal)
        return;
    for (auto it = control.m_buttons.rbegin(); it != control.m_buttons.rend(); ++it) {
        CTabBarButton& button = **it;
        if (::IsRectEmpty(&button.m_rect))
            continue;
        const POINT shift = painter.FillButton(dc, button);
        // FillButton has left the button's text colour in the device context; the pen and the
        // brush for the symbol take it from there.
        const COLORREF text = ::GetTextColor(dc);
        CPenSelector pen(dc, text);
        CBrush brush;
        if (button.m_bEnabled)
            brush.CreateSolidBrush(text);
        CSelectObject selectBrush(dc, brush.GetSafeHandle());
        button.Draw(dc, POINT{button.m_rect.left + shift.x, button.m_rect.top + shift.y});
    }
}
