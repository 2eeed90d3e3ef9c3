/*
 * Fills a combo box with one numbered entry per picture of an image list, or with file paths that
 * carry an icon handle as item data. For each item to paint, OnReflectDrawItem calls DrawItem,
 * which fills the background and leaves the picture to DrawImage. DrawImage picks the picture by
 * item index, so the entries must stay in the list's order.
 */
#include "ui/controls/ImageComboBox.h"

#include <shellapi.h>

#include <cstdio>

#include "ui/skin/DrawHelpers.h"

CImageComboBox::CImageComboBox()
    : m_nImageWidth(::GetSystemMetrics(SM_CXICON)), m_nImageHeight(::GetSystemMetrics(SM_CYICON))
{
}

void CImageComboBox::PreSubclassWindow()
{
    SetItemHeight(0, MeasureItem());
}

int CImageComboBox::SetImageList(HIMAGELIST images, int count)
{
    m_hImages = images;
    int total = images ? ::ImageList_GetImageCount(images) : 0;
    // A count of 0 or less, or above the list's size, means the whole list: with 8 images, 5 adds
    // five entries, 0 or 20 adds eight.
    if (count > 0 && count < total)
        total = count;
    for (int i = 0; i < total; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "Image%d", i);
        AddString(text);
    }
    return 0;
}

int CImageComboBox::AddIconItem(const std::string& path)
{
    return InsertIconItem(-1, path);
}

int CImageComboBox::InsertIconItem(int index, const std::string& path)
{
    HICON icon = ::ExtractIconA(::GetModuleHandleA(nullptr), path.c_str(), 0);
    // ExtractIcon returns 1, not a handle, for a file that is no program, library or icon file.
    if (!icon || icon == reinterpret_cast<HICON>(1))
        return -1;
    // A successful insert hands the icon to the item; after a failed one nothing else holds it, so
    // it is destroyed here.
    const int added = InsertString(index, path);
    if (added >= 0)
        SetItemData(added, reinterpret_cast<DWORD_PTR>(icon));
    else
        ::DestroyIcon(icon);
    return added;
}

int CImageComboBox::SelectText(const std::string& text)
{
    const int found = FindStringExact(-1, text);
    // FindStringExact ignores case, so the text is compared again; otherwise the first item is
    // selected.
    if (found >= 0 && GetLBText(found) == text)
        return SetCurSel(found);
    return GetCount() > 0 ? SetCurSel(0) : CB_ERR;
}

int CImageComboBox::DeleteIconAt(int index)
{
    // Read before DeleteString, since the data goes with the item; CB_ERR means a bad index, not
    // an icon.
    const DWORD_PTR data = GetItemData(index);
    if (data && data != static_cast<DWORD_PTR>(CB_ERR))
        ::DestroyIcon(reinterpret_cast<HICON>(data));
    return DeleteString(index);
}

int CImageComboBox::DeleteIconByText(const std::string& text)
{
    const int found = FindStringExact(-1, text);
    return found < 0 ? CB_ERR : DeleteIconAt(found);
}

BOOL CImageComboBox::OnReflectDrawItem(DRAWITEMSTRUCT* item)
{
    DrawItem(item);
    return TRUE;
}

void CImageComboBox::DrawItem(DRAWITEMSTRUCT* item)
{
    HDC dc = item->hDC;
    if (!::IsWindowEnabled(m_hWnd)) {
        CPenSelector pen(dc, RGB(0xc0, 0xc0, 0xc0));
        CBrushSelector brush(dc, RGB(0xc0, 0xc0, 0xc0));
        DrawImage(item, FALSE);
        return;
    }
    const bool whole = item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT);
    if (whole) {
        const bool selected = item->itemState & ODS_SELECTED;
        const COLORREF back = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        CPenSelector pen(dc, back);
        CBrushSelector brush(dc, back);
        ::Rectangle(dc, item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom);
        ::SetBkColor(dc, back);
        ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        DrawImage(item, selected);
    }
    if (item->itemAction & ODA_FOCUS)
        ::DrawFocusRect(dc, &item->rcItem);
}

int CImageComboBox::DrawImage(const DRAWITEMSTRUCT* item, BOOL selected)
{
    if (GetCurSel() < 0)
        return -1;
    if (GetCount() == 0)
        return 0;
    if (!m_hImages || static_cast<int>(item->itemID) < 0)
        return 0;
    const RECT& r = item->rcItem;
    // A 32-pixel image in an item from 0 to 100 starts at 50 - 16 = 34.
    const int x = r.left + (r.right - r.left) / 2 - m_nImageWidth / 2;
    const int y = r.top + (r.bottom - r.top) / 2 - m_nImageHeight / 2;
    ::ImageList_Draw(m_hImages, static_cast<int>(item->itemID), item->hDC, x, y,
                     selected ? ILD_SELECTED : ILD_NORMAL);
    return 1;
}
