// The user list's column header: background from skin\listtopmid.bmp,
// every item drawn by the header itself in a light colour with an ellipsis, an
// arrow on the sorted column, and a press on a column posted to the list as
// WM_HEADER_COLUMN_CLICK (the list sorts on it).
#pragma once

#include "GdiObject.h"
#include "HeaderCtrl.h"

// Posted by the header to its list with the column index; sent on by the
// list to its own parent before it sorts.
constexpr UINT WM_HEADER_COLUMN_CLICK = WM_USER + 1024;

class CSkinHeaderCtrl : public CHeaderCtrl
{
public:
    CSkinHeaderCtrl();

    int m_nSortColumn = -1;
    BOOL m_bSortAscending = FALSE;

    // The column whose shrunk rectangle holds the point, or -1: presses near
    // a divider or beyond the last item belong to no column.
    int ColumnAt(POINT point) const;

protected:
    // Every item the header gets, inserted or changed, is drawn by the
    // header: a list's new columns need no second pass over the items.
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnSize(UINT type, int width, int height) override;
    void OnLButtonDown(UINT flags, POINT point) override;
    BOOL OnReflectDrawItem(DRAWITEMSTRUCT* item) override;

private:
    // The picture stretched over the whole client area; the part inside the
    // rectangle is copied from a stretch made once per size of the header.
    void PaintBackground(HDC dc, const RECT& part);
    void DrawSortArrow(HDC dc, const RECT& item, int textWidth, int blank);

    CBitmap m_background;
    CBitmap m_stretched;
    SIZE m_stretchedSize = {};
};
