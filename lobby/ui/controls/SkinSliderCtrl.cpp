/*
 * Paints the channel of a slider over a copy of the parent's pixels, so the slider looks
 * transparent. The first channel notification takes the copy, later ones blit it again, and the
 * destructor frees it.
 */
#include "ui/controls/SkinSliderCtrl.h"

CSkinSliderCtrl::~CSkinSliderCtrl()
{
    // A bitmap still selected into a DC cannot be deleted, so the previous one goes back first.
    if (m_hSnapshotDC) {
        ::SelectObject(m_hSnapshotDC, m_hPrevious);
        ::DeleteObject(m_hSnapshot);
        ::DeleteDC(m_hSnapshotDC);
    }
}

void CSkinSliderCtrl::TakeSnapshot()
{
    const HWND parent = GetParent();
    HDC parentDC = ::GetDC(parent);
    const RECT client = GetClientRect();
    RECT place = GetWindowRect();
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    m_hSnapshotDC = ::CreateCompatibleDC(parentDC);
    m_hSnapshot = ::CreateCompatibleBitmap(parentDC, client.right, client.bottom);
    m_hPrevious = ::SelectObject(m_hSnapshotDC, m_hSnapshot);
    ::BitBlt(m_hSnapshotDC, 0, 0, client.right, client.bottom, parentDC, place.left, place.top, SRCCOPY);
    ::ReleaseDC(parent, parentDC);
}

LRESULT CSkinSliderCtrl::OnReflectNotify(NMHDR* header)
{
    if (header->code != NM_CUSTOMDRAW)
        return 0;
    auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(header);
    // Without this answer the control sends no item stages, and the channel branch below would not
    // run.
    if (draw->dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    if (draw->dwDrawStage == CDDS_ITEMPREPAINT && draw->dwItemSpec == TBCD_CHANNEL) {
        // The background: what the dialog showed here at the first paint.
        if (!m_hSnapshotDC)
            TakeSnapshot();
        const RECT client = GetClientRect();
        ::BitBlt(draw->hdc, 0, 0, client.right, client.bottom, m_hSnapshotDC, 0, 0, SRCCOPY);
    }
    return CDRF_DODEFAULT;
}
