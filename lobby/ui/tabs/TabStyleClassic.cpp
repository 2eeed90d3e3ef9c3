/*
 * Paints raised tabs and the bevelled page pane from one-pixel lines in the painter's light,
 * shadow and dark colours. The base class calls DrawStrip first and then DrawSingleButton for each
 * visible tab within the strip, with the selected tab once more at the end. Fills come before
 * lines throughout, because the lines lie on or beside the filled area.
 */
#include "ui/tabs/TabStyleClassic.h"

#include "ui/skin/DrawHelpers.h"
#include "ui/tabs/TabCore.h"
#include "ui/tabs/TabDrawer.h"
#include "ui/tabs/TabPainter.h"

namespace {

// A line of one-pixel width; a colour of CLR_NONE draws nothing.
void HLine(HDC dc, int x, int y, int length, COLORREF colour)
{
    // Callers compute the length by subtraction, so a very narrow tab can make it negative; such a
    // line is skipped.
    if (colour != CLR_NONE && length > 0)
        FillSolidRect(dc, RECT{x, y, x + length, y + 1}, colour);
}

void VLine(HDC dc, int x, int y, int length, COLORREF colour)
{
    if (colour != CLR_NONE && length > 0)
        FillSolidRect(dc, RECT{x, y, x + 1, y + length}, colour);
}

}  // namespace

RECT CTabStyleClassic::GetClientMargins() const
{
    RECT margins = m_pDrawer->m_rcClientMargins;
    // A themed pane with a full frame takes two more pixels at the right, and at the bottom for
    // top and left tabs. The base class's AdjustClientRect then applies the result by position.
    if (m_pDrawer->m_pPainter->IsThemed() && m_pDrawer->m_nClientFrame == 0) {
        margins.right += 2;
        if (m_pDrawer->m_nPosition == CTabDrawer::kTop || m_pDrawer->m_nPosition == CTabDrawer::kLeft)
            margins.bottom += 2;
    }
    return margins;
}

RECT CTabStyleClassic::DrawStrip(CTabCore& control, HDC dc, const RECT& working)
{
    CTabPainter& painter = *m_pDrawer->m_pPainter;
    const RECT strip = GetStripRect(control, working);
    // The fill reaches one pixel beyond the strip, but the rectangle returned to the caller stays
    // the plain strip.
    painter.FillStrip(control, dc, m_pDrawer->InflateByPosition(strip, RECT{0, 0, 0, 1}));
    const RECT pane = GetClientPaneRect(control, working);
    const COLORREF h = painter.m_clr3DLight, s = painter.m_clr3DShadow, d = painter.m_clr3DDark;
    const int width = pane.right - pane.left, height = pane.bottom - pane.top;
    if (m_pDrawer->m_nClientFrame == 0) {
        painter.FillClient(control, dc, pane);
        HLine(dc, pane.left, pane.top, width, h);
        VLine(dc, pane.left, pane.top, height, h);
        // The dark lines follow the light ones and so take the two corners they share, top right
        // and bottom left. The shadow lines lie one pixel further in.
        HLine(dc, pane.left, pane.bottom - 1, width, d);
        VLine(dc, pane.right - 1, pane.top, height, d);
        HLine(dc, pane.left + 1, pane.bottom - 2, width - 2, s);
        VLine(dc, pane.right - 2, pane.top + 1, height - 2, s);
    } else if (m_pDrawer->m_nClientFrame == 1) {
        switch (m_pDrawer->m_nPosition) {
        case CTabDrawer::kLeft: VLine(dc, pane.left, pane.top, height, h); break;
        case CTabDrawer::kBottom: HLine(dc, pane.left, pane.bottom - 1, width, d); break;
        case CTabDrawer::kRight: VLine(dc, pane.right - 1, pane.top, height, d); break;
        default: HLine(dc, pane.left, pane.top, width, h); break;
        }
    }
    return strip;
}

void CTabStyleClassic::DrawSingleButton(CTabCore& control, HDC dc, const CTabItem* item)
{
    CTabPainter& painter = *m_pDrawer->m_pPainter;
    const bool selected = item == control.m_pSelected;
    // A copy, so the growth of a selected tab never reaches the rectangle stored by the layout.
    RECT r = item->m_rect;
    if (m_bCaptionsOnly && !selected && item != control.m_pHot) {
        m_pDrawer->DrawItemText(control, dc, item, r, TRUE);
        return;
    }
    const COLORREF h = painter.m_clr3DLight, s = painter.m_clr3DShadow, d = painter.m_clr3DDark;
    const int position = m_pDrawer->m_nPosition;
    if (position == CTabDrawer::kLeft || position == CTabDrawer::kRight) {
        // The same shape turned sideways: a raised box open towards the page.
        if (selected)
            ::InflateRect(&r, 2, 2);
        painter.FillItem(control, dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, item);
        HLine(dc, r.left + 1, r.top, r.right - r.left - 2, h);
        HLine(dc, r.left + 1, r.bottom - 1, r.right - r.left - 2, d);
        // Only the side away from the page gets a line; the side facing it stays open.
        if (position == CTabDrawer::kLeft)
            VLine(dc, r.left, r.top + 1, r.bottom - r.top - 2, h);
        else
            VLine(dc, r.right - 1, r.top + 1, r.bottom - r.top - 2, d);
        m_pDrawer->DrawItemText(control, dc, item, r, TRUE);
        return;
    }

    // Drawn for tabs at the bottom; at the top every row is mirrored.
    const bool bottom = position == CTabDrawer::kBottom;
    if (selected) {
        r.left -= 2;
        r.right += 2;
        if (bottom) {
            r.top -= 2;
            r.bottom += 2;
        } else {
            r.top -= 2;
        }
    }
    // Mirrors a row within the tab: with r.top 3 and r.bottom 26, row 25 becomes 3. Row r.bottom
    // becomes 2, so the outermost line lies one pixel outside the rectangle in both positions.
    auto y = [&](int row) { return bottom ? row : r.top + r.bottom - 1 - row; };
    const int width = r.right - r.left, height = r.bottom - r.top;
    const COLORREF fill = painter.FillItem(control, dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, item);
    VLine(dc, r.left, r.top + 1, height - 2, h);
    HLine(dc, r.left + 1, y(r.bottom - 1), 1, h);
    HLine(dc, r.left + 2, y(r.bottom - 1), width - 4, s);
    HLine(dc, r.left + 2, y(r.bottom), width - 4, d);
    HLine(dc, r.right - 2, y(r.bottom - 1), 1, d);
    // Vertical lines cannot go through y, so the start is shifted instead: between 3 and 26 they
    // cover rows 3 to 24 for bottom tabs and 4 to 25 for top tabs, leaving out the outer corner.
    VLine(dc, r.right - 1, bottom ? r.top : r.top + 1, height - 1, d);
    VLine(dc, r.right - 2, bottom ? r.top : r.top + 1, height - 1, s);
    // A selected tab's text area grows by two more pixels on the side away from the page.
    RECT text = r;
    if (selected) {
        // Joins the tab to the page pane.
        HLine(dc, r.left + 1, y(r.top + 1), width - 1, fill);
        if (bottom)
            text.bottom += 2;
        else
            text.top -= 2;
    }
    m_pDrawer->DrawItemText(control, dc, item, text, TRUE);
}
