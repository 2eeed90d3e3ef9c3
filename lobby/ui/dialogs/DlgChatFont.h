// The chat text size ("小" or "大") and colour, dropped down under the
// chat panel's font button. Takes the skinned dialog's fields but none of
// its message handling: plain dialog drawing with skin colours.
#pragma once

#include "ui/controls/SkinButton.h"
#include "ui/controls/SkinComboBox.h"
#include "ui/skin/SkinDialog.h"

class CDlgChatFont : public CSkinDialog
{
public:
    explicit CDlgChatFont(HWND parent);

    // The screen rectangle of the button that opened the dialog.
    void SetAnchorRect(int left, int top, int right, int bottom) { m_rcAnchor = RECT{left, top, right, bottom}; }
    // Chat text height in twips of a size index, and back.
    static int HeightOfSize(int sizeIndex) { return sizeIndex == 0 ? 180 : 240; }
    static int SizeOfHeight(int twips) { return twips == 180 ? 0 : 1; }

    COLORREF m_clrColour = 0;  // out: -1 when the colour combo has no selection
    int m_nSizeIndex = 0;
    CSkinConfig* m_pSkin = nullptr;

    CSkinComboBox& ColourCombo() { return m_cbColour; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT type) override;
    BOOL OnEraseBkgnd(HDC dc) override;
    // The plain dialog's handling, not the skinned one's.
    LRESULT OnNcHitTest(POINT screenPoint) override { return CDialog::OnNcHitTest(screenPoint); }
    void OnSize(UINT type, int width, int height) override { CDialog::OnSize(type, width, height); }
    BOOL OnCommand(UINT code, UINT id, HWND control) override { return CDialog::OnCommand(code, id, control); }

private:
    void PlaceUnderAnchor();

    CSkinComboBox m_cbColour;
    CFlatComboBox m_cbSize;
    CSkinButton m_btnOK;
    CSkinButton m_btnCancel;
    RECT m_rcAnchor = {0, 0, 0, 0};
};
