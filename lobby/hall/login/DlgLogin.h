// The login dialog (template 140): the saved logins in an editable list, the
// password, the automatic-login choice, the portal's news page, and a hidden
// proxy panel that only carries the machine's proxy values and applies them
// to the socket layer on every OK. The main window creates it modeless and
// shows it again after a refused login; OK hides it and starts the hall
// login, cancel ends the lobby.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hall/login/LoginDialogHost.h"
#include "store/LoginRecord.h"
#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinDialog.h"

class CLoginLog;
class CSetting;

class CDlgLogin : public CSkinDialog
{
public:
    static constexpr size_t kMaxUserName = 50;
    static constexpr int kMaxPassword = 32;
    static constexpr UINT_PTR kFocusTimer = 10;

    CDlgLogin(ILoginDialogHost& host, HWND parent);
    ~CDlgLogin() override;

    // Fills name, password and the automatic-login box from saved login i.
    void SelectSavedUser(int index);

    // Set by the main window before the window is created.
    CSetting* m_pSetting = nullptr;
    CLoginLog* m_pLoginLog = nullptr;

    std::string m_strUserName;
    std::string m_strPassword;
    BOOL m_bAutoLogin = FALSE;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(UINT code, UINT id, HWND control) override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnPaint() override;
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT type) override;
    void OnDestroy() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Opens a web page in the default browser.
    virtual void OpenInBrowser(const std::string& url);

private:
    void SkinControls();
    void CreateNewsPage();
    void LoadProxyPanel();
    void SaveProxyPanel();
    void LoadSavedLogins();
    void ReadControls();
    void OnUserNameTyped();
    void ClearSavedLogin();
    void Register();
    void ApplyUseProxyRule();
    void ApplyProxyTypeRule();
    // Runs the proxy test; its outcome is shown once the user's input
    // queued meanwhile has been handled (ShowProxyTestResult).
    void TestProxy();
    void ShowProxyTestResult(int result, int typeIndex);
    void WipePassword();
    void ShowMessage(const std::string& text);
    // Opens the address when it is an http:// or https:// one.
    void OpenWebPage(const std::string& url);

    ILoginDialogHost& m_host;
    std::vector<stLoginRecord> m_records;
    int m_nSelected = 0;
    std::string m_strTypedName;  // the name before the last keystroke
    std::unique_ptr<IWebPage> m_pNews;
    CSkinButton m_btnClose;
    CSkinButton m_buttons[8];
};
