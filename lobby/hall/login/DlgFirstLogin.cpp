/*
 * Fills and checks the form in which a new account chooses nickname, gender and head picture.
 * OnInitDialog skins the controls and fills the lists. OnOK reads them and either refuses, which
 * leaves the dialog open, or stores the three values for the caller and closes through the base
 * class.
 */
#include "hall/login/DlgFirstLogin.h"

#include "DeviceContext.h"
#include "hall/login/LoginResource.h"
#include "net/util/ForbiddenWords.h"
#include "net/util/UserMessage.h"
#include "ui/skin/SkinConfig.h"

namespace {

constexpr UINT kCaptionMainTitle = 102;
constexpr int kHeadItemHeight = 32;
// The first head picture of the list is picture number 2.
constexpr int kFirstHeadNumber = 2;

} // namespace

CDlgFirstLogin::CDlgFirstLogin(HIMAGELIST heads, HWND parent) : CSkinDialog(IDD_FIRST_LOGIN, parent), m_hHeads(heads)
{
}

BOOL CDlgFirstLogin::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    TakeSkinsFromMainWindow();
    m_strTitle = "设置用户信息";
    SetWindowText(m_strTitle);

    HWND gender = GetDlgItem(IDC_FIRST_GENDER);
    const struct {
        const char* text;
        int value;
    } genders[] = {{"男", 0}, {"女", 1}};
    for (const auto& each : genders) {
        // The value travels with the entry, so OnOK can read it back wherever the list puts that
        // entry.
        const LRESULT index = ::SendMessageA(gender, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(each.text));
        ::SendMessageA(gender, CB_SETITEMDATA, static_cast<WPARAM>(index), each.value);
    }
    ::SendMessageA(gender, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("男"));

    m_btnOK.SubclassDlgItem(IDOK, m_hWnd);
    m_btnCancel.SubclassDlgItem(IDCANCEL, m_hWnd);
    // Without unit 4 in the control skin the buttons keep their plain look.
    if (m_pControlSkin && m_pControlSkin->m_mapControlUnit.count(4)) {
        for (CSkinButton* button : {&m_btnOK, &m_btnCancel}) {
            ApplyControlSkin(*button, 4, FALSE);
            button->SetShowText(TRUE);
            ApplyButtonSkin(*button);
        }
    }

    m_heads.SubclassDlgItem(IDC_FIRST_AVATAR, m_hWnd);
    // The list's items and the selection field both show a whole head.
    m_heads.SetItemHeight(0, kHeadItemHeight);
    m_heads.SetItemHeight(-1, kHeadItemHeight);
    m_heads.SetImageList(m_hHeads, -1);
    m_heads.SetCurSel(0);

    // No frame: the window is the client area, at the screen's corner.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
}

void CDlgFirstLogin::OnOK()
{
    HWND gender = GetDlgItem(IDC_FIRST_GENDER);
    const LRESULT chosen = ::SendMessageA(gender, CB_GETCURSEL, 0, 0);
    const int genderValue = chosen < 0 ? 0 : static_cast<int>(::SendMessageA(gender, CB_GETITEMDATA, chosen, 0));
    const int head = m_heads.GetCurSel();
    HWND edit = GetDlgItem(IDC_FIRST_NICKNAME);
    // One byte more than the text, for the terminating zero; the resize to the copied length cuts
    // it off again.
    std::string nickName(static_cast<size_t>(::GetWindowTextLengthA(edit)) + 1, '\0');
    nickName.resize(static_cast<size_t>(::GetWindowTextA(edit, &nickName[0], static_cast<int>(nickName.size()))));

    if (nickName.empty())
        return Refuse("昵称不能为空，请重新设置");
    // Bytes are counted, not characters: 16 letters or 8 two-byte characters pass, 17 letters do
    // not.
    if (nickName.size() > kMaxNickName)
        return Refuse("昵称不能超过16个字母(8个汉字)，请重新设置");
    if (!IsTextAllowed(nickName.c_str()))
        return Refuse("昵称中含有伟人名字或不健康文字，请重新设置");
    // The public values are written only after all checks, so a refused entry leaves them
    // unchanged.
    m_strNickName = nickName;
    m_nGender = genderValue;
    // Entry 0 gives picture 2 and entry 3 gives picture 5; no selection counts as entry 0.
    m_nAvatar = (head < 0 ? 0 : head) + kFirstHeadNumber;
    CSkinDialog::OnOK();
}

void CDlgFirstLogin::Refuse(const std::string& text)
{
    SkinMessageBoxId(text, kCaptionMainTitle, nullptr, MB_OK, 0);
    ::SetFocus(GetDlgItem(IDC_FIRST_NICKNAME));
}

BOOL CDlgFirstLogin::OnEraseBkgnd(HDC dc)
{
    PaintSkin(dc);
    return TRUE;
}

void CDlgFirstLogin::OnPaint()
{
    // Only validates the window, since the erase step has painted everything. Without this,
    // Windows would keep sending WM_PAINT.
    CPaintDC validate(m_hWnd);
}
