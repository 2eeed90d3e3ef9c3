/*
 * Collects the fields of a new account, checks them locally and sends them to the registration
 * host. OK runs Validate, which copies the controls into the form record, and then RegisterUser,
 * which sends that record; the dialog closes only on success, so a refusal leaves the input in
 * place for another try. The name check is a separate request that reads the edit directly and
 * leaves the form record alone. The record outlives the window, which is how the caller can read
 * the name and password after the modal run.
 */
#include "hall/account/DlgRegister.h"

#include <algorithm>

#include "Application.h"
#include "DeviceContext.h"
#include "hall/account/AccountResource.h"
#include "hall/res/HallResource.h"
#include "hall/web/AccountWebInterface.h"
#include "net/util/UserMessage.h"
#include "ui/skin/UiResource.h"

namespace {

constexpr int kHeadItemHeight = 32;
// The two entries belong to the radio buttons: index 0 goes with female, index 1 with male.
constexpr int kOfferedHeads = 2;
constexpr COLORREF kAgreementColour = RGB(0, 0, 255);

// Each edit and the bytes it takes.
const struct
{
    int id;
    int limit;
} kEditLimits[] = {{IDC_REG_USER, 50},    {IDC_REG_PASSWORD, 12}, {IDC_REG_CONFIRM, 12},
                   {IDC_REG_NICKNAME, 14}, {IDC_REG_EMAIL, 64},   {IDC_REG_IDENTITY, 18}};

void Tell(const std::string& text)
{
    SkinMessageBoxId(text, IDS_PRODUCT_TITLE, nullptr, MB_OK, 0);
}

}  // namespace

CDlgRegister::CDlgRegister(const stRegisterPlaces& places, HWND parent)
    : CSkinDialog(IDD_REGISTER, parent), m_places(places)
{
}

CDlgRegister::~CDlgRegister()
{
    // The typed password lives no longer than the dialog; the caller has
    // read it by now.
    for (std::string* secret : {&m_form.strPassword, &m_form.strConfirmation, &m_form.strIdentityNumber})
        std::fill(secret->begin(), secret->end(), '\0');
}

BOOL CDlgRegister::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    TakeSkinsFromMainWindow();
    for (auto [button, id] : {std::pair{&m_btnOk, IDOK}, {&m_btnReset, IDC_REG_RESET}, {&m_btnCancel, IDCANCEL},
                              {&m_btnCheckName, IDC_REG_CHECK_NAME}, {&m_btnClose, IDC_REG_CLOSE}})
        button->SubclassDlgItem(id, m_hWnd);
    // The skin pointer is looked at only after TakeSkinsFromMainWindow, and the buttons have to be
    // subclassed before they can be dressed. Without a skin they keep their plain look.
    if (m_pControlSkin) {
        SkinCloseButton(m_btnClose);
        for (CSkinButton* button : {&m_btnOk, &m_btnCancel, &m_btnCheckName, &m_btnReset}) {
            button->SetShowText(TRUE);
            ApplyButtonSkin(*button);
        }
    }
    m_strTitle = "新用户信息";
    SetWindowText(m_strTitle);
    for (const auto& edit : kEditLimits)
        ::SendDlgItemMessageA(m_hWnd, edit.id, EM_LIMITTEXT, edit.limit, 0);

    m_heads.SubclassDlgItem(IDC_REG_HEAD, m_hWnd);
    // In a combo box, index 0 sets the height of the list rows and -1 that of the closed selection
    // field. Both match the 32-pixel pictures.
    m_heads.SetItemHeight(0, kHeadItemHeight);
    m_heads.SetItemHeight(-1, kHeadItemHeight);
    m_heads.SetImageList(m_places.heads, kOfferedHeads);
    // Entry 0 agrees with the female button checked below. The combo is disabled, so the picture
    // is changed through the radio buttons rather than picked.
    m_heads.SetCurSel(0);
    ::EnableWindow(m_heads.m_hWnd, FALSE);
    ::CheckRadioButton(m_hWnd, IDC_REG_MALE, IDC_REG_FEMALE, IDC_REG_FEMALE);

    m_agreement.SubclassDlgItem(IDC_REG_AGREEMENT, m_hWnd);
    m_agreement.SetNotify(TRUE);
    m_agreement.SetUrl(m_places.agreementPage);
    m_agreement.SetTextColor(kAgreementColour);
    m_agreement.SetUnderline(TRUE);
    m_agreement.SetLinkCursor(::LoadCursorA(CApplication::GetInstance(), MAKEINTRESOURCEA(IDC_LINK_HAND)));
    ::SetFocus(GetDlgItem(IDC_REG_USER));
    return FALSE;  // the focus is set
}

std::string CDlgRegister::ItemText(int id) const
{
    HWND item = GetDlgItem(id);
    // One byte more than the length makes room for the terminator that GetWindowTextA writes. For
    // "abc" the buffer has 4 bytes, the call returns 3 and the resize drops the terminator; an
    // empty edit goes from 1 byte to an empty string.
    std::string text(static_cast<size_t>(::GetWindowTextLengthA(item)) + 1, '\0');
    text.resize(static_cast<size_t>(::GetWindowTextA(item, &text[0], static_cast<int>(text.size()))));
    return text;
}

void CDlgRegister::ReadForm()
{
    m_form.strUserName = ItemText(IDC_REG_USER);
    m_form.strPassword = ItemText(IDC_REG_PASSWORD);
    m_form.strConfirmation = ItemText(IDC_REG_CONFIRM);
    m_form.strNickname = ItemText(IDC_REG_NICKNAME);
    m_form.strEmail = ItemText(IDC_REG_EMAIL);
    m_form.strIdentityNumber = ItemText(IDC_REG_IDENTITY);
}

BOOL CDlgRegister::Validate()
{
    ReadForm();
    // Normalised before the check, so the number that is checked is also the one shown and sent.
    m_form.strIdentityNumber = NormalizeIdentityNumber(m_form.strIdentityNumber);
    const enRegisterCheck check = CheckRegistration(m_form);
    // A bad identity number is the one failure the user may override, so it passes this point and
    // is settled by the question below.
    if (check != REGISTER_OK && check != REGISTER_BAD_IDENTITY_NUMBER) {
        Tell(RegisterCheckText(check));
        return FALSE;
    }
    // The number as it is checked, in lower case without blanks.
    ::SetDlgItemTextA(m_hWnd, IDC_REG_IDENTITY, m_form.strIdentityNumber.c_str());
    if (check == REGISTER_OK)
        return TRUE;
    // Yes returns to the field to correct the number. Any other answer drops the number, and
    // registration goes on without one.
    if (SkinMessageBoxId(RegisterCheckText(check), IDS_PRODUCT_TITLE, m_hWnd, MB_YESNO, 0) == IDYES) {
        ::SetFocus(GetDlgItem(IDC_REG_IDENTITY));
        return FALSE;
    }
    m_form.strIdentityNumber.clear();
    ::SetDlgItemTextA(m_hWnd, IDC_REG_IDENTITY, "");
    return TRUE;
}

void CDlgRegister::OnOK()
{
    if (!Validate())
        return;
    const bool male = ::IsDlgButtonChecked(m_hWnd, IDC_REG_MALE) == BST_CHECKED;
    const int head = m_heads.GetCurSel();
    std::string message;
    // The message starts empty and stays so when the call gets no reply, which is what the check
    // below relies on.
    if (RegisterUser(male, head, message)) {
        EndDialog(IDOK);
        return;
    }
    // A refusal tells its reason; no reply at all keeps the dialog quietly.
    if (!message.empty())
        Tell(message);
}

BOOL CDlgRegister::RegisterUser(bool male, int head, std::string& message) const
{
    stAccountReply reply;
    if (!CallAccountPageOn(m_places.registrationHost, "Register",
                           RegistrationFields(m_form, male, head, m_places.region), {}, reply))
        return FALSE;
    // Copied whatever the outcome, so an empty reason replaces what the caller had in the message.
    // CheckUserName differs in this.
    message = reply.strError;
    return reply.bSuccess;
}

BOOL CDlgRegister::CheckUserName(const std::string& name, std::string& message) const
{
    stAccountReply reply;
    if (!CallAccountPageOn(m_places.registrationHost, "UserIsExist", {LowerUserName(name)}, {}, reply))
        return FALSE;
    // The message is replaced only by an actual reason, so a text the caller put there beforehand
    // survives a missing reply or a refusal without one.
    if (!reply.bSuccess && !reply.strError.empty())
        message = reply.strError;
    return reply.bSuccess;
}

void CDlgRegister::CheckNameNow()
{
    const std::string name = ItemText(IDC_REG_USER);
    if (name.empty())
        return;
    // The fallback shown when CheckUserName fails without giving a reason.
    std::string message = "未知错误";
    if (CheckUserName(name, message)) {
        message = "恭喜您, 该用户名可用!";
    } else {
        ::SetFocus(GetDlgItem(IDC_REG_USER));
    }
    Tell(message);
}

void CDlgRegister::ClearForm()
{
    for (int id : {IDC_REG_USER, IDC_REG_PASSWORD, IDC_REG_CONFIRM, IDC_REG_EMAIL, IDC_REG_NICKNAME})
        ::SetDlgItemTextA(m_hWnd, id, "");
    m_heads.SetCurSel(0);
}

BOOL CDlgRegister::OnCommand(UINT code, UINT id, HWND control)
{
    switch (id) {
    case IDC_REG_CLOSE: OnCancel(); return TRUE;
    case IDC_REG_CHECK_NAME: CheckNameNow(); return TRUE;
    case IDC_REG_RESET: ClearForm(); return TRUE;
    // OK can be pressed only while the agreement is ticked. The repaint makes the skinned button
    // show its new state.
    case IDC_REG_AGREE:
        ::EnableWindow(m_btnOk.m_hWnd, ::IsDlgButtonChecked(m_hWnd, IDC_REG_AGREE) == BST_CHECKED);
        m_btnOk.Invalidate();
        return TRUE;
    // Choosing a sex also selects the matching head, the index RegisterUser later sends.
    case IDC_REG_MALE: m_heads.SetCurSel(1); return TRUE;
    case IDC_REG_FEMALE: m_heads.SetCurSel(0); return TRUE;
    default: return CSkinDialog::OnCommand(code, id, control);
    }
}

void CDlgRegister::OnPaint()
{
    CPaintDC dc(m_hWnd);
    PaintSkin(dc);
}
