/*
 * Lets the system draw the combo box, then paints the frame and the drop button over the result.
 * The mouse hooks keep m_bPressed and ask for a repaint, and the painting reads that flag to
 * choose the button's look. The message handlers forward to the hooks, so a derived combo changes
 * behaviour by overriding those.
 */
#include "ui/controls/FlatComboBox.h"

#include "DeviceContext.h"
#include "ui/skin/DrawHelpers.h"
#include "net/util/PictureUtil.h"
#include "ui/skin/SkinConfig.h"

namespace {

void FrameColour(HDC dc, const RECT& rect, COLORREF colour)
{
    CBrush brush;
    brush.CreateSolidBrush(colour);
    ::FrameRect(dc, &rect, brush);
}

}  // namespace

void CFlatComboBox::SetColors(COLORREF outer, COLORREF inner, COLORREF dropDown)
{
    m_clrOuter = outer;
    m_clrInner = inner;
    m_clrDropDown = dropDown;
}

void CFlatComboBox::OnMouseMoveHook(UINT, POINT)
{
    Default();
}

void CFlatComboBox::OnLButtonDownHook(UINT, POINT)
{
    // Set before Default, so any painting during that call already shows the button pressed.
    m_bPressed = true;
    if (::IsWindowEnabled(m_hWnd))
        Default();
    Invalidate();
}

void CFlatComboBox::OnLButtonUpHook(UINT, POINT)
{
    m_bPressed = false;
    Invalidate();
    if (::IsWindowEnabled(m_hWnd))
        Default();
}

RECT CFlatComboBox::GetDropButtonRect() const
{
    const int thumb = ::GetSystemMetrics(SM_CXHTHUMB);
    RECT rect = GetClientRect();
    ::InflateRect(&rect, -2, -2);
    // For a client area of 100 by 22 and a thumb of 17, the result runs from 82 to 97 across and
    // from 2 to 20 down.
    rect.left = rect.right - thumb;
    ::InflateRect(&rect, -1, -1);
    rect.top -= 1;
    rect.bottom += 1;
    return rect;
}

void CFlatComboBox::OnPaintHook()
{
    // The system paints first, or it would cover the frame. That also validates the window, so the
    // rest is drawn through a client DC, which is not clipped to the update region.
    Default();
    CClientDC dc(m_hWnd);
    const RECT client = GetClientRect();
    const int thumb = ::GetSystemMetrics(SM_CXHTHUMB);
    FillSolidRect(dc, RECT{client.right - thumb - 2, client.top, client.right - thumb, client.bottom},
                  RGB(255, 255, 255));
    const BOOL enabled = ::IsWindowEnabled(m_hWnd);
    FrameColour(dc, client, m_clrOuter);
    RECT inner = client;
    ::InflateRect(&inner, -1, -1);
    FrameColour(dc, inner, enabled ? m_clrInner : ::GetSysColor(COLOR_BTNHIGHLIGHT));

    RECT button = GetDropButtonRect();
    if (m_bPressed) {
        ::OffsetRect(&button, 1, 1);
        ::DrawEdge(dc, &button, BDR_SUNKENOUTER, BF_RECT);
    } else if (!enabled) {
        FrameColour(dc, button, RGB(0xc0, 0xc0, 0xc0));
        RECT wider = button;
        wider.left -= 1;
        ::InflateRect(&wider, 0, 0);
        FrameColour(dc, wider, RGB(0xc0, 0xc0, 0xc0));
    }
    // Drawn last, so the skin's picture covers the plain button edges where there is one.
    DrawSkinnedButton(dc, client);
}

void CFlatComboBox::DrawSkinnedButton(HDC dc, const RECT& client)
{
    if (!g_pSkinConfig)
        return;
    const auto found = g_pSkinConfig->m_mapControlUnit.find(36);
    if (found == g_pSkinConfig->m_mapControlUnit.end())
        return;
    HBITMAP normal = found->second.Slot(1) ? CopyBitmap(found->second.Slot(1)) : nullptr;
    HBITMAP pressed = found->second.Slot(2) ? CopyBitmap(found->second.Slot(2)) : nullptr;
    HBITMAP image = m_bPressed ? pressed : normal;
    if (image) {
        const int thumb = ::GetSystemMetrics(SM_CXHTHUMB);
        const RECT target = {client.right - thumb, client.top, client.right, client.bottom - 1};
        const int width = target.right - target.left, height = target.bottom - target.top;
        CMemoryDC source(dc);
        CSelectObject select(source, image);
        // Up to 20 pixels high the picture is copied unscaled; above that its top left 15 by 17
        // pixels are stretched to fit.
        if (height <= 20)
            ::BitBlt(dc, target.left, target.top, width, height, source, 0, 0, SRCCOPY);
        else
            ::StretchBlt(dc, target.left, target.top, width - 1, height, source, 0, 0, 15, 17, SRCCOPY);
    }
    // Both copies belong to this call. They are deleted after the block with the memory DC has
    // ended, as GDI does not delete a bitmap still selected into a DC.
    if (normal)
        ::DeleteObject(normal);
    if (pressed)
        ::DeleteObject(pressed);
}
