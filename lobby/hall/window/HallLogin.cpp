// The main window's part of the hall login: the login dialog it owns and
// hosts, the hand-over of a login, the hall upgrade a newer server asks for,
// and what a completed login shows (the start message, the loan reminder).
#include <cstdio>
#include <cstring>

#include "AfterQueuedInput.h"
#include "hall/account/DlgRegister.h"
#include "hall/login/DlgLogin.h"
#include "hall/login/HallConfigLoader.h"
#include "hall/login/LoginResource.h"
#include "hall/pages/PortalHostFile.h"
#include "hall/start/ViduDezoApp.h"
#include "hall/web/AccountWebInterface.h"
#include "hall/window/ViduDezoDlg.h"
#include "net/util/UserMessage.h"
#include "net/wire/CurrentUser.h"
#include "store/ComponentRules.h"
#include "store/GameRegistry.h"
#include "ui/dialogs/DlgMsgBox.h"
#include "ui/dialogs/DlgWebPrompt.h"

namespace {

constexpr UINT kCaptionMainTitle = 102;
constexpr int kSecondsPerDay = 86400;

void CopyField(char* field, size_t size, const std::string& text)
{
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

} // namespace

void CViduDezoDlg::ShowLoginDialog()
{
    if (m_pLoginDlg && !m_pLoginDlg->m_hWnd)
        m_pLoginDlg.reset();
    if (!m_pLoginDlg) {
        m_pLoginDlg = MakeWindow<CDlgLogin>(*this, m_hWnd);
        m_pLoginDlg->m_pSetting = &m_setting;
        m_pLoginDlg->m_pLoginLog = &m_loginLog;
        if (!m_pLoginDlg->Create(m_hWnd)) {
            m_pLoginDlg.reset();
            return;
        }
    }
    m_pLoginDlg->ShowWindow(SW_SHOW);
    if (IsLoginWatchMode())
        FillLoginDialogForWatch();
}

void CViduDezoDlg::HandOverLogin(const std::string& userName, const std::string& password, BOOL autoLogin)
{
    stStartBlock& block = TheLobbyApp().m_startBlock;
    CopyField(block.szUserName, sizeof block.szUserName, userName);
    CopyField(block.szPassword, sizeof block.szPassword, password);
    TheLobbyApp().m_bAutoLogin = autoLogin;
}

std::unique_ptr<IWebPage> CViduDezoDlg::CreateNewsPage()
{
    return CreateWebPage(nullptr, FALSE);
}

int CViduDezoDlg::GetDefaultGameType() const
{
    return TheLobbyApp().m_nDefaultGameType;
}

BOOL CViduDezoDlg::RunRegistrationDialog(HWND owner, std::string& userName, std::string& password)
{
    const stPortalHosts& hosts = PortalHosts();
    stRegisterPlaces places;
    places.registrationHost = hosts.registration;
    places.agreementPage = AgreementPageAddress(hosts);
    places.heads = GetUserFaces(FALSE);
    places.region = g_HallRecord.nRegion;
    CDlgRegister dialog(places, owner);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    userName = dialog.TypedUserName();
    password = dialog.TypedPassword();
    return TRUE;
}

stLoginPortalHosts CViduDezoDlg::GetLoginPortalHosts() const
{
    const stPortalHosts& hosts = PortalHosts();
    stLoginPortalHosts login;
    login.accountHost = hosts.account;
    login.proxyTest.socks.host = hosts.proxyTest;
    login.proxyTest.tunnel.host = hosts.proxyTunnel;
    return login;
}

BOOL CViduDezoDlg::AskHallUpgrade(BOOL checkOnly)
{
    CGameRegistry record(kLobbyComponent, 1);
    record.CheckUpgrade(true);
    record.GetVersion();
    if (!record.NeedUpgrade())
        return FALSE;
    if (checkOnly)
        return TRUE;
    if (m_pLoginDlg && m_pLoginDlg->m_hWnd)
        m_pLoginDlg->ShowWindow(SW_HIDE);
    if (SkinMessageBoxId("游戏大厅已有新的版本,是否升级当前版本?", kCaptionMainTitle, nullptr, MB_YESNO, 0) == IDYES) {
        CGameRegistry agent(kLobbyComponent, 0);
        if (HANDLE process = agent.StartUpgrade())
            ::CloseHandle(process);
        else
            SkinMessageBoxId("没有找到自动升级程序,请检查是否已经安装", kCaptionMainTitle, nullptr, MB_OK, 0);
    }
    // A lobby older than the server's hall version does not go on; the
    // configuration threads are stopped first.
    m_gameTree.Release();
    ::ExitProcess(0);
}

void CViduDezoDlg::OnHallLoginDone(int loggedIn)
{
    m_bLoggedIn = loggedIn;
    // The account pages answer on the base the remote configuration named.
    if (m_gameTree.Config())
        SetAccountServiceBase(m_gameTree.Config()->GetValues().remote.accountServiceBase);
    if (loggedIn)
        SetTimer(kTimerRunRoom, 500);  // the run command's room, once logged in
    // The login's steps waited for the network: what the user did meanwhile
    // comes before what the login shows.
    if (!PostAfterQueuedInput(m_hWnd, WM_SHOW_LOGIN_NOTICES, loggedIn, 0))
        ShowLoginNotices(loggedIn);
    m_nHours = 0;
    SetTimer(kTimerAntiAddiction, g_HallTimings.antiAddictionMs);
}

void CViduDezoDlg::ShowLoginNotices(int loggedIn)
{
    if (loggedIn)
        ShowStartMessage();
    if (g_CurrentUser.nLoanFlag)
        ShowLoanReminder();
}

stWebPromptPage CViduDezoDlg::MessagePage(int entry) const
{
    const stHallConfigValues values =
        m_gameTree.Config() ? m_gameTree.Config()->GetValues() : stHallConfigValues();
    const stStartMessage& message = values.remote.startMessages[entry];
    stWebPromptPage page;
    page.strUrl = message.url;
    page.nWidth = message.cx;
    page.nHeight = message.cy;
    return page;
}

void CViduDezoDlg::ShowStartMessage()
{
    if (IsLoginWatchMode())
        return;
    const stWebPromptPage page = MessagePage(kLoginMessagePage);
    if (page.strUrl.empty())
        return;
    if (!m_pStartMessage) {
        m_pStartMessage = MakeWindow<CDlgWebPrompt>(m_hWnd, CreateWebPage(nullptr, FALSE));
        // The prompt shows as it is made, and takes its page's size and
        // address as it shows: the page comes first.
        m_pStartMessage->SetPage(page);
        if (!m_pStartMessage->Create(m_hWnd)) {
            m_pStartMessage.reset();
            return;
        }
    }
    // Shown again, it may already be shown: it takes the new page's size
    // and goes over this window now, not only as it shows.
    m_pStartMessage->SetPage(page);
    m_pStartMessage->PlaceOverOwner();
    m_pStartMessage->ShowWindow(SW_SHOW);
}

void CViduDezoDlg::ShowLoanReminder()
{
    const int64_t reference = g_CurrentUser.nServerTime ? g_CurrentUser.nServerTime
                                                         : static_cast<int64_t>(TheLobbyApp().m_tReference);
    const int days = static_cast<int>((static_cast<int64_t>(g_CurrentUser.nLoanDueTime) - reference) / kSecondsPerDay);
    char text[160];
    std::snprintf(text, sizeof text, "目前您贷款%d游戏币, 剩余还款天数: %d天", g_CurrentUser.nLoanAmount, days);
    CDlgMsgBox box(nullptr, text, "贷款提示", m_hWnd, MB_YESNO, 0);
    box.SetYesNoLabels("还款", "确定");
    if (box.DoModal() == IDYES)
        RepayLoanFromReminder();
}
