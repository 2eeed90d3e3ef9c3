/*
 * Skins a list header: a stretched picture as background, headings in the main window's font and
 * an arrow on the sorted column. OnMessage makes the items owner-drawn as they are inserted or
 * reformatted, so their painting arrives at OnReflectDrawItem. That method and OnEraseBkgnd share
 * PaintBackground, which keeps the stretched picture until the header's size changes. A press
 * inside a column is posted to the parent, which is left to do the sorting.
 */
#include "ui/controls/SkinHeaderCtrl.h"

#include <algorithm>

#include "Application.h"
#include "DeviceContext.h"
#include "net/util/FileUtil.h"
#include "net/util/PictureUtil.h"

namespace {

constexpr COLORREF kHeadingColour = 0xFFCCCC;
constexpr int kArrowSize = 8;

}  // namespace

CSkinHeaderCtrl::CSkinHeaderCtrl()
{
    LoadBitmapFile(GetAppFolder() + "skin\\listtopmid.bmp", m_background);
}

LRESULT CSkinHeaderCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const bool inserted = msg == HDM_INSERTITEMA || msg == HDM_INSERTITEMW;
    const bool changed = msg == HDM_SETITEMA || msg == HDM_SETITEMW;
    const auto* given = reinterpret_cast<const HDITEMA*>(lParam);  // the A and W items differ only in their texts' type
    // A change without HDI_FORMAT leaves the item's format alone, so the owner-draw flag set
    // earlier stays and the message passes unchanged.
    if (!(inserted || changed) || !given || !m_superProc || (changed && !(given->mask & HDI_FORMAT)))
        return CHeaderCtrl::OnMessage(msg, wParam, lParam);
    // The flag is added to a copy, because the caller's structure is const here. Without
    // HDI_FORMAT in the mask its fmt field carries nothing valid, so the format starts from 0.
    HDITEMA item = *given;
    item.fmt = ((item.mask & HDI_FORMAT) ? item.fmt : 0) | HDF_OWNERDRAW;
    item.mask |= HDI_FORMAT;
    return ::CallWindowProcA(m_superProc, m_hWnd, msg, wParam, reinterpret_cast<LPARAM>(&item));
}

BOOL CSkinHeaderCtrl::OnEraseBkgnd(HDC dc)
{
    PaintBackground(dc, GetClientRect());
    return FALSE;
}

void CSkinHeaderCtrl::OnSize(UINT, int width, int height)
{
    Default();
    // The picture is stretched over the whole header: a new size moves every
    // part of it.
    if (width != m_stretchedSize.cx || height != m_stretchedSize.cy)
        Invalidate();
}

void CSkinHeaderCtrl::PaintBackground(HDC dc, const RECT& part)
{
    const RECT client = GetClientRect();
    const SIZE size = {client.right - client.left, client.bottom - client.top};
    BITMAP info = {};
    // The stretch below skips the picture's first row, so a picture one row high has nothing left
    // to show.
    if (size.cx <= 0 || size.cy <= 0 || !m_background.GetSafeHandle() || !m_background.GetBitmap(&info) ||
        info.bmHeight <= 1)
        return;
    // A halftone stretch is slow: made once, not for each item of each paint.
    if (!m_stretched.GetSafeHandle() || size.cx != m_stretchedSize.cx || size.cy != m_stretchedSize.cy) {
        // The cached bitmap is replaced whenever the header's size differs from the one it was
        // made for.
        m_stretched.DeleteObject();
        m_stretched.Attach(::CreateCompatibleBitmap(dc, size.cx, size.cy));
        m_stretchedSize = size;
        CMemoryDC target(dc);
        CMemoryDC source(dc);
        CSelectObject selectTarget(target, m_stretched.GetSafeHandle());
        CSelectObject selectSource(source, m_background.GetSafeHandle());
        ::SetStretchBltMode(target, HALFTONE);
        ::StretchBlt(target, 0, 0, size.cx, size.cy, source, 0, 1, info.bmWidth, info.bmHeight - 1, SRCCOPY);
    }
    // Picture and header have the same size, so a part is copied from its own position and joins
    // its neighbours without a seam.
    CMemoryDC stretched(dc);
    CSelectObject select(stretched, m_stretched.GetSafeHandle());
    ::BitBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, stretched, part.left - client.left,
             part.top - client.top, SRCCOPY);
}

// Each column is narrowed by 6 pixels at both sides, which leaves the dividers to the control's
// own resizing: a column from 100 to 200 answers for x 106 to 193.
int CSkinHeaderCtrl::ColumnAt(POINT point) const
{
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        RECT rect = {};
        GetItemRect(i, rect);
        ::InflateRect(&rect, -6, -2);
        if (::PtInRect(&rect, point))
            return i;
    }
    return -1;
}

void CSkinHeaderCtrl::OnLButtonDown(UINT, POINT point)
{
    const int column = ColumnAt(point);
    // Posted, not sent, so the press goes on to the control without waiting for the parent's work.
    if (column >= 0)
        ::PostMessageA(GetParent(), WM_HEADER_COLUMN_CLICK, column, 0);
    Default();
}

BOOL CSkinHeaderCtrl::OnReflectDrawItem(DRAWITEMSTRUCT* item)
{
    HDC dc = item->hDC;
    // The clipping, colours and font set below are all undone by the RestoreDC at the end.
    const int saved = ::SaveDC(dc);
    // Some header controls fill an owner-drawn item before they ask for it,
    // over the background: the item's part of it is painted again.
    ::IntersectClipRect(dc, item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom);
    PaintBackground(dc, item->rcItem);
    SIZE blankSize = {};
    ::GetTextExtentPoint32A(dc, " ", 1, &blankSize);
    const int blank = blankSize.cx;
    const std::string heading = GetItemText(static_cast<int>(item->itemID));

    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, kHeadingColour);
    CWindow* main = CApplication::GetMainWindow();
    // Without a main window or its font, the DC's current font stays selected.
    HFONT font = main && main->m_hWnd ? main->GetFont() : nullptr;
    if (font)
        ::SelectObject(dc, font);

    RECT text = item->rcItem;
    text.left += blank;
    ::DrawTextA(dc, heading.c_str(), static_cast<int>(heading.size()), &text,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);

    if (static_cast<int>(item->itemID) == m_nSortColumn) {
        SIZE textSize = {};
        ::GetTextExtentPoint32A(dc, heading.c_str(), static_cast<int>(heading.size()), &textSize);
        DrawSortArrow(dc, item->rcItem, textSize.cx, blank);
    }
    ::RestoreDC(dc, saved);
    return TRUE;
}

void CSkinHeaderCtrl::DrawSortArrow(HDC dc, const RECT& item, int textWidth, int blank)
{
    // Needs room for the text, three blanks and the arrow: with a blank of 4 and a text of 40, the
    // column must be wider than 60, and the arrow starts 52 from its left edge.
    if (3 * blank + textWidth + kArrowSize >= item.right - item.left)
        return;
    RECT box;
    box.left = item.left + textWidth + 3 * blank;
    box.top = item.top + (item.bottom - item.top - kArrowSize) / 2;
    box.right = box.left + kArrowSize;
    box.bottom = box.top + kArrowSize;
    // Near the header's left edge the arrow gets a fixed place: with a blank of 4 and no heading
    // in a column at 0, it moves from 12 to 4.
    if (box.left < 25 && box.right < 33) {
        box.left = 4;
        box.right = 12;
    }
    // A column the list cuts (its last, in a narrow window) keeps the arrow
    // inside what shows of it, beside the text, or shows none.
    const RECT client = GetClientRect();
    // For a column from 120 to 200 in a header cut at 180, with a blank of 4 and a text of 40,
    // shown is 176 and the arrow moves from 172 to 168. That is not below 164, where the text and
    // one blank end, so it is drawn.
    const LONG shown = std::min(item.right, client.right) - blank;
    if (box.right > shown) {
        box.left -= box.right - shown;
        box.right = shown;
        if (box.left < item.left + textWidth + blank)
            return;
    }
    const int middle = box.left + (box.right - box.left) / 2;
    CPen grey;
    CPen white;
    grey.CreatePen(PS_SOLID, 1, 0x808080);
    white.CreatePen(PS_SOLID, 1, 0xFFFFFF);
    CSelectObject select(dc, grey.GetSafeHandle());
    // Ascending points up, with a grey left side and white right side and base. Descending points
    // down, with grey left side and top and a white right side.
    if (m_bSortAscending) {
        ::MoveToEx(dc, middle, box.top, nullptr);
        ::LineTo(dc, box.left, box.bottom);
        ::SelectObject(dc, white);
        ::LineTo(dc, box.right, box.bottom);
        ::LineTo(dc, middle, box.top);
    } else {
        ::MoveToEx(dc, middle, box.bottom, nullptr);
        ::LineTo(dc, box.left, box.top);
        ::LineTo(dc, box.right, box.top);
        ::SelectObject(dc, white);
        ::LineTo(dc, middle, box.bottom);
    }
}
