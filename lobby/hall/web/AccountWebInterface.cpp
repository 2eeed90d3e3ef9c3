/*
 * Runs the account calls against the portal: each one gathers its fields, sends them through
 * CallAccountPage and converts the returned strings. CallAccountPageOn does the shared work of
 * building the address, fetching into a fixed buffer and parsing; the other calls reach it with
 * the base address stored by SetAccountServiceBase, which must therefore be set first. A TRUE from
 * it means only that a reply was read, so each caller also tests bSuccess for a refusal.
 */
#include "hall/web/AccountWebInterface.h"

#include <vector>

#include "hall/web/AccountForm.h"
#include "net/http/HttpFetch.h"
#include "net/wire/CurrentUser.h"

namespace {

std::string g_strAccountServiceBase;

BOOL CallAccountPage(const char* page, const std::vector<std::string>& fields,
                     const std::vector<const char*>& valueNames, stAccountReply& reply)
{
    return CallAccountPageOn(g_strAccountServiceBase, page, fields, valueNames, reply);
}

}  // namespace

BOOL CallAccountPageOn(const std::string& base, const char* page, const std::vector<std::string>& fields,
                       const std::vector<const char*>& valueNames, stAccountReply& reply)
{
    // Cleared first, so a request that is never sent does not leave an earlier reply's values with
    // the caller.
    reply = stAccountReply();
    std::string url;
    if (base.empty() || !BuildAccountRequestUrl(base, page, JoinAccountFields(fields), url))
        return FALSE;
    char buffer[kAccountReplyBufferSize] = {};
    // Only a result of 1 counts as a fetched reply; any other ends the call before the buffer is
    // parsed.
    if (HttpRequestToBuffer(url, buffer, sizeof buffer) != 1)
        return FALSE;
    return ParseAccountReply(buffer, valueNames, reply);
}

void SetAccountServiceBase(const std::string& base) { g_strAccountServiceBase = base; }

const std::string& GetAccountServiceBase() { return g_strAccountServiceBase; }

BOOL SearchCoin(const std::string& userName, int& prepaid, int& gameCoins)
{
    stAccountReply reply;
    if (!CallAccountPage("SearchCoin", {userName, g_CurrentUser.strTicket}, {"LumoCoin", "GameCoin"}, reply) ||
        !reply.bSuccess)
        return FALSE;
    // Indexing needs no size test: a successful reply holds one value for each name asked, in that
    // order. The outputs are written only here, so a failure leaves them as they were.
    prepaid = AccountRoundedBalance(reply.values[0]);
    gameCoins = AccountInteger(reply.values[1]);
    return TRUE;
}

BOOL ChangeGCoin(const std::string& userName, int amount, int& prepaid, int& gameCoins)
{
    std::string signature;
    // Signed before anything is sent, so an exchange that cannot be signed makes no request. The
    // signed text and the amount field both write the amount with std::to_string, so they agree.
    if (!SignCoinExchange(userName, amount, g_CurrentUser.strTicket, signature))
        return FALSE;
    stAccountReply reply;
    if (!CallAccountPage("ChangeGCoin", {userName, std::to_string(amount), g_CurrentUser.strTicket, signature},
                         {"LumoCoin", "GameCoin"}, reply) ||
        !reply.bSuccess)
        return FALSE;
    prepaid = AccountInteger(reply.values[0]);
    gameCoins = AccountInteger(reply.values[1]);
    return TRUE;
}

BOOL QueryLoan(stLoanInfo& loan, std::string& error)
{
    stAccountReply reply;
    if (!CallAccountPage("QueryLoan", {g_CurrentUser.strAccount, g_CurrentUser.strTicket},
                         {"IsVip", "VipExpire", "GameCoin", "IsLoaned", "LoanGC", "LoanExpiredDT", "CurDate"}, reply))
        return FALSE;
    // Only a refusal writes error. When no reply could be read it keeps its old content, so a
    // caller that shows it should clear it beforehand.
    if (!reply.bSuccess) {
        error = reply.strError;
        return FALSE;
    }
    // Runs parallel to the seven names in the call above: the value at index 2, GameCoin, goes to
    // loan.GameCoin. A new field has to be added at the same position in both lists.
    int32_t* fields[] = {&loan.IsVip,  &loan.VipExpire,     &loan.GameCoin, &loan.IsLoaned,
                         &loan.LoanGC, &loan.LoanExpiredDT, &loan.CurDate};
    for (std::size_t i = 0; i < reply.values.size(); ++i)
        *fields[i] = AccountInteger(reply.values[i]);
    return TRUE;
}

BOOL Deposit(int& gameCoins, std::string& error)
{
    stAccountReply reply;
    if (!CallAccountPage("Deposit", {g_CurrentUser.strAccount, g_CurrentUser.strTicket}, {"GameCoin"}, reply))
        return FALSE;
    // As in QueryLoan, error is filled for a refusal only, and gameCoins changes only on success.
    if (!reply.bSuccess) {
        error = reply.strError;
        return FALSE;
    }
    gameCoins = AccountInteger(reply.values[0]);
    return TRUE;
}
