// The main window's part of the user's account: what the user information
// panel asks of it and the loan reminder's repayment.
#include "hall/account/DlgUserInfo.h"
#include "hall/login/HallConfigLoader.h"
#include "hall/start/ViduDezoApp.h"
#include "hall/web/AccountWebInterface.h"
#include "hall/window/ViduDezoDlg.h"
#include "net/util/WindowUtil.h"
#include "net/wire/CurrentUser.h"

std::string CViduDezoDlg::GetAccountPageBase() const
{
    return m_gameTree.Config() ? m_gameTree.Config()->GetValues().remote.accountPageBase : std::string();
}

std::time_t CViduDezoDlg::GetReferenceTime() const
{
    return g_CurrentUser.nServerTime ? static_cast<std::time_t>(g_CurrentUser.nServerTime)
                                     : TheLobbyApp().m_tReference;
}

void CViduDezoDlg::RepayLoanFromReminder()
{
    stLoanInfo loan;
    loan.CurDate = static_cast<int32_t>(std::time(nullptr));
    std::string error;
    if (QueryLoan(loan, error))
        m_userInfoPanel.RepayLoan(loan);
}

void CViduDezoDlg::OpenUserInfo()
{
    if (m_pUserInfo) {
        m_pUserInfo->Refresh();
        m_pUserInfo->ShowWindow(SW_SHOW);
        // Shown again, it comes to the front wherever the user left it.
        BringWindowToFront(m_pUserInfo->m_hWnd);
        return;
    }
    const stHallConfigValues values = m_gameTree.Config() ? m_gameTree.Config()->GetValues() : stHallConfigValues();
    const auto page = [&values](const char* name) {
        const auto found = values.pages.find(name);
        return found == values.pages.end() ? std::string() : found->second;
    };
    stUserInfoPages pages;
    pages.webBase = values.webBase;
    pages.sculptPage = page("SCULPT");
    pages.propPage = page("PROP");
    pages.richPage = page("RICH");
    pages.modifyUserInfoPage = page("ModifyUserInfoPage");
    pages.figures = GetUserFaces(FALSE);
    auto* dialog = new CDlgUserInfo(pages, TRUE);
    // The main window owns it, so that it stays above the main window when
    // the user clicks there.
    if (!dialog->Create(m_hWnd)) {
        CWindow::Dispose(dialog);
        return;
    }
    m_pUserInfo = dialog;
    dialog->SetClosedHandler([this] { m_pUserInfo = nullptr; });
    dialog->ShowWindow(SW_SHOW);
}

void CViduDezoDlg::CloseUserInfo()
{
    if (m_pUserInfo)
        m_pUserInfo->DestroyWindow();
}
