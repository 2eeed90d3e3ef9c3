// Start mode 10: the main window as the login watch's probe. The watch's
// worker logs out and in again through this window's close question and
// the login dialog, so the dialog is made at once, hidden, and keeps the
// start block's name and password each time it shows (after a login it
// holds no password of its own).
#include "hall/window/ViduDezoDlg.h"

#include <cstring>
#include <string>

#include "hall/admin/WatchRules.h"
#include "hall/login/DlgLogin.h"
#include "hall/login/LoginResource.h"
#include "hall/pages/PortalHostFile.h"
#include "hall/start/StartBlock.h"
#include "hall/start/ViduDezoApp.h"

BOOL CViduDezoDlg::IsLoginWatchMode() const
{
    const stStartBlock& block = TheLobbyApp().m_startBlock;
    return block.nMode == kStartLoginWatch && block.szWatchParam[0];
}

void CViduDezoDlg::StartLoginWatch()
{
    if (!IsLoginWatchMode())
        return;
    const stWatchPlan plan = WatchPlanFromParameter(TheLobbyApp().m_startBlock.szWatchParam);
    m_loginWatch.Init(m_hWnd, plan.nPeriodSeconds, plan.nCyclesPerReport);
    m_loginWatch.SetReportHost(PortalHosts().watch);
    m_loginWatch.Start();
    ShowLoginDialog();
    if (m_pLoginDlg)
        m_pLoginDlg->ShowWindow(SW_HIDE);
}

void CViduDezoDlg::FillLoginDialogForWatch()
{
    if (!m_pLoginDlg || !m_pLoginDlg->m_hWnd)
        return;
    const stStartBlock& block = TheLobbyApp().m_startBlock;
    const std::string name(block.szUserName, strnlen(block.szUserName, sizeof block.szUserName));
    std::string password(block.szPassword, strnlen(block.szPassword, sizeof block.szPassword));
    ::SetDlgItemTextA(m_pLoginDlg->m_hWnd, IDC_LOGIN_USER, name.c_str());
    ::SetDlgItemTextA(m_pLoginDlg->m_hWnd, IDC_LOGIN_PASSWORD, password.c_str());
    WipeString(password);
}
