#include "hall/panels/DlgUserInfoPanel.h"

#include "GdiObject.h"
#include "hall/res/HallResource.h"

CDlgUserInfoPanel::CDlgUserInfoPanel() : CDialog(IDD_USER_INFO_PANEL) {}

BOOL CDlgUserInfoPanel::OnEraseBkgnd(HDC dc)
{
    const RECT client = GetClientRect();
    CBrush band;
    band.CreateSolidBrush(RGB(232, 241, 252));
    ::FillRect(dc, &client, band);
    CBrush line;
    line.CreateSolidBrush(RGB(150, 180, 220));
    ::FrameRect(dc, &client, line);
    return TRUE;
}
