// The list logic of a tab control: items, selection, scrolling, the layout
// frame, hit testing and the mouse. The window class (CSkinTabCtrl) joins
// it to a window; the drawer (CTabDrawer) measures and paints.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "ui/tabs/TabBarButton.h"
#include "ui/tabs/TabItem.h"

class CTabDrawer;

// Posted to the parent: a left click selected another tab (wParam its id,
// lParam the control), right button up and double click over a tab
// (wParam its id, lParam 0).
constexpr UINT WM_TAB_SELECTED = WM_USER + 2001;
constexpr UINT WM_TAB_RBUTTONUP = WM_USER + 2002;
constexpr UINT WM_TAB_DBLCLK = WM_USER + 2003;

// Automatic item colours: an inserted tab gets kTabColorCode + (insertions mod 8).
constexpr COLORREF kTabColorCode = 0x1000000;

class CTabCore
{
public:
    CTabCore();
    virtual ~CTabCore();
    CTabCore(const CTabCore&) = delete;
    CTabCore& operator=(const CTabCore&) = delete;

    virtual void Refresh() { Reposition(); }
    virtual void Reposition() = 0;
    virtual std::string GetItemCaption(const CTabItem* item) const { return item->m_strCaption; }
    virtual int GetItemData(const CTabItem* item) const { return item->m_nData; }
    // The item's colour with the automatic codes turned into colours.
    virtual COLORREF GetItemColor(const CTabItem* item) const;
    virtual std::string GetItemTooltip(const CTabItem* item) const { return item->m_strTooltip; }
    // Renumbers the items and lays out again.
    virtual void OnItemsChanged();
    // FALSE when the item is selected already.
    virtual BOOL SetCurSel(CTabItem* item);
    virtual void GetItemMetrics(SIZE* defaultSize, SIZE* minimum, SIZE* maximum) const;
    virtual CTabDrawer* GetDrawer() const = 0;
    virtual void SetDrawer(CTabDrawer* drawer) = 0;
    virtual void RedrawControl() = 0;
    virtual BOOL GetAllowReorder() const { return m_bAllowReorder; }
    virtual void SetAllowReorder(BOOL allow) { m_bAllowReorder = allow; }
    virtual BOOL HasStaticFrame() const;
    // With a null item: whether images are shown. Otherwise TRUE when the
    // item has an image to show, drawing it at (x, y) when draw is set.
    virtual BOOL DrawItemImage(HDC dc, int x, int y, const CTabItem* item, BOOL draw) = 0;
    virtual HIMAGELIST GetButtonImageList() const = 0;
    virtual int GetPosition() const;
    // A click on the item: selects it; TRUE when the selection changed.
    virtual BOOL OnItemClick(CTabItem* item);
    virtual void ReorderDrag(HWND window, CTabItem* item);
    virtual void OnCloseButton() {}
    virtual BOOL IsDragging() const { return FALSE; }

    // The item, created when null, at the index (appended when out of
    // range), with its automatic colour code.
    CTabItem* InsertItem(int index, CTabItem* item = nullptr);
    BOOL RemoveItem(int index);
    void RemoveAllItems();
    // Clamps the index; nothing with no items.
    void SelectItem(int index);
    int GetCurSel() const { return m_pSelected ? m_pSelected->m_nIndex : -1; }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CTabItem* GetItem(int index) const { return m_items.at(index); }
    BOOL IsHorizontal() const { return GetPosition() % 2 == 0; }

    CTabItem* HitTest(int x, int y) const;
    int GetTotalWidth() const;
    // Offsets above 0 become 0; lays out again when it changes.
    void SetScrollOffset(int offset);
    void EnsureVisible(CTabItem* item);
    // Shrinks the widest items until the total fits the length.
    void FitItems(int length);

    // Mouse entry points of the window (client coordinates).
    BOOL OnLButtonDown(HWND window, int x, int y, BOOL skipItems);
    void OnMouseMove(HWND window, int x, int y);

    CTabItem* m_pSelected = nullptr;
    CTabItem* m_pHot = nullptr;
    int m_nScrollOffset = 0;  // 0 or negative
    BOOL m_bAllowReorder = TRUE;
    BOOL m_bHighlight = TRUE;
    SIZE m_sizeDefault = {70, 23};
    SIZE m_sizeMinimum = {0, 0};
    SIZE m_sizeMaximum = {0, 0};
    RECT m_rcStrip = {0, 0, 0, 0};    // where tabs are drawn and hit
    RECT m_rcControl = {0, 0, 0, 0};  // the whole client area
    RECT m_rcClient = {0, 0, 0, 0};   // left for the page windows
    std::vector<CTabItem*> m_items;
    std::vector<CTabBarButton*> m_buttons;  // back, forward, close
    int m_nInsertions = 0;
};
