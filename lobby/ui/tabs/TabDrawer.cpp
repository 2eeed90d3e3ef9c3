/*
 * Joins a tab control to one style and one painter, both owned here, and does the measuring and
 * caption drawing they share. A layout pass resets the control's rectangles, lets the style place
 * the tabs, then cuts the page area down. Choosing a style also replaces the painter, so a painter
 * of one's own choice has to be set afterwards. Margins are written for tabs on top and turned for
 * the other positions.
 */
#include "ui/tabs/TabDrawer.h"

#include <algorithm>

#include "ui/skin/ColorScheme.h"
#include "DeviceContext.h"
#include "ui/skin/DrawHelpers.h"
#include "ui/tabs/TabCore.h"
#include "ui/tabs/TabPainter.h"
#include "ui/tabs/TabStyle.h"

namespace {

const RECT kStaticFrame = {2, 1, 2, 2};

}  // namespace

CTabDrawer::CTabDrawer()
{
    // Painter and style are still null here, so this call makes only the fonts; SetStyle then
    // creates the other two.
    RefreshMetrics();
    SetStyle(0);
}

CTabDrawer::~CTabDrawer()
{
    delete m_pStyle;
    delete m_pPainter;
}

CTabStyle* CTabDrawer::SetStyle(int number)
{
    // Stored before installing, because the painters read m_nStyle in RefreshMetrics.
    m_nStyle = number;
    InstallStyle(CreateTabStyle(number));
    return m_pStyle;
}

// The back pointer is set before RefreshMetrics so that the style can reach the drawer there.
// Margins given to SetOrientation live in the style object, so they go with the old style.
void CTabDrawer::InstallStyle(CTabStyle* style)
{
    delete m_pStyle;
    m_pStyle = style;
    m_pStyle->m_pDrawer = this;
    m_pStyle->RefreshMetrics();
    SetPainter(m_pStyle->GetPainterType());
}

CTabPainter* CTabDrawer::SetPainter(int number)
{
    m_nPainter = number;
    delete m_pPainter;
    m_pPainter = CreateTabPainter(number, this);
    // Called on the finished object because a virtual call from the base constructor wouldn't
    // reach the derived painter's colours.
    m_pPainter->RefreshMetrics();
    return m_pPainter;
}

void CTabDrawer::SetOrientation(int position, const RECT* margins)
{
    m_nPosition = position;
    if (margins && m_pStyle)
        m_pStyle->m_margins = *margins;
}

void CTabDrawer::SetPlainColors(BOOL plain)
{
    m_bPlainColors = plain;
    // The orange painter picks its colour set by this flag in RefreshMetrics, so the colours have
    // to be computed again.
    RefreshMetrics();
}

void CTabDrawer::SetItemColors(BOOL on)
{
    m_bItemColors = on;
    RefreshMetrics();
}

void CTabDrawer::RefreshMetrics()
{
    LOGFONTA iconTitle = {};
    ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof iconTitle, &iconTitle, 0);
    LOGFONTA description = iconTitle;
    description.lfWeight = FW_NORMAL;
    // The old font is deleted before the new one is made, so an HFONT taken from GetItemFont
    // earlier is stale after this call.
    m_fontNormal.DeleteObject();
    m_fontNormal.CreateFontIndirect(&description);
    description.lfWeight = FW_BOLD;
    m_fontBold.DeleteObject();
    m_fontBold.CreateFontIndirect(&description);
    description = iconTitle;
    lstrcpynA(description.lfFaceName, "宋体", LF_FACESIZE);
    description.lfEscapement = description.lfOrientation = 0;
    // A positive height asks for the cell height, a negative one would ask for the character
    // height.
    description.lfHeight = 12;
    description.lfWeight = FW_BOLD;
    description.lfCharSet = GB2312_CHARSET;
    m_fontSong.DeleteObject();
    m_fontSong.CreateFontIndirect(&description);
    m_fontSongSelected.DeleteObject();
    m_fontSongSelected.CreateFontIndirect(&description);
    if (m_pPainter)
        m_pPainter->RefreshMetrics();
    if (m_pStyle)
        m_pStyle->RefreshMetrics();
}

// With left 1, top 2, right 3, bottom 4 the result, in the same order, is 2, 1, 4, 3 for tabs on
// the left, 1, 4, 3, 2 at the bottom and 4, 1, 2, 3 on the right. The left margin thus stays at
// the start of the strip.
RECT CTabDrawer::TurnMargins(const RECT& m) const
{
    switch (m_nPosition) {
    case kLeft:
        return RECT{m.top, m.left, m.bottom, m.right};
    case kBottom:
        return RECT{m.left, m.bottom, m.right, m.top};
    case kRight:
        return RECT{m.bottom, m.left, m.top, m.right};
    default:
        return m;
    }
}

RECT CTabDrawer::DeflateByPosition(RECT rect, const RECT& margins) const
{
    const RECT t = TurnMargins(margins);
    return RECT{rect.left + t.left, rect.top + t.top, rect.right - t.right, rect.bottom - t.bottom};
}

RECT CTabDrawer::InflateByPosition(RECT rect, const RECT& margins) const
{
    const RECT t = TurnMargins(margins);
    return RECT{rect.left - t.left, rect.top - t.top, rect.right + t.right, rect.bottom + t.bottom};
}

void CTabDrawer::Reposition(CTabCore& control, HDC dc, const RECT& rect)
{
    control.m_rcControl = control.m_rcClient = rect;
    // While the strip is empty, HitTest skips its strip test and EnsureVisible does nothing.
    control.m_rcStrip = RECT{0, 0, 0, 0};
    m_pStyle->Reposition(control, dc);
    AdjustClientRect(control, control.m_rcClient);
}

void CTabDrawer::AdjustClientRect(CTabCore& control, RECT& rect)
{
    if (m_bStaticFrame)
        rect = DeflateByPosition(rect, kStaticFrame);
    // Without tabs the style takes no space, and the page area loses at most the static frame.
    if (control.GetItemCount() > 0)
        m_pStyle->AdjustClientRect(control, rect);
}

// Needs m_rcStrip and the tab widths to be current. Forward is enabled while tabs reach past the
// strip: with length 200 and total 300, offset -50 leaves 250 and enables it, offset -100 leaves
// exactly 200 and disables it.
RECT CTabDrawer::GetTabArea(CTabCore& control, const RECT& working)
{
    const RECT m = m_pStyle->GetMargins();
    RECT area = m_pStyle->GetStripRect(control, working);
    if (IsHorizontal()) {
        area.left += m.left + m.right;
        area.right -= 4;
        area.bottom = area.top + 23;
    } else {
        area.top += m.left + m.right;
        area.bottom -= 1;
    }
    const int total = control.GetTotalWidth();
    const int stripLength = IsHorizontal() ? control.m_rcStrip.right - control.m_rcStrip.left
                                           : control.m_rcStrip.bottom - control.m_rcStrip.top;
    for (CTabBarButton* button : control.m_buttons) {
        if (button->m_nKind == CTabBarButton::kBack)
            button->m_bEnabled = control.m_nScrollOffset < 0;
        else if (button->m_nKind == CTabBarButton::kForward)
            button->m_bEnabled = stripLength < control.m_nScrollOffset + total;
    }
    // The list holds back, forward, close. Going backwards gives close the outermost place, and
    // each shown button shortens the area for the next.
    for (auto it = control.m_buttons.rbegin(); it != control.m_buttons.rend(); ++it)
        (*it)->Layout(area);
    return area;
}

HFONT CTabDrawer::GetItemFont(const CTabCore& control, const CTabItem* item) const
{
    if (!m_bSongFonts)
        return m_fontNormal;
    return item == control.m_pSelected && control.m_bHighlight ? m_fontSongSelected : m_fontSong;
}

// Without draw the result is the tab's length along the strip, with the limits applied. With draw
// it is the length left after margins and image.
int CTabDrawer::DrawItemText(CTabCore& control, HDC dc, const CTabItem* item, RECT rect, BOOL draw)
{
    const bool horizontal = IsHorizontal();
    const bool hasImage = control.DrawItemImage(dc, 0, 0, item, FALSE) != FALSE;
    const int imageLength = hasImage ? (horizontal ? m_sizeImage.cx : m_sizeImage.cy) : 0;
    const std::string caption = control.GetItemCaption(item);
    CSelectObject font(dc, GetItemFont(control, item));

    if (!draw) {
        int width;
        if (m_nLayout == kLayoutFixed) {
            width = 70;
        } else if (m_nLayout == kLayoutWidest) {
            // The selected tab gets room for the widest caption of all tabs, the others only for
            // an image, so the total stays the same whichever tab is selected. A widest caption of
            // 60 and an image of 16 give 88 and 24 before margins and limits.
            if (item == control.m_pSelected) {
                CSelectObject bold(dc, m_bSongFonts ? static_cast<HFONT>(m_fontSongSelected) : static_cast<HFONT>(m_fontBold));
                int widest = 0;
                for (const CTabItem* each : control.m_items) {
                    const std::string text = control.GetItemCaption(each);
                    RECT measured = {0, 0, 0, 0};
                    ::DrawTextA(dc, text.c_str(), -1, &measured, DT_CALCRECT | DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE);
                    widest = std::max<int>(widest, measured.right - measured.left);
                }
                width = widest + (horizontal ? m_sizeImage.cx : m_sizeImage.cy) + 12;
            } else {
                width = (horizontal ? m_sizeImage.cx : m_sizeImage.cy) + 8;
            }
        } else {
            RECT measured = {0, 0, 0, 0};
            ::DrawTextA(dc, caption.c_str(), -1, &measured, DT_CALCRECT | DT_SINGLELINE);
            width = imageLength + (measured.right - measured.left) + 40;
        }
        width += m_rcTextMargins.left + m_rcTextMargins.right;
        SIZE minimum, maximum;
        control.GetItemMetrics(nullptr, &minimum, &maximum);
        const LONG minimumLength = horizontal ? minimum.cx : minimum.cy;
        const LONG maximumLength = horizontal ? maximum.cx : maximum.cy;
        if (minimumLength > 0)
            width = std::max<int>(width, minimumLength);
        // Applied last, so the maximum wins over a larger minimum; 0 means no limit for both.
        if (maximumLength > 0)
            width = std::min<int>(width, maximumLength);
        return width;
    }

    m_pPainter->SetItemTextColor(control, dc, item);
    const bool showCaption = m_nLayout != kLayoutWidest || item == control.m_pSelected;
    // Read back because drawTwice switches the DC between shadow and caption colour. The shadow is
    // drawn first, one pixel right and down, so that the caption lies on top.
    const COLORREF colour = ::GetTextColor(dc);
    auto drawTwice = [&](RECT box, UINT format) {
        RECT shadow = box;
        ::OffsetRect(&shadow, 1, 1);
        ::SetTextColor(dc, RGB(0x55, 0x55, 0x55));
        ::DrawTextA(dc, caption.c_str(), -1, &shadow, format);
        ::SetTextColor(dc, colour);
        ::DrawTextA(dc, caption.c_str(), -1, &box, format);
    };
    if (horizontal) {
        rect.left += m_rcTextMargins.left;
        const int topMargin = m_nPosition == kBottom ? m_rcTextMargins.bottom : m_rcTextMargins.top;
        const int bottomMargin = m_nPosition == kBottom ? m_rcTextMargins.top : m_rcTextMargins.bottom;
        rect.top += topMargin;
        rect.bottom -= bottomMargin;
        // The image is left out when the tab has no room beyond it.
        if (hasImage && m_sizeImage.cx < rect.right - rect.left) {
            control.DrawItemImage(dc, rect.left - 1, (rect.top + rect.bottom) / 2 - m_sizeImage.cy / 2, item, TRUE);
            rect.left += m_sizeImage.cx + 2;
        }
        if (showCaption && rect.left < rect.right) {
            rect.right -= m_rcTextMargins.right + 2;
            drawTwice(rect, DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
        }
        return rect.right - rect.left;
    }
    // In a vertical strip the left text margin lies along the strip, so it moves the top edge.
    rect.top += m_rcTextMargins.left;
    const int leftMargin = m_nPosition == kRight ? m_rcTextMargins.bottom : m_rcTextMargins.top;
    const int rightMargin = m_nPosition == kRight ? m_rcTextMargins.top : m_rcTextMargins.bottom;
    rect.left += leftMargin;
    rect.right -= rightMargin;
    if (hasImage) {
        const int x = (rect.left + rect.right) / 2 + 1 - m_sizeImage.cx / 2;
        control.DrawItemImage(dc, x, rect.top - 4, item, TRUE);
        rect.top += m_sizeImage.cy + 1;
    }
    if (showCaption) {
        RECT measured = {0, 0, 0, 0};
        ::DrawTextA(dc, caption.c_str(), -1, &measured, DT_CALCRECT | DT_SINGLELINE);
        // The box is no wider than the caption and is centred: room 20 and text 12 start 4 pixels
        // in. A longer caption gets the whole room and wraps down the tab.
        const int room = rect.right - rect.left - (m_nPosition == kRight ? 1 : 0);
        const int width = std::min<int>(measured.right - measured.left, room);
        RECT box = rect;
        box.left = rect.left + (room - width) / 2;
        box.right = box.left + width;
        drawTwice(box, DT_EDITCONTROL | DT_WORDBREAK | DT_CENTER);
    }
    return rect.bottom - rect.top;
}

void CTabDrawer::DrawControl(CTabCore& control, HDC dc, const RECT& rect)
{
    m_pStyle->DrawControl(control, dc, rect);
}
