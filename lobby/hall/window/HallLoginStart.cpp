// The main window around the hall login: the waiting tip, the hour notices
// of anti-addiction, the start block another lobby hands over, the close
// choice, the change of user and what leaving a wait takes back.
#include <cstring>

#include "AfterQueuedInput.h"
#include "net/wire/CurrentUser.h"
#include "ui/dialogs/DlgMsgBox.h"
#include "ui/dialogs/DlgWebPrompt.h"
#include "hall/login/DlgLogin.h"
#include "hall/res/HallResource.h"
#include "hall/pages/PortalHostFile.h"
#include "net/util/UserMessage.h"
#include "net/util/WindowUtil.h"
#include "hall/start/ViduDezoApp.h"
#include "hall/window/ViduDezoDlg.h"

namespace {

constexpr UINT kLoginWaitRanOut = 2025;
constexpr UINT kStartBlockDelayMs = 100;
constexpr int kSameUserHintSeconds = 5;

} // namespace

int CViduDezoDlg::BeginHallLogin()
{
    ShowStatusTip("正在验证登录信息,请稍候...", g_HallTimings.loginWaitSeconds, m_hWnd, kLoginWaitRanOut, 0);
    return m_gameTree.ConnectHallServer();
}

void CViduDezoDlg::ShowHintPopup(const std::string& text, int seconds, HWND target, UINT command, WPARAM value)
{
    if (!m_pHintPopup || !m_pHintPopup->m_hWnd)
        return;
    // Centred on the lobby; its text is also the window's, for tools that read it.
    const RECT main = GetWindowRect(), hint = m_pHintPopup->GetWindowRect();
    m_pHintPopup->SetWindowPos(nullptr, (main.left + main.right - (hint.right - hint.left)) / 2,
                               (main.top + main.bottom - (hint.bottom - hint.top)) / 2, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pHintPopup->SetWindowText(text);
    m_pHintPopup->ShowHint(text, seconds, target, command, static_cast<LPARAM>(value));
}

void CViduDezoDlg::HideHintPopup()
{
    if (m_pHintPopup && m_pHintPopup->m_hWnd) {
        m_pHintPopup->HideHint();
        m_pHintPopup->SetWindowText("");
    }
}

void CViduDezoDlg::ShowNotice(const std::string& text, int value)
{
    if (m_bClosing)
        return;
    bool exists[kNoticeSlots] = {}, showing[kNoticeSlots] = {};
    for (int slot = 0; slot < kNoticeSlots; ++slot) {
        exists[slot] = m_notices[slot] != nullptr;
        showing[slot] = exists[slot] && m_notices[slot]->IsShowing();
    }
    const int slot = ChooseNoticeSlot(exists, showing);
    if (!m_notices[slot]) {
        m_notices[slot] = MakeWindow<CDlgNoticePopup>(slot, m_hWnd);
        m_notices[slot]->Create(m_hWnd);
    }
    m_notices[slot]->ShowNotice(text, value);
}

void CViduDezoDlg::OnAntiAddictionTick()
{
    if (!g_CurrentUser.nAntiAddiction) {
        KillTimer(kTimerAntiAddiction);
        return;
    }
    bool lastNotice = false;
    const std::string text = AntiAddictionNotice(++m_nHours, ProfilePageAddress(PortalHosts()), lastNotice);
    if (!text.empty())
        ShowNotice(text, 1);
    if (lastNotice)
        KillTimer(kTimerAntiAddiction);
}

LRESULT CViduDezoDlg::OnCopyData(const COPYDATASTRUCT* data)
{
    // Any program may send this: only whole blocks of known modes are
    // taken, copied into the application's own with every text ended.
    // A lobby showing its closing page only ends.
    if (m_bClosing || !data || !AcceptStartBlock(data->lpData, data->cbData, TheLobbyApp().m_startBlock))
        return FALSE;
    SetTimer(kTimerStartBlock, kStartBlockDelayMs);
    return TRUE;
}

void CViduDezoDlg::HandleStartBlock()
{
    KillTimer(kTimerStartBlock);
    const stStartBlock& block = TheLobbyApp().m_startBlock;
    if (block.nMode == kStartInstalledGame) {
        TheLobbyApp().LaunchInstalledGame(StartBlockGameKey(block), TRUE);
        return;
    }
    if (!m_bLoggedIn) {
        if (m_pLoginDlg && m_pLoginDlg->m_hWnd)
            m_pLoginDlg->ShowWindow(SW_HIDE);
        if (!BeginHallLogin())
            ShowLoginDialog();
        return;
    }
    std::string name(block.szUserName, strnlen(block.szUserName, sizeof block.szUserName));
    name.erase(name.find_last_not_of(" \t") + 1);
    if (!name.empty() && name != g_CurrentUser.strAccount) {
        SkinMessageBox("请使用相同的用户名登录!", "提示", m_hWnd, MB_OK, kSameUserHintSeconds);
        return;
    }
    // Opening the block's game comes with the game tree.
}

void CViduDezoDlg::AskClose()
{
    if (m_bClosing || RefuseWhileGameRuns())
        return;
    CDlgMsgBox box(nullptr, "请问您想要：", "Lumo游戏大厅", m_hWnd, MB_YESNOCANCEL, 0);
    box.SetYesNoLabels("关闭大厅", "换名登录");
    switch (box.DoModal()) {
    case IDYES:
        CloseLobby();
        break;
    case IDNO:
        ChangeUser();
        break;
    default:
        break;
    }
}

void CViduDezoDlg::CloseLobby()
{
    // From here the lobby only ends: while its closing page shows, no
    // other close, start block, hot key or timer of its own runs.
    m_bClosing = true;
    m_hotKey.UnregisterHotKeys();
    // The lobby leaves the screen at once, every window of it; only its
    // closing page, when the portal names one, shows before it ends.
    ShowWindow(SW_HIDE);
    HideThreadWindows();
    // The user leaves whatever the lobby waits for now: nothing a wait
    // holds opens over the closing page or after it.
    LeaveWaits(true);
    ShowClosingMessage();
    CloseAllRooms();
    TearDown();
    EndDialog(IDCLOSE);
}

void CViduDezoDlg::ShowClosingMessage()
{
    const stWebPromptPage page = MessagePage(kClosingMessagePage);
    if (page.strUrl.empty())
        return;
    // Before the tear-down: the prompt takes the window's skins, and its
    // page the portal's hosts as the window knows them.
    CDlgWebPrompt prompt(m_hWnd, CreateWebPage(nullptr, FALSE));
    prompt.SetPage(page);
    prompt.DoModal();
}

void CViduDezoDlg::LeaveWaits(bool lobbyEnds)
{
    // Whatever a step left waiting for the user's input, whichever step
    // posted it: a new one is taken back with the window it posts to, with
    // no list here to keep up.
    WithdrawAfterQueuedInput(lobbyEnds ? nullptr : m_hWnd);
    m_roomsNotConnected.clear();
    m_gameTree.AbandonLogin();
    // Nor the login's waiting tip, whose end would tell it failed.
    HideHintPopup();
}

void CViduDezoDlg::ChangeUser()
{
    Button(IDC_HALL_OPTIONS).ShowWindow(SW_HIDE);
    LeaveWaits(false);
    // Nothing of the user given up shows after this: the user panel shows
    // no user, and the login's start message, if it came, goes.
    ForgetLoginReply(g_CurrentUser);
    g_CurrentUser.nUserId = -1;
    m_userInfoPanel.Refresh();
    if (m_pStartMessage && m_pStartMessage->m_hWnd)
        m_pStartMessage->ShowWindow(SW_HIDE);
    TheLobbyApp().m_startBlock.nValue = -1;
    CloseAllRooms();
    Invalidate();
    if (m_bPaneHidden)
        TogglePane();
    m_bLoggedIn = FALSE;
    Button(IDC_HALL_OPTIONS).ShowWindow(SW_HIDE);  // the pane's return showed it
    ShowLoginDialog();
    m_gameTree.ClearTree();
    OnWebCommand(IDC_HALL_HOME);
}
