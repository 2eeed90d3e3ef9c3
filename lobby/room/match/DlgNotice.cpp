/*
 * Lets an administrator write a notice and hands it to the hub as four numbers and a text. The
 * window is hidden and shown again, so the text, scope and importance members carry the last
 * notice taken by OK from one showing to the next. WM_SHOWWINDOW copies them into the controls,
 * and OnOK reads the controls back before anything else. The kind should be set before showing,
 * because the title is made then.
 */
#include "room/match/DlgNotice.h"

#include <vector>

#include "room/match/AdminDialogsResource.h"
#include "room/match/AdminRoomHub.h"

namespace {

// The first of the four numbers; the kind follows as the second.
constexpr int32_t kNoticeSignal = 101;
constexpr char kTitle[] = "公告配置";
// The scope radios in the order of their values.
constexpr int kScopeButtons[] = {IDC_NOTICE_ROOM, IDC_NOTICE_GAME, IDC_NOTICE_ALL_GAMES};

}  // namespace

std::string NoticeKindName(int32_t kind)
{
    switch (kind) {
    case NOTICE_ENTER_POPUP: return "房间进入弹出公告";
    case NOTICE_INSTANT_POPUP: return "房间即时弹出公告";
    case NOTICE_ENTER_CHAT: return "进入聊天区公告";
    case NOTICE_INSTANT_CHAT: return "即时聊天区公告";
    default: return {};
    }
}

CDlgNotice::CDlgNotice(HWND parent) : CDialog(IDD_ROOM_NOTICE, parent) {}

BOOL CDlgNotice::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(kTitle);
    // Centred on the parent.
    if (HWND parent = GetParent() ? GetParent() : m_hParent) {
        RECT outer, box = GetWindowRect();
        ::GetWindowRect(parent, &outer);
        // Equal margins on both sides: a parent from 100 to 900 and a box 300 wide give a left
        // edge of 350.
        SetWindowPos(nullptr, (outer.left + outer.right - (box.right - box.left)) / 2,
                     (outer.top + outer.bottom - (box.bottom - box.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    return TRUE;
}

LRESULT CDlgNotice::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_SHOWWINDOW)
        return CDialog::OnMessage(msg, wParam, lParam);
    const LRESULT result = Default();
    // Runs on hiding too, so Cancel puts the last confirmed values back and drops the edits.
    FillControls();
    if (wParam) {
        const std::string name = NoticeKindName(m_nKind);
        SetWindowText(name.empty() ? std::string(kTitle) : std::string(kTitle) + " - " + name);
    }
    return result;
}

void CDlgNotice::FillControls()
{
    ::SendDlgItemMessageA(m_hWnd, IDC_NOTICE_TEXT, EM_LIMITTEXT, kMostTextCharacters, 0);
    ::SetDlgItemTextA(m_hWnd, IDC_NOTICE_TEXT, m_strText.c_str());
    for (int scope = 0; scope < 3; ++scope)
        ::CheckDlgButton(m_hWnd, kScopeButtons[scope], scope == m_nScope ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_NOTICE_IMPORTANT, m_bImportant ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgNotice::ReadControls()
{
    HWND edit = GetDlgItem(IDC_NOTICE_TEXT);
    std::vector<char> text(static_cast<size_t>(::GetWindowTextLengthA(edit)) + 1, '\0');
    ::GetWindowTextA(edit, text.data(), static_cast<int>(text.size()));
    m_strText = text.data();
    // The current room stands when no radio is checked.
    m_nScope = 0;
    for (int scope = 0; scope < 3; ++scope) {
        if (::IsDlgButtonChecked(m_hWnd, kScopeButtons[scope]) == BST_CHECKED)
            m_nScope = scope;
    }
    m_bImportant = ::IsDlgButtonChecked(m_hWnd, IDC_NOTICE_IMPORTANT) == BST_CHECKED;
}

void CDlgNotice::OnOK()
{
    ReadControls();
    if (!m_pReceiver) {
        ShowWindow(SW_HIDE);
        return;
    }
    // An unknown kind is not sent, and the dialog stays open.
    if (NoticeKindName(m_nKind).empty())
        return;
    // Cancel is the default button, so a stray Enter does not send; the dialog then stays open.
    if (m_nKind == NOTICE_INSTANT_POPUP && m_bImportant &&
        SystemMessageBox(m_hWnd, "发送重要即时弹出公告会影响用户的正常游戏, 确认要发送么?", kTitle,
                         MB_OKCANCEL | MB_DEFBUTTON2) != IDOK)
        return;
    if (!m_pReceiver->SendNoticeToCurrentRoom(kNoticeSignal, m_nKind, m_nScope, m_bImportant, m_strText.c_str()))
        SystemMessageBox(m_hWnd, "发送网管信令失败, 请确认是否在房间内!", kTitle, MB_OK);
    // Also hides after a failed send; the text is kept in m_strText and returns at the next
    // showing.
    ShowWindow(SW_HIDE);
}
