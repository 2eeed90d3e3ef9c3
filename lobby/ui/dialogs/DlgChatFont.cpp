/*
 * Lets the user pick a chat text size and colour and hands the choice back in m_clrColour and
 * m_nSizeIndex. Those fields, m_pSkin and the anchor rectangle are read while the dialog is set
 * up, so they must be filled in before it opens. A click on the colour combo opens a popup, and
 * the chosen colour arrives as a message and waits in the combo's item data. OK copies both
 * choices into the fields; Cancel leaves the two as they were.
 */
#include "ui/dialogs/DlgChatFont.h"

#include "ui/dialogs/ColourPopup.h"
#include "ui/skin/SkinColours.h"
#include "ui/dialogs/SmallDialogResource.h"

CDlgChatFont::CDlgChatFont(HWND parent) : CSkinDialog(IDD_CHAT_FONT, parent) {}

BOOL CDlgChatFont::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_btnOK.SubclassDlgItem(IDOK, m_hWnd);
    m_btnCancel.SubclassDlgItem(IDCANCEL, m_hWnd);
    m_cbColour.SubclassDlgItem(IDC_FONT_COLOUR, m_hWnd);
    m_cbSize.SubclassDlgItem(IDC_FONT_SIZE, m_hWnd);
    for (CSkinButton* button : {&m_btnOK, &m_btnCancel})
        button->SetWindowPos(nullptr, 0, 0, 65, 19, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_pSkin) {
        m_pControlSkin = m_pSkin;
        ApplyButtonSkin(m_btnOK);
        ApplyButtonSkin(m_btnCancel);
    }
    m_btnOK.SetShowText(TRUE);
    m_btnCancel.SetShowText(TRUE);
    if (m_pSkin) {
        for (CFlatComboBox* combo : {static_cast<CFlatComboBox*>(&m_cbColour), &m_cbSize}) {
            combo->SetColors(g_clrComboOuterBorder, g_clrComboInnerBorder, g_clrComboDropDown);
            combo->SetButtonColor(g_clrComboButton);
        }
    }
    m_cbColour.InsertString(0, "");
    // The item data of this one entry is the dialog's working copy of the colour, so the entry
    // must exist first.
    m_cbColour.SetItemData(0, m_clrColour);
    m_cbColour.SetCurSel(0);
    m_cbColour.Invalidate();
    m_cbSize.AddString("小");
    m_cbSize.AddString("大");
    m_cbSize.SetCurSel(m_nSizeIndex);
    // Index 0 sets the height of the list entry, -1 that of the closed field, so both combos line
    // up.
    m_cbColour.SetItemHeight(0, m_cbSize.GetItemHeight(0));
    m_cbColour.SetItemHeight(-1, m_cbSize.GetItemHeight(-1));
    PlaceUnderAnchor();
    return TRUE;
}

void CDlgChatFont::PlaceUnderAnchor()
{
    const RECT client = GetClientRect();
    const int width = client.right - client.left, height = client.bottom - client.top;
    // An anchor that was never set is all zero and counts as empty: the dialog is then centred
    // over its parent or the desktop.
    if (::IsRectEmpty(&m_rcAnchor)) {
        RECT over;
        HWND owner = m_hParent ? m_hParent : ::GetDesktopWindow();
        ::GetWindowRect(owner, &over);
        const RECT self = GetWindowRect();
        SetWindowPos(nullptr, over.left + (over.right - over.left - (self.right - self.left)) / 2,
                     over.top + (over.bottom - over.top - (self.bottom - self.top)) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    RECT rect = {m_rcAnchor.left + 2, m_rcAnchor.top + 18, m_rcAnchor.left + 2 + width,
                 m_rcAnchor.top + 18 + height - 20};
    RECT work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    if (rect.right > workWidth)
        ::OffsetRect(&rect, workWidth - rect.right, 0);
    if (rect.left < 0)
        ::OffsetRect(&rect, -rect.left, 0);
    // Flips the dialog above the button. With an anchor top of 700 and a height of 100 it would
    // span 718 to 818; on a work area 768 high it moves up 125, to 593 to 693, ending 7 pixels
    // above the button.
    if (rect.bottom > workHeight)
        ::OffsetRect(&rect, 0, -((rect.bottom - rect.top) + 25));
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

LRESULT CDlgChatFont::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COLOUR_COMBO_CLICKED) {
        const RECT combo = m_cbColour.GetWindowRect();
        auto* popup = new CColourPopup(POINT{combo.left, combo.bottom}, m_cbColour.GetCurrentColour(), m_hWnd);
        popup->m_nCallerTag = 1;
        return 0;
    }
    if (msg == WM_COLOUR_CHOSEN) {
        m_cbColour.SetItemData(0, static_cast<COLORREF>(wParam));
        m_cbColour.Invalidate();
        return 0;
    }
    return CSkinDialog::OnMessage(msg, wParam, lParam);
}

void CDlgChatFont::OnOK()
{
    m_clrColour = m_cbColour.GetCurrentColour();
    m_nSizeIndex = m_cbSize.GetCurSel();
    CDialog::OnOK();
}

void CDlgChatFont::OnCancel()
{
    // From here on drawing falls back to the plain dialog, and a further use of the object needs
    // m_pSkin set again.
    m_pSkin = nullptr;
    CDialog::OnCancel();
}

HBRUSH CDlgChatFont::OnCtlColor(HDC dc, HWND control, UINT type)
{
    if (type != CTLCOLOR_STATIC)
        return CDialog::OnCtlColor(dc, control, type);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_pSkin ? g_clrStaticText : RGB(0, 0, 0));
    // A hollow brush lets the background from OnEraseBkgnd show through the labels; as a stock
    // object it needs no deleting.
    return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
}

BOOL CDlgChatFont::OnEraseBkgnd(HDC dc)
{
    if (!m_pSkin)
        return CDialog::OnEraseBkgnd(dc);
    CBrush brush;
    brush.CreateSolidBrush(g_clrMenuBk);
    const RECT client = GetClientRect();
    ::FillRect(dc, &client, brush);
    return TRUE;
}
