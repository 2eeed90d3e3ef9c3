// The account pages of the portal's web interface: balances, the exchange
// of L币 into game coins, the loan state and its repayment. Each call is one
// request and one reply and blocks the calling (user-interface) thread
// meanwhile; every failure is FALSE, with a reason only where the page
// gives one. The current user's name and web query text (its ticket) come
// from g_CurrentUser; neither is logged or kept anywhere.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hall/web/AccountForm.h"

// The host (or whole address) of the account pages, from the remote
// configuration; empty until it has been read, when every call fails.
void SetAccountServiceBase(const std::string& base);
const std::string& GetAccountServiceBase();

// Sends the fields to the page of the web interface on the base and reads
// its reply; FALSE when the request cannot be made or sent, the reply does
// not fit its buffer or is no reply. The registration pages use it too.
BOOL CallAccountPageOn(const std::string& base, const char* page, const std::vector<std::string>& fields,
                       const std::vector<const char*>& valueNames, stAccountReply& reply);

// The loan state, as QueryLoan reads it; times are seconds since 1970.
struct stLoanInfo
{
    int32_t IsVip = 0;
    int32_t VipExpire = 0;
    int32_t GameCoin = 0;
    int32_t IsLoaned = 0;       // 0 or 1
    int32_t LoanGC = 0;         // the loan, in game coins
    int32_t LoanExpiredDT = 0;  // when the loan falls due
    int32_t CurDate = 0;        // the server's clock
};

// The L币 balance (rounded) and the game coins of the user.
BOOL SearchCoin(const std::string& userName, int& prepaid, int& gameCoins);
// Exchanges the amount of L币 into game coins; the balances afterwards.
BOOL ChangeGCoin(const std::string& userName, int amount, int& prepaid, int& gameCoins);
// The current user's loan state; a refusal's reason in error. Every field
// is overwritten on success only.
BOOL QueryLoan(stLoanInfo& loan, std::string& error);
// Repays the current user's loan; the game coins afterwards, or a
// refusal's reason.
BOOL Deposit(int& gameCoins, std::string& error);
