// The lobby's tab strip: the list logic of CTabCore joined to a window, a
// page window per tab shown while the tab is selected, drawing through the
// drawer off screen, clicks posted to the parent. Attached to a child
// window of a dialog template by control id.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "ui/tabs/TabCore.h"
#include "Window.h"

class CSkinTabCtrl : public CWindow, public CTabCore
{
public:
    CSkinTabCtrl();
    ~CSkinTabCtrl() override;

    // Inserts a tab at the index with the caption, page window (hidden
    // until its tab is selected) and image; index 0 also selects it. The
    // caller then sets the item's id.
    CTabItem* AddPage(int index, const std::string& caption, HWND page, int image, int reservedValue = 0,
                      int spare = 0);
    HIMAGELIST SetImageList(HIMAGELIST images);
    // Images 0 back, 1 back hot, 2 forward, 3 forward hot.
    void SetButtonImageList(HIMAGELIST images) { m_hButtonImages = images; }
    HWND GetShownPage() const { return m_hShownPage; }

    // The tab under the point with a tooltip: its index, with the tool
    // information filled (the text a heap copy the caller frees with
    // free()); -1 when none.
    INT_PTR OnToolHitTest(POINT point, TOOLINFOA* info) const;

    BOOL SetCurSel(CTabItem* item) override;
    CTabDrawer* GetDrawer() const override { return m_pDrawer; }
    void SetDrawer(CTabDrawer* drawer) override;
    void Reposition() override;
    void RedrawControl() override;
    BOOL DrawItemImage(HDC dc, int x, int y, const CTabItem* item, BOOL draw) override;
    HIMAGELIST GetButtonImageList() const override { return m_hButtonImages; }
    void OnCloseButton() override;

protected:
    void PreSubclassWindow() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC) override { return FALSE; }
    // The strip takes the mouse wherever it lies: laid over a text static of
    // a dialog template, the static's own answer would let it through to
    // the dialog.
    LRESULT OnNcHitTest(POINT) override { return HTCLIENT; }
    void OnSize(UINT type, int width, int height) override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnMouseMove(UINT flags, POINT point) override;

private:
    HWND m_hShownPage = nullptr;
    int m_nReservedValue = 0;
    int m_nReservedIndex = 0;
    BOOL m_bRegionDirty = TRUE;
    CTabDrawer* m_pDrawer;
    HIMAGELIST m_hImages = nullptr;
    HIMAGELIST m_hButtonImages = nullptr;
};
