/*
 * Gives the room's dialogs their common look and small helpers for text, position and messages. A
 * derived dialog calls SkinButtons from OnInitDialog, after the base has run, since the buttons
 * must exist to be bound. The picture is drawn entirely while the background is erased.
 */
#include "room/dialogs/RoomSkinDialog.h"

#include "DeviceContext.h"
#include "net/util/UserMessage.h"
#include "ui/skin/SkinConfig.h"
#include "ui/skin/UiResource.h"

void CRoomSkinDialog::SkinButtons(std::initializer_list<stCaptionedButton> buttons)
{
    TakeSkinsFromMainWindow();
    if (GetDlgItem(IDC_SKIN_CLOSE))
        m_btnClose.SubclassDlgItem(IDC_SKIN_CLOSE, m_hWnd);
    // Binding comes before the skin tests, so the button objects have their windows even when no
    // skin is found.
    for (const stCaptionedButton& each : buttons)
        each.pButton->SubclassDlgItem(each.nId, m_hWnd);
    if (!m_pControlSkin)
        return;
    if (m_btnClose.m_hWnd && m_pControlSkin->m_mapControlUnit.count(3))
        SkinCloseButton(m_btnClose);
    if (!m_pControlSkin->m_mapControlUnit.count(4))
        return;
    for (const stCaptionedButton& each : buttons) {
        ApplyControlSkin(*each.pButton, 4, FALSE);
        each.pButton->SetWindowText(each.pszCaption);
        each.pButton->SetShowText(TRUE);
        ApplyButtonSkin(*each.pButton);
    }
}

void CRoomSkinDialog::SetTitle(const std::string& title)
{
    m_strTitle = title;
    SetWindowText(title);
}

std::string CRoomSkinDialog::ItemText(int id) const
{
    HWND item = GetDlgItem(id);
    // One byte more for the terminator: "abc" has length 3, needs 4 bytes, and is cut back to the
    // 3 that GetWindowTextA reports.
    std::string text(static_cast<size_t>(::GetWindowTextLengthA(item)) + 1, '\0');
    text.resize(static_cast<size_t>(::GetWindowTextA(item, &text[0], static_cast<int>(text.size()))));
    return text;
}

void CRoomSkinDialog::CentreOnOwner()
{
    const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    // A hidden owner counts as none.
    CentreOver(owner && ::IsWindowVisible(owner) ? owner : nullptr);
}

void CRoomSkinDialog::ShowRefusal(const std::string& text)
{
    SkinMessageBoxId(text, IDS_PRODUCT_TITLE, nullptr, MB_OK, 0);
}

BOOL CRoomSkinDialog::OnEraseBkgnd(HDC dc)
{
    PaintSkin(dc);
    return TRUE;
}

// Constructing CPaintDC validates the window; otherwise WM_PAINT would keep coming.
void CRoomSkinDialog::OnPaint()
{
    // The background (WM_ERASEBKGND) holds the whole picture.
    CPaintDC validate(m_hWnd);
}
