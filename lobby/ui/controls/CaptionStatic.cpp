/*
 * Paints a static control as an ellipse outline across its client area with the window text
 * centred in it, in the parent's font.
 */
#include "ui/controls/CaptionStatic.h"

#include "DeviceContext.h"
#include "GdiObject.h"

void CCaptionStatic::OnPaint()
{
    CPaintDC dc(m_hWnd);
    const RECT client = GetClientRect();
    CPen pen;
    pen.CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    {
        CSelectObject penSelection(dc, pen);
        // The arc starts and ends at the same point, which makes Arc draw the whole ellipse.
        const int middle = (client.top + client.bottom) / 2;
        ::Arc(dc, client.left, client.top, client.right, client.bottom, client.right, middle, client.right, middle);
    }

    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(GetParent(), WM_GETFONT, 0, 0));
    CSelectObject fontSelection(dc, font);
    LOGFONTA description = {};
    ::GetObjectA(font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(SYSTEM_FONT), sizeof description, &description);
    // A character height is negative: the top lands half a line above the
    // middle.
    RECT text = client;
    // With a client height of 40 and lfHeight at -12 the top is (40 - 12) / 2 = 14.
    text.top = (client.bottom - client.top + description.lfHeight) / 2;
    ::SetBkMode(dc, TRANSPARENT);
    const std::string caption = GetWindowText();
    ::DrawTextA(dc, caption.c_str(), -1, &text, DT_CENTER);
}
