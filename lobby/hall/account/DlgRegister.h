// The registration dialog (template 178, "新用户信息"): a new portal
// account from inside the lobby. The fields are checked here, the name can
// be asked for (UserIsExist.jsp) and the account is made with one request
// (Register.jsp), both on the registration host in the form of the
// account pages. The login dialog runs it modally and, after OK, logs in
// with the name and password typed.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "hall/account/RegisterForm.h"
#include "ui/controls/HyperLink.h"
#include "ui/controls/ImageComboBox.h"
#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinDialog.h"

// Where the dialog sends and links to, and what it shows.
struct stRegisterPlaces
{
    std::string registrationHost;  // a host, or an https:// base
    std::string agreementPage;
    HIMAGELIST heads = nullptr;    // 32 x 32; the first two are offered
    int region = 0;
};

class CDlgRegister : public CSkinDialog
{
public:
    CDlgRegister(const stRegisterPlaces& places, HWND parent);
    ~CDlgRegister() override;

    // After OK: what the user typed.
    const std::string& TypedUserName() const { return m_form.strUserName; }
    const std::string& TypedPassword() const { return m_form.strPassword; }

    // TRUE when the page says the name is free; else the page's reason, when
    // it gave one.
    BOOL CheckUserName(const std::string& name, std::string& message) const;
    // TRUE when the account was made; a refusal's reason in message (empty
    // when the reply gave none, or there was no reply).
    BOOL RegisterUser(bool male, int head, std::string& message) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(UINT code, UINT id, HWND control) override;
    void OnPaint() override;

private:
    void ReadForm();
    // FALSE when a rule failed (and the user was told).
    BOOL Validate();
    void CheckNameNow();
    void ClearForm();
    std::string ItemText(int id) const;

    stRegisterPlaces m_places;
    stRegistration m_form;
    CImageComboBox m_heads;
    CHyperLink m_agreement;
    CSkinButton m_btnOk, m_btnReset, m_btnCancel, m_btnCheckName, m_btnClose;
};
