/*
 * Asks for the name, password and voice setting of a new chat room. The dialog's members carry the
 * values in both directions: they fill the controls when it opens and take the input on OK. Input
 * is checked in two places, in OnOK while the dialog is open and for a taken name after it has
 * closed.
 */
#include "room/dialogs/DlgCreateChatRoom.h"

#include "net/util/UserMessage.h"
#include "room/dialogs/DialogsResource.h"
#include "ui/skin/UiResource.h"

CDlgCreateChatRoom::CDlgCreateChatRoom(HWND parent) : CRoomSkinDialog(IDD_CREATE_CHAT_ROOM, parent) {}

BOOL CDlgCreateChatRoom::OnInitDialog()
{
    CRoomSkinDialog::OnInitDialog();
    SkinButtons({{&m_btnOK, IDOK, "确定"}, {&m_btnCancel, IDCANCEL, "取消"}});
    SetTitle("创建聊天房间");
    // The edits count characters, which for this text are bytes.
    ::SendDlgItemMessageA(m_hWnd, IDC_CHAT_ROOM_NAME, EM_LIMITTEXT, kMaxNameLength, 0);
    ::SendDlgItemMessageA(m_hWnd, IDC_CHAT_ROOM_PASSWORD, EM_LIMITTEXT, kMaxPasswordLength, 0);
    ::SetDlgItemTextA(m_hWnd, IDC_CHAT_ROOM_NAME, m_strName.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_CHAT_ROOM_PASSWORD, m_strPassword.c_str());
    ::CheckDlgButton(m_hWnd, IDC_CHAT_ROOM_VOICE, m_bVoice ? BST_CHECKED : BST_UNCHECKED);
    CentreOnOwner();
    return TRUE;
}

void CDlgCreateChatRoom::OnOK()
{
    // The members are filled before the checks, so they hold the latest input even when it is
    // refused.
    m_strName = ItemText(IDC_CHAT_ROOM_NAME);
    m_strPassword = ItemText(IDC_CHAT_ROOM_PASSWORD);
    m_bVoice = ::IsDlgButtonChecked(m_hWnd, IDC_CHAT_ROOM_VOICE) == BST_CHECKED ? 1 : 0;
    if (m_strName.empty()) {
        ShowRefusal("聊天房间名称不能为空");
        // Returning without the base OnOK keeps the dialog open for a correction.
        return;
    }
    if (m_bVoice && GetChatGroupPanel()) {
        // The lobby carries one voice chat room at a time.
        ShowRefusal("已经存在一个语音聊天房间,无法创建新的语音聊天房间");
        return;
    }
    CRoomSkinDialog::OnOK();
}

std::optional<stNewChatRoom> AskNewChatRoom(CDlgCreateChatRoom& dialog,
                                            const std::function<bool(const std::string&)>& nameTaken)
{
    // The same dialog object is opened again after a taken name, so the user finds the earlier
    // input in place and need change just the name. Cancelling is the way out without a room.
    for (;;) {
        if (dialog.DoModal() != IDOK)
            return std::nullopt;
        if (!nameTaken(dialog.m_strName))
            return stNewChatRoom{dialog.m_strName, dialog.m_bVoice, dialog.m_strPassword};
        SkinMessageBoxId("该聊天房间名字已存在,请修改", IDS_PRODUCT_TITLE, nullptr, MB_OK, 0);
    }
}
