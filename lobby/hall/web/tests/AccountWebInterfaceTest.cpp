// The account pages against the test portal's web base: the test scripts
// each page's reply as a file under the base's root, and reads back what
// the portal recorded of the request (fields decoded, secrets masked).
#include <gtest/gtest.h>
#include <windows.h>
#include <wincrypt.h>
#include <wininet.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hall/web/AccountForm.h"
#include "hall/web/AccountWebInterface.h"
#include "net/http/HttpFetch.h"
#include "net/util/FileUtil.h"
#include "net/wire/CurrentUser.h"
#include "TrustedPortalAuthority.h"

namespace {

std::string WebBase()
{
    const char* port = std::getenv("LUMO_WEB_PORT");
    return port ? std::string("127.0.0.1:") + port : std::string();
}

// The page's reply, as the portal will answer the next request.
void ScriptReply(const std::string& page, const std::string& reply)
{
    std::ofstream file(GetAppFolder() + "account-pages\\interface\\" + page + ".jsp", std::ios::binary | std::ios::trunc);
    file << reply;
}

// The portal's twin that speaks HTTPS, as an account base. It is named
// "localhost": Wine's certificate check matches a host against the
// certificate's DNS names only, never its address entries.
std::string SecureWebBase(const char* variable = "LUMO_WEB_TLS_PORT")
{
    const char* port = std::getenv(variable);
    return port ? std::string("https://localhost:") + port : std::string();
}

// The twin whose certificate, for the same names, vouches for itself alone.
std::string ImpostorWebBase()
{
    return SecureWebBase("LUMO_WEB_TLS_IMPOSTOR_PORT");
}

// Why the system refuses an https address, as its internet error (0: it
// does not), read with a plain secure request of our own.
DWORD SecureRequestError(const std::string& url)
{
    HINTERNET session = InternetOpenA("LumoGameTest", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    HINTERNET request = InternetOpenUrlA(session, url.c_str(), nullptr, 0,
                                         INTERNET_FLAG_SECURE | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0);
    const DWORD error = request ? 0 : GetLastError();
    if (request)
        InternetCloseHandle(request);
    InternetCloseHandle(session);
    return error;
}

// What the portal recorded of its last account request.
std::string LastAccountRequest(const std::string& base = "http://" + WebBase())
{
    std::vector<char> buffer(1 << 16);
    if (HttpRequestToBuffer(base + "/_requests", buffer.data(), buffer.size()) != 1)
        return "no records";
    const std::string records(buffer.data());
    const std::size_t at = records.rfind("PUT /interface/");
    return at == std::string::npos ? std::string() : records.substr(at, records.find("\r\n", at) - at);
}

const char* const kCoins = "<r><Ret Value=\"1\"/><LumoCoin Value=\"10.6\"/><GameCoin Value=\"1200\"/></r>";
const char* const kLoan =
    "<r><Ret Value=\"1\"/><IsVip Value=\"1\"/><VipExpire Value=\"1700300000\"/><GameCoin Value=\"5000\"/>"
    "<IsLoaned Value=\"1\"/><LoanGC Value=\"3000\"/><LoanExpiredDT Value=\"1700432000\"/>"
    "<CurDate Value=\"1700000000\"/></r>";
const char* const kRefusal = "<r><Ret Value=\"0\"/><Error Content=\"您没有贷款\"/></r>";

}  // namespace

class AccountWebInterface : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(WebBase().empty()) << "run under the test portal's web base";
        SetAccountServiceBase(WebBase());
        g_CurrentUser.strAccount = "alice";
        // Two bars; "alice||x|y|a~z~" in base64 holds a "+".
        g_CurrentUser.strTicket = "x|y|a~z~";
    }
    void TearDown() override { SetAccountServiceBase(""); }
};

TEST_F(AccountWebInterface, BalancesAndTheirExchange)
{
    ScriptReply("SearchCoin", kCoins);
    int prepaid = -1, coins = -1;
    ASSERT_TRUE(SearchCoin("alice", prepaid, coins));
    EXPECT_EQ(11, prepaid) << "10.6 rounds up";
    EXPECT_EQ(1200, coins);
    EXPECT_EQ("PUT /interface/SearchCoin.jsp fields=alice||*** plus=1", LastAccountRequest());

    ScriptReply("ChangeGCoin", kCoins);
    ASSERT_TRUE(ChangeGCoin("alice", 3, prepaid, coins));
    EXPECT_EQ(10, prepaid) << "the exchange reads the integer part";
    EXPECT_EQ(1200, coins);
    // The portal checks the signature: md5 of "alice|3|a~z~".
    EXPECT_EQ("PUT /interface/ChangeGCoin.jsp fields=alice||3||***||<signed> plus=1", LastAccountRequest());
}

TEST_F(AccountWebInterface, LoanAndRepayment)
{
    ScriptReply("QueryLoan", kLoan);
    stLoanInfo loan;
    std::string error;
    ASSERT_TRUE(QueryLoan(loan, error));
    EXPECT_EQ(1, loan.IsVip);
    EXPECT_EQ(1700300000, loan.VipExpire);
    EXPECT_EQ(5000, loan.GameCoin);
    EXPECT_EQ(1, loan.IsLoaned);
    EXPECT_EQ(3000, loan.LoanGC);
    EXPECT_EQ(1700432000, loan.LoanExpiredDT);
    EXPECT_EQ(1700000000, loan.CurDate);
    EXPECT_EQ("PUT /interface/QueryLoan.jsp fields=alice||*** plus=1", LastAccountRequest());

    ScriptReply("Deposit", "<r><Ret Value=\"1\"/><GameCoin Value=\"2000\"/></r>");
    int coins = -1;
    ASSERT_TRUE(Deposit(coins, error));
    EXPECT_EQ(2000, coins);
    EXPECT_EQ("PUT /interface/Deposit.jsp fields=alice||*** plus=1", LastAccountRequest());
}

TEST_F(AccountWebInterface, RefusalsAndBrokenReplies)
{
    // A refusal's reason reaches the loan calls; the balance call has none.
    ScriptReply("QueryLoan", kRefusal);
    stLoanInfo loan;
    loan.CurDate = 42;
    std::string error;
    EXPECT_FALSE(QueryLoan(loan, error));
    EXPECT_EQ("您没有贷款", error);
    EXPECT_EQ(42, loan.CurDate) << "nothing overwritten";
    ScriptReply("Deposit", kRefusal);
    int coins = -1;
    EXPECT_FALSE(Deposit(coins, error));
    EXPECT_EQ(-1, coins);
    ScriptReply("SearchCoin", kRefusal);
    int prepaid = -1;
    EXPECT_FALSE(SearchCoin("alice", prepaid, coins));

    const struct {
        const char* what;
        std::string reply;
    } broken[] = {
        {"a success lacking GameCoin", "<r><Ret Value=\"1\"/><LumoCoin Value=\"10\"/></r>"},
        {"no Ret", "<r><LumoCoin Value=\"10\"/><GameCoin Value=\"3\"/></r>"},
        {"no XML", "Internal error"},
        // 1024 bytes or more do not fit the reply buffer.
        {"1024 bytes", std::string(kCoins) + std::string(1024 - std::string(kCoins).size(), ' ')},
    };
    for (const auto& each : broken) {
        ScriptReply("SearchCoin", each.reply);
        prepaid = coins = -1;
        EXPECT_FALSE(SearchCoin("alice", prepaid, coins)) << each.what;
        EXPECT_EQ(-1, prepaid) << each.what;
    }
    // 1023 bytes fit.
    ScriptReply("SearchCoin", std::string(kCoins) + std::string(1023 - std::string(kCoins).size(), ' '));
    EXPECT_TRUE(SearchCoin("alice", prepaid, coins));
}

TEST_F(AccountWebInterface, NothingIsSentForFieldsTooLongOrWithoutABase)
{
    ScriptReply("SearchCoin", kCoins);
    int prepaid = -1, coins = -1;
    // "bobby||" and the ticket: 1023 characters fit, 1024 are refused, not cut.
    g_CurrentUser.strTicket = std::string(1023 - 7, 'T');
    EXPECT_TRUE(SearchCoin("bobby", prepaid, coins));
    EXPECT_EQ("PUT /interface/SearchCoin.jsp fields=bobby||*** plus=0", LastAccountRequest());
    g_CurrentUser.strTicket += "T";
    EXPECT_FALSE(SearchCoin("carol", prepaid, coins));
    EXPECT_EQ("PUT /interface/SearchCoin.jsp fields=bobby||*** plus=0", LastAccountRequest()) << "never sent";

    SetAccountServiceBase("");
    g_CurrentUser.strTicket = "t";
    EXPECT_FALSE(SearchCoin("carol", prepaid, coins));
    EXPECT_EQ("PUT /interface/SearchCoin.jsp fields=bobby||*** plus=0", LastAccountRequest()) << "no base";
}

TEST_F(AccountWebInterface, AnHttpsBaseIsReachedOverTls)
{
    // The portal's TLS twins serve over HTTPS only: whatever they record
    // arrived over TLS. The system checks their certificates as usual.
    ASSERT_FALSE(SecureWebBase().empty()) << "run with the portal's TLS twins";
    ScriptReply("SearchCoin", kCoins);
    const std::string plainBefore = LastAccountRequest();
    TrustedPortalAuthority authority;
    ASSERT_TRUE(authority.IsTrusted()) << "cannot trust the portal's authority: " << GetLastError();

    SetAccountServiceBase(SecureWebBase());
    int prepaid = -1, coins = -1;
    ASSERT_TRUE(SearchCoin("dave", prepaid, coins))
        << "internet error " << SecureRequestError(SecureWebBase() + "/_requests");
    EXPECT_EQ(11, prepaid);
    EXPECT_EQ(1200, coins);
    EXPECT_EQ("PUT /interface/SearchCoin.jsp fields=dave||*** plus=1", LastAccountRequest(SecureWebBase()));
    EXPECT_EQ(plainBefore, LastAccountRequest()) << "nothing went to the plain base";

    // A changed certificate for the same names is refused before anything
    // is sent, for want of a trusted authority.
    SetAccountServiceBase(ImpostorWebBase());
    prepaid = coins = -1;
    EXPECT_FALSE(SearchCoin("erin", prepaid, coins));
    EXPECT_EQ(-1, prepaid);
    char buffer[kAccountReplyBufferSize];
    EXPECT_EQ(-1, HttpRequestToBuffer(ImpostorWebBase() + "/interface/SearchCoin.jsp?q=", buffer, sizeof buffer));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INTERNET_INVALID_CA), SecureRequestError(ImpostorWebBase() + "/_requests"));
    EXPECT_EQ("PUT /interface/SearchCoin.jsp fields=dave||*** plus=1", LastAccountRequest(SecureWebBase()));
    EXPECT_EQ(plainBefore, LastAccountRequest());
}
