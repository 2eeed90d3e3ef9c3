/*
 * Runs a small modal prompt that hands a short password back through m_strPassword. The caller may
 * fill that member first: OnInitDialog shows it in the edit, and OnOK writes the edit's text back
 * only when the length fits. Cancelling therefore leaves the old value in place. SkinControls
 * dresses the buttons once they are subclassed, and painting is left to the erase step, which
 * draws the whole skin.
 */
#include "ui/dialogs/DlgPassword.h"

#include "DeviceContext.h"
#include "ui/skin/SkinConfig.h"
#include "ui/dialogs/SmallDialogResource.h"
#include "ui/skin/UiResource.h"

CDlgPassword::CDlgPassword(const std::string& prompt, HWND parent)
    : CSkinDialog(IDD_PASSWORD, parent), m_strPrompt(prompt), m_hAsking(parent)
{
}

BOOL CDlgPassword::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_btnClose.SubclassDlgItem(IDC_SKIN_CLOSE, m_hWnd);
    m_btnOK.SubclassDlgItem(IDOK, m_hWnd);
    m_btnCancel.SubclassDlgItem(IDCANCEL, m_hWnd);
    ::SendDlgItemMessageA(m_hWnd, IDC_PASSWORD_EDIT, EM_LIMITTEXT, kMaxLength, 0);
    ::SetDlgItemTextA(m_hWnd, IDC_PASSWORD_EDIT, m_strPassword.c_str());
    m_strTitle = "输入密码";
    SetWindowText(m_strTitle);
    ::SetDlgItemTextA(m_hWnd, IDC_PASSWORD_PROMPT, m_strPrompt.c_str());
    // Must follow the subclassing above, because SkinControls passes over a button that has no
    // window yet.
    SkinControls();
    CentreOver(m_hAsking);
    return TRUE;
}

void CDlgPassword::SkinControls()
{
    if (!m_pControlSkin)
        return;
    const auto& units = m_pControlSkin->m_mapControlUnit;
    if (units.count(3) && m_btnClose.m_hWnd)
        SkinCloseButton(m_btnClose);
    // Entry 4 serves both OK and Cancel. Without it they keep the look and the captions of the
    // dialog template.
    if (!units.count(4))
        return;
    const struct {
        CSkinButton* button;
        const char* caption;
    } buttons[] = {{&m_btnOK, "确定"}, {&m_btnCancel, "取消"}};
    for (const auto& each : buttons) {
        if (!each.button->m_hWnd)
            continue;
        ApplyControlSkin(*each.button, 4, FALSE);
        each.button->SetWindowText(each.caption);
        each.button->SetShowText(TRUE);
        ApplyButtonSkin(*each.button);
    }
}

void CDlgPassword::OnOK()
{
    // The edit takes at most four characters; a longer text set from
    // outside fails the exchange and the dialog stays open.
    HWND edit = GetDlgItem(IDC_PASSWORD_EDIT);
    const int length = ::GetWindowTextLengthA(edit);
    if (length > kMaxLength) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        ::SetFocus(edit);
        ::SendMessageA(edit, EM_SETSEL, 0, -1);
        return;
    }
    // One byte more than the limit holds the terminator: four characters need five bytes.
    char text[kMaxLength + 1] = {};
    ::GetWindowTextA(edit, text, sizeof text);
    m_strPassword = text;
    CSkinDialog::OnOK();
}

BOOL CDlgPassword::OnEraseBkgnd(HDC dc)
{
    PaintSkin(dc);
    return TRUE;
}

void CDlgPassword::OnPaint()
{
    // The background (WM_ERASEBKGND) holds the whole picture.
    CPaintDC validate(m_hWnd);
}
