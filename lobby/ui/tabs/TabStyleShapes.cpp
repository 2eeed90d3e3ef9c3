/*
 * Paints tabs as plain GDI shapes: filled polygons, framed boxes and flat backgrounds. The number
 * given to the constructor selects the margins once and is read again later to pick the painter
 * type, the strip's frame colour and the way a button is drawn. Colours and captions come through
 * m_pDrawer, which DrawSingleButton dereferences without a check, so the drawer and its painter
 * have to be in place before painting starts.
 */
#include "ui/tabs/TabStyleShapes.h"

#include "ui/skin/DrawHelpers.h"
#include "ui/tabs/TabCore.h"
#include "ui/tabs/TabDrawer.h"
#include "ui/tabs/TabPainter.h"

namespace {

RECT MarginsOf(int number)
{
    switch (number) {
    case 3: return RECT{15, 3, 0, 0};
    case 4: return RECT{2, 2, 4, 2};
    case 5: return RECT{4, 2, 4, 0};
    case 7: return RECT{2, 3, 2, 0};
    case 8: return RECT{0, 0, 0, 0};
    default: return RECT{2, 2, 4, 0};
    }
}

void Outline(HDC dc, const POINT* points, int count, COLORREF colour)
{
    // CLR_NONE as the edge colour means the shape gets no line at all.
    if (colour == CLR_NONE)
        return;
    CPenSelector pen(dc, colour);
    ::Polyline(dc, points, count);
}

}  // namespace

CTabStyleShapes::CTabStyleShapes(int number) : CTabStyle(MarginsOf(number)), m_nNumber(number) {}

RECT CTabStyleShapes::GetMargins() const
{
    RECT margins = m_margins;
    // The slanted sides need room that grows with the strip: at a strip height of 24 the right
    // margin becomes 2 + 12 = 14.
    if (m_nNumber == 7)
        margins.right += m_nStripHeight / 2;
    return margins;
}

int CTabStyleShapes::GetPainterType() const
{
    switch (m_nNumber) {
    case 3: return 4;
    case 8: return 1;
    default: return 2;
    }
}

RECT CTabStyleShapes::DrawStrip(CTabCore& control, HDC dc, const RECT& working)
{
    if (m_nNumber == 4)
        return GetStripRect(control, working);
    CTabPainter& painter = *m_pDrawer->m_pPainter;
    COLORREF frame = painter.m_clrFrame;
    if (m_nNumber == 3 || m_nNumber == 5)
        frame = painter.m_clrSelectedFrame[0];
    return DrawCommonStrip(control, dc, working, frame);
}

void CTabStyleShapes::DrawSingleButton(CTabCore& control, HDC dc, const CTabItem* item)
{
    CTabPainter& painter = *m_pDrawer->m_pPainter;
    const bool selected = item == control.m_pSelected;
    const RECT r = item->m_rect;
    switch (m_nNumber) {
    case 4:
        painter.DrawItemBackground(control, dc, r, item);
        break;
    case 3:
    case 7: {
        // A four-point polygon whose sides rise over half the tab's height.
        const int rise = (r.bottom - r.top) / 2;
        // A tab 60 wide and 20 high at the origin has rise 10 and the corners (0,20), (10,0),
        // (50,0), (60,20). The fifth point repeats the first, so points 3 and 4 together are the
        // base line.
        const POINT shape[5] = {{r.left, r.bottom}, {r.left + rise, r.top}, {r.right - rise, r.top},
                                {r.right, r.bottom}, {r.left, r.bottom}};
        const COLORREF fill = painter.GetItemColor(control, item);
        {
            CPenSelector pen(dc, fill);
            CBrushSelector brush(dc, fill);
            ::Polygon(dc, shape, 4);
        }
        const COLORREF* edges = selected ? painter.m_edgeSelected : painter.m_edgeNormal;
        Outline(dc, shape, 4, edges[0]);
        // The outline leaves the base open. For the selected tab the base is drawn in the fill
        // colour, so no edge separates the tab from what lies under it.
        if (selected)
            Outline(dc, shape + 3, 2, fill);
        break;
    }
    default: {
        painter.FillItem(control, dc, r, item);
        const bool framed = m_nNumber == 6 || m_nNumber == 2 || m_nNumber == 8 || (m_nNumber == 5 && selected);
        if (framed) {
            CBrush brush;
            brush.CreateSolidBrush(selected ? painter.m_clrSelectedFrame[0] : painter.m_clrFrame);
            ::FrameRect(dc, &r, brush);
        } else if (m_nNumber == 5) {
            // An unselected tab of style 5 has no frame, only a one-pixel separator on its right
            // edge, two pixels short at both ends.
            FillSolidRect(dc, RECT{r.right - 1, r.top + 2, r.right, r.bottom - 2}, painter.m_clr3DShadow);
        }
        if (m_nNumber == 2) {
            // Rounded: the corner pixels take the strip's colour again.
            const POINT corners[8] = {{r.left, r.top}, {1, 0}, {r.right - 1, r.top}, {-1, 0},
                                      {r.left, r.bottom - 1}, {1, 0}, {r.right - 1, r.bottom - 1}, {-1, 0}};
            AntialiasPixels(dc, corners, 8);
        }
        break;
    }
    }
    m_pDrawer->DrawItemText(control, dc, item, r, TRUE);
}
