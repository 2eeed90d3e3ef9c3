/*
 * Shows a hint with a link and a check box, and remembers in an ini file per user that it is not
 * wanted again. IsHintOff reads the key that OnOK writes, both through HintFilePath, so they agree
 * on the place. Neither touches the file while the current user's nAntiAddiction is 0.
 */
#include "hall/dialogs/DlgMmoHint.h"

#include <cstdlib>

#include "Application.h"
#include "net/wire/CurrentUser.h"
#include "net/util/FileUtil.h"
#include "hall/res/HallResource.h"

namespace {

constexpr char kSection[] = "Flag";
constexpr char kKey[] = "Enthralment";

} // namespace

CDlgMmoHint::CDlgMmoHint(HWND parent, const std::string& profilePage)
    : CSkinDialog(IDD_MMO_HINT, parent), m_strProfilePage(profilePage)
{
}

std::string CDlgMmoHint::HintFilePath(int userId)
{
    // No separator is added after the folder, so its text must bring the closing backslash; user
    // 1234 adds "1234\ExtCfg.ini".
    return GetAppFolder() + std::to_string(userId) + "\\ExtCfg.ini";
}

BOOL CDlgMmoHint::IsHintOff(int userId)
{
    if (!g_CurrentUser.nAntiAddiction)
        return FALSE;
    // A missing file or key gives the default "0", which leaves the hint on.
    char value[10] = {};
    ::GetPrivateProfileStringA(kSection, kKey, "0", value, sizeof value, HintFilePath(userId).c_str());
    return std::atoi(value) == 1;
}

BOOL CDlgMmoHint::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_strTitle = "防沉迷系统提示";
    SetWindowText(m_strTitle);
    m_btnOk.SubclassDlgItem(IDOK, m_hWnd);
    TakeSkinsFromMainWindow();
    if (m_pControlSkin)
        ApplyButtonSkin(m_btnOk);
    m_profileLink.SubclassDlgItem(IDC_MMO_PROFILE_LINK, m_hWnd);
    m_profileLink.SetTextColor(RGB(0, 0, 255));
    m_profileLink.SetLinkCursor(::LoadCursorA(CApplication::GetInstance(), MAKEINTRESOURCEA(IDC_LINK_HAND)));
    m_profileLink.SetNotify(TRUE);
    m_profileLink.SetUnderline(TRUE);
    m_profileLink.SetUrl(m_strProfilePage);
    return TRUE;
}

void CDlgMmoHint::OnOK()
{
    // An unticked box writes nothing, so a 1 stored earlier is not taken back here.
    if (g_CurrentUser.nAntiAddiction && ::IsDlgButtonChecked(m_hWnd, IDC_MMO_NEVER_AGAIN) == BST_CHECKED)
        ::WritePrivateProfileStringA(kSection, kKey, "1", HintFilePath(g_CurrentUser.nUserId).c_str());
    EndDialog(IDOK);
}

void CDlgMmoHint::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    PaintSkin(dc);
    ::EndPaint(m_hWnd, &paint);
}
