// The main window's part of the user's account: what the user information
// panel asks of it and the loan reminder's repayment.
#include "hall/login/HallConfigLoader.h"
#include "hall/start/ViduDezoApp.h"
#include "hall/web/AccountWebInterface.h"
#include "hall/window/ViduDezoDlg.h"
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
