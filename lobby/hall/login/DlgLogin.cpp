/*
 * Runs the lobby's login form: saved accounts, proxy settings, a news page and the links around
 * them. OnInitDialog loads the saved state into the controls, OnCommand sends each button or list
 * event to its method, and OnOK stores the proxy panel, checks the entries and hands the login to
 * the host. The dialog then hides instead of closing, and comes back if the login cannot begin.
 * m_records and the name list share their indexes, and passwords are overwritten before the dialog
 * lets go of its copies at the end.
 */
#include "hall/login/DlgLogin.h"

#include <shellapi.h>

#include <cstdio>

#include "AfterQueuedInput.h"
#include "DeviceContext.h"
#include "hall/login/LoginResource.h"
#include "net/util/DecimalText.h"
#include "net/util/ForbiddenWordList.h"
#include "net/util/UserMessage.h"
#include "net/util/WindowUtil.h"
#include "net/wire/CurrentUser.h"
#include "net/wire/ProxyConfig.h"
#include "store/LoginLog.h"
#include "store/Setting.h"
#include "ui/core/LinkLaunch.h"
#include "ui/skin/SkinConfig.h"
#include "ui/skin/UiResource.h"

namespace {

constexpr UINT kCaptionMainTitle = 102;
// The proxy test has ended: wParam its enProxyTestResult, lParam its type index.
constexpr UINT WM_PROXY_TEST_DONE = WM_APP + 1;
constexpr int kProxyTypeCount = 3;
// The position in this list is the type number used throughout: it is saved in the settings,
// passed to the proxy test and compared with the PROXY_TEST values. Reordering the names would
// change the meaning of all three.
const char* const kProxyTypes[kProxyTypeCount] = {"SOCKS 4", "SOCKS 5", "HTTP代理服务器"};
// The buttons that get the standard button skin, in the order they are skinned.
const int kSkinnedButtons[] = {IDC_LOGIN_CLEAR_USER, IDC_LOGIN_REGISTER, IDC_LOGIN_PROXY_PANEL,
                               IDOK, IDCANCEL, IDC_LOGIN_PROXY_TEST, IDC_LOGIN_FORGOT_PASSWORD, IDC_LOGIN_TOP_UP};
// The check box that turns the proxy on is not among these; if it were disabled with them, the
// user could not turn the proxy on again.
const int kProxyControls[] = {IDC_LOGIN_PROXY_TEST, IDC_LOGIN_PROXY_TYPE, IDC_LOGIN_PROXY_SERVER, IDC_LOGIN_PROXY_PORT,
                              IDC_LOGIN_PROXY_USER, IDC_LOGIN_PROXY_PASSWORD, IDC_LOGIN_PROXY_DOMAIN};

// The buffer has one byte more for the terminating zero, which the resize to the copied length
// removes. An empty control gives an empty string.
std::string ItemText(HWND dialog, int id)
{
    HWND item = ::GetDlgItem(dialog, id);
    std::string text(static_cast<size_t>(::GetWindowTextLengthA(item)) + 1, '\0');
    text.resize(static_cast<size_t>(::GetWindowTextA(item, &text[0], static_cast<int>(text.size()))));
    return text;
}

// Clearing a string leaves its old bytes in memory, so they are zeroed first, with a call that the
// compiler may not optimise away.
void Wipe(std::string& secret)
{
    if (!secret.empty())
        ::SecureZeroMemory(&secret[0], secret.size());
    secret.clear();
}

// The login comes before the main window shows: the dialog centres on the
// screen's work area.
void CentreOnWorkArea(HWND window)
{
    RECT placed, area;
    ::GetWindowRect(window, &placed);
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // With a work area from 0 to 1920 and a window 800 wide, the left edge comes to 0 + (1920 -
    // 800) / 2 = 560.
    const int width = placed.right - placed.left, height = placed.bottom - placed.top;
    ::SetWindowPos(window, nullptr, area.left + (area.right - area.left - width) / 2,
                   area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void EnableItem(HWND dialog, int id, bool enable)
{
    ::EnableWindow(::GetDlgItem(dialog, id), enable ? TRUE : FALSE);
}

} // namespace

CDlgLogin::CDlgLogin(ILoginDialogHost& host, HWND parent) : CSkinDialog(IDD_LOGIN, parent), m_host(host)
{
}

// The saved logins hold passwords of their own, besides the one being typed, so each record is
// overwritten too.
CDlgLogin::~CDlgLogin()
{
    WipePassword();
    for (stLoginRecord& record : m_records)
        Wipe(record.strPassword);
}

BOOL CDlgLogin::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    TakeSkinsFromMainWindow();
    m_btnClose.SubclassDlgItem(IDC_SKIN_CLOSE, m_hWnd);
    // The buttons must be attached before SkinControls runs, since it passes over those without a
    // window.
    for (size_t i = 0; i < std::size(kSkinnedButtons); ++i)
        m_buttons[i].SubclassDlgItem(kSkinnedButtons[i], m_hWnd);
    SkinControls();
    m_strTitle = "用户登录";
    SetWindowText(m_strTitle);
    ::SendDlgItemMessageA(m_hWnd, IDC_LOGIN_PASSWORD, EM_LIMITTEXT, kMaxPassword, 0);

    CreateNewsPage();
    LoadProxyPanel();
    // Must come before SelectSavedUser, which picks from the records loaded here.
    LoadSavedLogins();
    SelectSavedUser(0);

    // Returning TRUE below lets Windows put the focus on its own default control. The timer sets
    // it on the name or the password after that.
    SetTimer(kFocusTimer, 100);
    CentreOnWorkArea(m_hWnd);
    ShowWindow(SW_SHOW);
    BringWindowToFront(m_hWnd);
    // A saved automatic login logs in at once, once the creator has shown
    // the window.
    if (!m_records.empty() && m_bAutoLogin)
        PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return TRUE;
}

void CDlgLogin::SkinControls()
{
    SkinCloseButton(m_btnClose);
    if (!m_pControlSkin || !m_pControlSkin->m_mapControlUnit.count(4))
        return;
    for (CSkinButton& button : m_buttons) {
        // A button that the dialog template lacks was never attached and has nothing to skin.
        if (!button.m_hWnd)
            continue;
        ApplyControlSkin(button, 4, FALSE);
        button.SetShowText(TRUE);
        ApplyButtonSkin(button);
    }
}

void CDlgLogin::CreateNewsPage()
{
    m_pNews = m_host.CreateNewsPage();
    // The news page is optional: if it cannot be made, the pointer is emptied and the login goes
    // on without it.
    if (!m_pNews || !m_pNews->CreatePage(m_hWnd)) {
        m_pNews.reset();
        return;
    }
    // The news control only marks the place. Its screen rectangle is turned into the dialog's
    // coordinates and drawn in by 2 pixels on each side, so that its border stays visible around
    // the page.
    RECT frame;
    ::GetWindowRect(GetDlgItem(IDC_LOGIN_NEWS), &frame);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&frame), 2);
    ::InflateRect(&frame, -2, -2);
    HWND page = m_pNews->GetPageWindow();
    ::MoveWindow(page, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    ::ShowWindow(page, SW_SHOW);
    m_pNews->Navigate(m_host.GetRegionLink("News"), FALSE, nullptr);
}

void CDlgLogin::LoadProxyPanel()
{
    HWND types = GetDlgItem(IDC_LOGIN_PROXY_TYPE);
    for (const char* type : kProxyTypes)
        ::SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
    ::SendMessageA(types, CB_SETCURSEL, 0, 0);
    // Everything starts disabled; ApplyUseProxyRule at the end enables what the loaded check box
    // and type call for, so it must run after both are set.
    for (int id : kProxyControls)
        EnableItem(m_hWnd, id, false);
    ::ShowWindow(GetDlgItem(IDC_LOGIN_PROXY_PANEL), SW_HIDE);
    if (m_pSetting && m_pSetting->GetUseProxy()) {
        ::CheckDlgButton(m_hWnd, IDC_LOGIN_USE_PROXY, BST_CHECKED);
        // A saved type outside 0 to 2 falls back to the first entry.
        const int type = m_pSetting->GetProxyType();
        ::SendMessageA(types, CB_SETCURSEL, type >= 0 && type < kProxyTypeCount ? type : 0, 0);
        ::SetDlgItemTextA(m_hWnd, IDC_LOGIN_PROXY_SERVER, m_pSetting->GetProxyServer().c_str());
        ::SetDlgItemTextA(m_hWnd, IDC_LOGIN_PROXY_PORT, std::to_string(m_pSetting->GetProxyPort()).c_str());
        ::SetDlgItemTextA(m_hWnd, IDC_LOGIN_PROXY_USER, m_pSetting->GetProxyUserName().c_str());
        std::string password = m_pSetting->GetProxyPassword();
        ::SetDlgItemTextA(m_hWnd, IDC_LOGIN_PROXY_PASSWORD, password.c_str());
        Wipe(password);
        ::SetDlgItemTextA(m_hWnd, IDC_LOGIN_PROXY_DOMAIN, m_pSetting->GetProxyDomain().c_str());
    }
    ApplyUseProxyRule();
}

// Puts the panel both into the saved settings and into the configuration the network code uses.
// OnOK calls it before checking name and password, so proxy changes are kept even when the login
// is refused.
void CDlgLogin::SaveProxyPanel()
{
    const bool useProxy = ::IsDlgButtonChecked(m_hWnd, IDC_LOGIN_USE_PROXY) == BST_CHECKED;
    int type = static_cast<int>(::SendDlgItemMessageA(m_hWnd, IDC_LOGIN_PROXY_TYPE, CB_GETCURSEL, 0, 0));
    // With nothing selected the list returns -1, which is taken as the first type.
    if (type < 0)
        type = 0;
    const std::string server = ItemText(m_hWnd, IDC_LOGIN_PROXY_SERVER);
    const int port = ReadDecimal(ItemText(m_hWnd, IDC_LOGIN_PROXY_PORT));
    const std::string user = ItemText(m_hWnd, IDC_LOGIN_PROXY_USER);
    std::string password = ItemText(m_hWnd, IDC_LOGIN_PROXY_PASSWORD);
    const std::string domain = ItemText(m_hWnd, IDC_LOGIN_PROXY_DOMAIN);
    if (m_pSetting) {
        m_pSetting->SetUseProxy(useProxy ? 1 : 0);
        m_pSetting->SetProxyType(type);
        m_pSetting->SetProxyServer(server);
        m_pSetting->SetProxyPort(port);
        m_pSetting->SetProxyUserName(user);
        m_pSetting->SetProxyPassword(password);
        m_pSetting->SetProxyDomain(domain);
        m_pSetting->SaveMachineSetting();
    }
    // The configuration's types start one higher than the list: entry 0 becomes 1 and entry 2
    // becomes 3, while PROXY_NONE stands for no proxy. The flag before the domain is true as soon
    // as a user name or a password is given.
    SetProxyConfig(useProxy ? type + 1 : PROXY_NONE, server, port, user, password, !user.empty() || !password.empty(),
                   domain);
    Wipe(password);
}

void CDlgLogin::LoadSavedLogins()
{
    // Dropping the records alone would leave their passwords in freed memory.
    for (stLoginRecord& record : m_records)
        Wipe(record.strPassword);
    m_records.clear();
    if (m_pLoginLog)
        m_pLoginLog->GetUserList(m_records);
    HWND names = GetDlgItem(IDC_LOGIN_USER);
    ::SendMessageA(names, CB_RESETCONTENT, 0, 0);
    ::SetWindowTextA(names, "");
    ::SetDlgItemTextA(m_hWnd, IDC_LOGIN_PASSWORD, "");
    // The names must stay in the order of the records, because SelectSavedUser uses the list's
    // index to find the record.
    for (const stLoginRecord& record : m_records)
        ::SendMessageA(names, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(record.strUserName.c_str()));
}

// Shows one saved login in the controls. With no saved logins it only turns automatic login off;
// an index out of range, such as the -1 of an empty selection, changes nothing.
void CDlgLogin::SelectSavedUser(int index)
{
    if (m_records.empty()) {
        m_bAutoLogin = FALSE;
        ::CheckDlgButton(m_hWnd, IDC_LOGIN_AUTO, BST_UNCHECKED);
        return;
    }
    if (index < 0 || index >= static_cast<int>(m_records.size()))
        return;
    const stLoginRecord& record = m_records[static_cast<size_t>(index)];
    m_strUserName = record.strUserName;
    // Keeps the last accepted name, which OnUserNameTyped puts back when the text grows too long.
    m_strTypedName = record.strUserName;
    m_bAutoLogin = record.nFlag1 != 0;
    // The saved password is filled in only for an automatic login; for other accounts the user has
    // to type it.
    m_strPassword = m_bAutoLogin ? record.strPassword : std::string();
    ::SendDlgItemMessageA(m_hWnd, IDC_LOGIN_USER, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SetDlgItemTextA(m_hWnd, IDC_LOGIN_PASSWORD, m_strPassword.c_str());
    ::CheckDlgButton(m_hWnd, IDC_LOGIN_AUTO, m_bAutoLogin ? BST_CHECKED : BST_UNCHECKED);
    ::SetFocus(GetDlgItem(m_strUserName.empty() ? IDC_LOGIN_USER : IDC_LOGIN_PASSWORD));
    m_nSelected = index;
}

void CDlgLogin::ReadControls()
{
    m_strUserName = ItemText(m_hWnd, IDC_LOGIN_USER);
    Wipe(m_strPassword);
    m_strPassword = ItemText(m_hWnd, IDC_LOGIN_PASSWORD);
    m_bAutoLogin = ::IsDlgButtonChecked(m_hWnd, IDC_LOGIN_AUTO) == BST_CHECKED;
}

// Runs after each edit of the name, so the text is already changed when it is checked. A name over
// the limit is undone by restoring the last accepted one.
void CDlgLogin::OnUserNameTyped()
{
    // A password filled in from a saved automatic login belongs to that
    // name only.
    if (m_bAutoLogin) {
        WipePassword();
        m_bAutoLogin = FALSE;
        ::CheckDlgButton(m_hWnd, IDC_LOGIN_AUTO, BST_UNCHECKED);
    }
    HWND names = GetDlgItem(IDC_LOGIN_USER);
    const std::string text = ItemText(m_hWnd, IDC_LOGIN_USER);
    if (text.size() > kMaxUserName) {
        DWORD start = 0;
        ::SendMessageA(names, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), 0);
        ::SetWindowTextA(names, m_strTypedName.c_str());
        // Restoring the text moves the caret, so it is put back where it stood before the extra
        // character: after typing at position 5 it reads 6 and returns to 5. At the start of the
        // text it stays at 0.
        const WORD caret = static_cast<WORD>(start > 0 ? start - 1 : 0);
        ::SendMessageA(names, CB_SETEDITSEL, 0, MAKELPARAM(caret, caret));
        return;
    }
    m_strTypedName = text;
    m_strUserName = text;
}

// Does not call the base class, which would close the dialog. The three refusals return before
// anything is hidden or handed over, so the user can correct the entry in place.
void CDlgLogin::OnOK()
{
    SaveProxyPanel();
    ReadControls();
    if (m_strUserName.empty() && !m_strPassword.empty()) {
        ShowMessage("用户名不能为空!");
        return;
    }
    if (m_strUserName.empty()) {
        ShowMessage("用户名和密码不能为空!");
        return;
    }
    if (m_strPassword.empty()) {
        ShowMessage("密码不能为空!");
        return;
    }
    const std::string name = LowerAsciiText(m_strUserName);
    // A name with an @ stays on show as it was typed, but the login uses the lowered form in
    // either case.
    if (name.find('@') == std::string::npos)
        ::SetDlgItemTextA(m_hWnd, IDC_LOGIN_USER, name.c_str());
    m_strUserName = name;
    // Read back from the control, so that the text to restore matches what is shown.
    m_strTypedName = ItemText(m_hWnd, IDC_LOGIN_USER);

    ShowWindow(SW_HIDE);
    // The parent is redrawn at once, so the hidden dialog leaves no trace while the login runs.
    if (m_hParent) {
        ::InvalidateRect(m_hParent, nullptr, TRUE);
        ::UpdateWindow(m_hParent);
    }
    g_CurrentUser.strAccount = name;
    g_CurrentUser.strPassword = m_strPassword;
    g_CurrentUser.nUserId = -1;
    m_host.HandOverLogin(name, m_strPassword, m_bAutoLogin);
    // The login holds its own copies; the dialog keeps no typed password.
    WipePassword();
    // When the dialog comes back, its password field is already empty and has to be filled again.
    if (!m_host.BeginHallLogin())
        ShowWindow(SW_SHOW);
}

void CDlgLogin::OnCancel()
{
    // Ending the dialog is left to the host; there is no lobby to return to without a login.
    m_host.Shutdown();
}

BOOL CDlgLogin::OnCommand(UINT code, UINT id, HWND control)
{
    switch (id) {
    case IDC_LOGIN_USER:
        if (code == CBN_SELCHANGE) {
            // Filling in the record moves the focus to the password. It goes back to the list
            // afterwards, so that the user can step on through the names with the keyboard.
            SelectSavedUser(static_cast<int>(::SendMessageA(control, CB_GETCURSEL, 0, 0)));
            ::SetFocus(control);
        } else if (code == CBN_EDITCHANGE) {
            OnUserNameTyped();
        }
        return TRUE;
    case IDC_LOGIN_PROXY_TYPE:
        if (code == CBN_SELCHANGE)
            ApplyProxyTypeRule();
        return TRUE;
    case IDC_LOGIN_USE_PROXY:
        if (code == BN_CLICKED)
            ApplyUseProxyRule();
        return TRUE;
    case IDC_LOGIN_CLEAR_USER:
        ClearSavedLogin();
        return TRUE;
    case IDC_LOGIN_REGISTER:
        Register();
        return TRUE;
    case IDC_LOGIN_FORGOT_PASSWORD:
        OpenWebPage("http://" + m_host.GetLoginPortalHosts().accountHost + "/forgetpassword.jsp");
        return TRUE;
    case IDC_LOGIN_TOP_UP:
        OpenWebPage(m_host.GetRegionLink("MainUrl"));
        return TRUE;
    case IDC_LOGIN_PROXY_PANEL:
        EnableItem(m_hWnd, IDC_LOGIN_USE_PROXY, true);
        ApplyUseProxyRule();
        return TRUE;
    case IDC_LOGIN_PROXY_TEST:
        TestProxy();
        return TRUE;
    default:
        return CSkinDialog::OnCommand(code, id, control);
    }
}

// Works on the name as it stands in the field, typed or chosen. After the removal the list is
// loaded again, since the indexes of the remaining records may have shifted, and the first one is
// shown.
void CDlgLogin::ClearSavedLogin()
{
    m_strUserName = ItemText(m_hWnd, IDC_LOGIN_USER);
    if (m_strUserName.empty())
        return;
    if (SkinMessageBoxId("您真的要清除用户[" + m_strUserName + "]的登录信息吗?", kCaptionMainTitle, m_hWnd, MB_YESNO, 0) !=
        IDYES)
        return;
    m_host.RemoveSavedLogin(m_strUserName);
    LoadSavedLogins();
    SelectSavedUser(0);
}

void CDlgLogin::Register()
{
    // This game type offers no registration, so the button does nothing.
    if (m_host.GetDefaultGameType() == 1)
        return;
    std::string name, password;
    // A new account logs in through the normal path: its name and password go into the controls,
    // automatic login is ticked, and OnOK reads them from there as if they had been typed. A
    // cancelled registration leaves the controls alone.
    if (!m_host.RunRegistrationDialog(m_hWnd, name, password))
        return;
    ::SetDlgItemTextA(m_hWnd, IDC_LOGIN_USER, name.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_LOGIN_PASSWORD, password.c_str());
    Wipe(password);
    ::CheckDlgButton(m_hWnd, IDC_LOGIN_AUTO, BST_CHECKED);
    char text[256];
    // The text is cut to the buffer if the name is very long.
    std::snprintf(text, sizeof text,
                  "恭喜, 注册成功!您的用户名为%s, \r\n您可以用此帐号玩游戏!\r\n\r\n5秒钟之后即可进入游戏!", name.c_str());
    SkinMessageBoxId(text, kCaptionMainTitle, nullptr, -1, 5);
    OnOK();
}

void CDlgLogin::ApplyUseProxyRule()
{
    if (::IsDlgButtonChecked(m_hWnd, IDC_LOGIN_USE_PROXY) != BST_CHECKED) {
        for (int id : kProxyControls)
            EnableItem(m_hWnd, id, false);
        return;
    }
    EnableItem(m_hWnd, IDC_LOGIN_PROXY_TYPE, true);
    ApplyProxyTypeRule();
}

// Each type enables the fields it uses: SOCKS 4 takes server and port, SOCKS 5 adds user and
// password, and HTTP adds the domain as well. Disabled fields keep their text, so switching back
// and forth loses nothing.
void CDlgLogin::ApplyProxyTypeRule()
{
    const int type = static_cast<int>(::SendDlgItemMessageA(m_hWnd, IDC_LOGIN_PROXY_TYPE, CB_GETCURSEL, 0, 0));
    for (int id : {IDC_LOGIN_PROXY_TEST, IDC_LOGIN_PROXY_TYPE, IDC_LOGIN_PROXY_SERVER, IDC_LOGIN_PROXY_PORT})
        EnableItem(m_hWnd, id, true);
    const bool withUser = type == PROXY_TEST_SOCKS5 || type == PROXY_TEST_HTTP;
    EnableItem(m_hWnd, IDC_LOGIN_PROXY_USER, withUser);
    EnableItem(m_hWnd, IDC_LOGIN_PROXY_PASSWORD, withUser);
    EnableItem(m_hWnd, IDC_LOGIN_PROXY_DOMAIN, type == PROXY_TEST_HTTP);
}

void CDlgLogin::TestProxy()
{
    // The test holds up this thread until it ends. The button stays disabled until its result has
    // been shown, so that clicks made meanwhile do not start another test.
    EnableItem(m_hWnd, IDC_LOGIN_PROXY_TEST, false);
    stProxyTestSettings settings;
    settings.typeIndex = static_cast<int>(::SendDlgItemMessageA(m_hWnd, IDC_LOGIN_PROXY_TYPE, CB_GETCURSEL, 0, 0));
    settings.server = ItemText(m_hWnd, IDC_LOGIN_PROXY_SERVER);
    settings.port = ReadDecimal(ItemText(m_hWnd, IDC_LOGIN_PROXY_PORT));
    settings.user = ItemText(m_hWnd, IDC_LOGIN_PROXY_USER);
    settings.password = ItemText(m_hWnd, IDC_LOGIN_PROXY_PASSWORD);
    const enProxyTestResult result = CProxyTester().Run(settings, m_host.GetLoginPortalHosts().proxyTest);
    // The settings hold a copy of the typed password, which is not needed once the test has run.
    Wipe(settings.password);
    // What the user did while the test ran comes first.
    if (!PostAfterQueuedInput(m_hWnd, WM_PROXY_TEST_DONE, result, settings.typeIndex))
        ShowProxyTestResult(result, settings.typeIndex);
}

void CDlgLogin::ShowProxyTestResult(int result, int typeIndex)
{
    // A target whose name does not resolve fails the test as any other
    // failure does: the user is told.
    if (result == PROXY_TEST_PASSED)
        ShowMessage(typeIndex == PROXY_TEST_HTTP ? "测试成功！代理服务器工作正常！" : "测试成功！");
    else
        ShowMessage("测试失败，请检查设置！");
    // Enabled only after the message has been closed, on success and failure alike.
    EnableItem(m_hWnd, IDC_LOGIN_PROXY_TEST, true);
}

LRESULT CDlgLogin::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_PROXY_TEST_DONE)
        return CSkinDialog::OnMessage(msg, wParam, lParam);
    // The parameters arrive as TestProxy posted them: the result first, then the type that was
    // tested, which may no longer be the one selected.
    ShowProxyTestResult(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
}

void CDlgLogin::OnTimer(UINT_PTR id)
{
    if (id != kFocusTimer)
        return CSkinDialog::OnTimer(id);
    // The timer is needed once only; left running, it would pull the focus back every 100
    // milliseconds.
    KillTimer(kFocusTimer);
    ::SetFocus(GetDlgItem(ItemText(m_hWnd, IDC_LOGIN_USER).empty() ? IDC_LOGIN_USER : IDC_LOGIN_PASSWORD));
}

BOOL CDlgLogin::OnEraseBkgnd(HDC dc)
{
    // Painting here and returning TRUE keeps Windows from filling the background with its own
    // colour.
    PaintSkin(dc);
    return TRUE;
}

void CDlgLogin::OnPaint()
{
    // The background (WM_ERASEBKGND) holds the whole picture.
    CPaintDC validate(m_hWnd);
}

HBRUSH CDlgLogin::OnCtlColor(HDC dc, HWND control, UINT type)
{
    // The edit parts of the two combo boxes keep the system's colours.
    const int owner = ::GetDlgCtrlID(::GetParent(control));
    if (owner == IDC_LOGIN_USER || owner == IDC_LOGIN_PROXY_TYPE)
        return CDialog::OnCtlColor(dc, control, type);
    return CSkinDialog::OnCtlColor(dc, control, type);
}

void CDlgLogin::OnDestroy()
{
    KillTimer(kFocusTimer);
    // Must happen while the password field still exists, because its own buffer is overwritten
    // too. The destructor's later call covers the string.
    WipePassword();
    CSkinDialog::OnDestroy();
}

void CDlgLogin::OpenWebPage(const std::string& url)
{
    // The region file and the settings are outside input: only web pages
    // reach the shell, never programs or local files.
    if (IsWebLink(url))
        OpenInBrowser(url);
}

// Passes on whatever it is given; the check for a web address is made in OpenWebPage, so callers
// should go through that.
void CDlgLogin::OpenInBrowser(const std::string& url)
{
    ::ShellExecuteA(m_hWnd, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CDlgLogin::WipePassword()
{
    Wipe(m_strPassword);
    if (m_hWnd) {
        // Overwrite the edit's own buffer before it is emptied.
        HWND edit = GetDlgItem(IDC_LOGIN_PASSWORD);
        // The blanks have the length of the old text, so a password of six characters is covered
        // by six blanks.
        const int length = ::GetWindowTextLengthA(edit);
        if (length > 0)
            ::SetWindowTextA(edit, std::string(static_cast<size_t>(length), ' ').c_str());
        ::SetWindowTextA(edit, "");
    }
}

void CDlgLogin::ShowMessage(const std::string& text)
{
    SkinMessageBoxId(text, kCaptionMainTitle, m_hWnd, MB_OK, 0);
}
