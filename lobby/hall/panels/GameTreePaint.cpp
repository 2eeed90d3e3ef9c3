// The game tree panel's face: white, a grey line round it, and the scene
// skin's frame pieces (unit 9 above and below, unit 11 at the sides),
// painted off screen and copied in one go.
#include <windows.h>

#include "DeviceContext.h"
#include "GdiObject.h"
#include "hall/panels/DlgGameTree.h"
#include "ui/skin/SkinConfig.h"

namespace {

constexpr int kFrameUnit = 9;   // top-left, top-middle, top-right, bottom-left, bottom-middle, bottom-right
constexpr int kEdgeUnit = 11;   // left and right edge

SIZE SizeOf(HBITMAP bitmap)
{
    BITMAP info = {};
    if (!bitmap || !::GetObjectA(bitmap, sizeof info, &info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

// Draws the bitmap stretched into the rectangle; nothing without one.
void Draw(HDC target, HDC scratch, HBITMAP bitmap, int x, int y, int width, int height)
{
    const SIZE size = SizeOf(bitmap);
    if (!size.cx || width <= 0 || height <= 0)
        return;
    CSelectObject picked(scratch, bitmap);
    ::StretchBlt(target, x, y, width, height, scratch, 0, 0, size.cx, size.cy, SRCCOPY);
}

HBITMAP Piece(const CSkinConfig* skin, int unit, int slot)
{
    if (!skin)
        return nullptr;
    const auto found = skin->m_mapControlUnit.find(unit);
    return found == skin->m_mapControlUnit.end() ? nullptr : found->second.Slot(slot);
}

}  // namespace

void CDlgGameTree::OnPaint()
{
    CPaintDC paint(m_hWnd);
    const RECT client = GetClientRect();
    CMemoryDC canvas(paint);
    CMemoryDC scratch(paint);
    CBitmap sheet;
    sheet.Attach(::CreateCompatibleBitmap(paint, client.right, client.bottom));
    {
        CSelectObject onCanvas(canvas, sheet);
        CBrush white, grey;
        white.CreateSolidBrush(RGB(255, 255, 255));
        grey.CreateSolidBrush(RGB(197, 197, 197));
        ::FillRect(canvas, &client, white);
        ::FrameRect(canvas, &client, grey);

        const CSkinConfig* skin = m_pOwner ? m_pOwner->GetSceneSkin() : nullptr;
        const HBITMAP topLeft = Piece(skin, kFrameUnit, 1), topMiddle = Piece(skin, kFrameUnit, 2),
                      topRight = Piece(skin, kFrameUnit, 3), bottomLeft = Piece(skin, kFrameUnit, 4),
                      bottomMiddle = Piece(skin, kFrameUnit, 5), bottomRight = Piece(skin, kFrameUnit, 6);
        const SIZE tl = SizeOf(topLeft), tm = SizeOf(topMiddle), tr = SizeOf(topRight);
        const SIZE bl = SizeOf(bottomLeft), bm = SizeOf(bottomMiddle), br = SizeOf(bottomRight);
        const int right = client.right, bottom = client.bottom;
        Draw(canvas, scratch, topLeft, 0, 0, tl.cx, tl.cy);
        Draw(canvas, scratch, topRight, right - tr.cx, 0, tr.cx, tr.cy);
        Draw(canvas, scratch, topMiddle, tl.cx, 0, right - tl.cx - tr.cx, tm.cy);
        Draw(canvas, scratch, bottomLeft, 0, bottom - bl.cy, bl.cx, bl.cy);
        Draw(canvas, scratch, bottomRight, right - br.cx, bottom - br.cy, br.cx, br.cy);
        Draw(canvas, scratch, bottomMiddle, bl.cx, bottom - bm.cy, right - bl.cx - br.cx, bm.cy);
        m_nFrameTop = tm.cy;
        m_nFrameBottom = bm.cy;

        const HBITMAP left = Piece(skin, kEdgeUnit, 1), rightEdge = Piece(skin, kEdgeUnit, 2);
        const SIZE l = SizeOf(left), r = SizeOf(rightEdge);
        const int middle = bottom - m_nFrameTop - m_nFrameBottom;
        Draw(canvas, scratch, left, 0, m_nFrameTop, l.cx, middle);
        Draw(canvas, scratch, rightEdge, right - r.cx, m_nFrameTop, r.cx, middle);
        m_nFrameLeft = l.cx;
        m_nFrameRight = r.cx;

        ::BitBlt(paint, 0, 0, client.right, client.bottom, canvas, 0, 0, SRCCOPY);
    }
    // The tree takes its place once the panel has a size it has painted.
    static bool laidOut = false;
    if (!laidOut) {
        laidOut = true;
        OnSize(SIZE_RESTORED, client.right, client.bottom);
    }
}
