#include "hall/panels/DlgGameTree.h"

#include "GdiObject.h"
#include "hall/res/HallResource.h"

CDlgGameTree::CDlgGameTree() : CDialog(IDD_GAME_TREE) {}

BOOL CDlgGameTree::OnEraseBkgnd(HDC dc)
{
    const RECT client = GetClientRect();
    CBrush sheet;
    sheet.CreateSolidBrush(RGB(255, 255, 255));
    ::FillRect(dc, &client, sheet);
    return TRUE;
}
