// The login connection against the test portal's login server: the request
// bytes, the current user's record, refusals, damaged replies, the first
// login, the redirect and the online counts; a proxy that fails on the way
// to a login server, told like a server that refuses.
#include <algorithm>
#include <functional>

#include "net/wire/CurrentUser.h"
#include "NetTestSupport.h"
#include "SilentListener.h"
#include "net/wire/ProxyConfig.h"
#include "net/wire/ZHallNetworkManager.h"

namespace {

// The game tree panel as far as the login connection sees it.
class FakeLoginPanel : public CWindow, public ILoginServerPanel
{
public:
    CZHallNetworkManager* manager = nullptr;
    std::vector<std::string> calls;
    // The choices of the first-login dialog, one per showing; none left: Cancel.
    struct FirstLoginChoice
    {
        std::string nickName;
        int gender, avatar;
    };
    std::vector<FirstLoginChoice> firstLoginChoices;
    // What connecting to the next server of the ring does, when anything.
    std::function<void()> connectNext;

    HWND GetPanelWindow() const override { return m_hWnd; }
    BOOL ConnectNextLoginServer() override
    {
        Record("ConnectNextLoginServer");
        if (connectNext)
            connectNext();
        return TRUE;
    }
    BOOL ConnectHallServerByName() override { return Record("ConnectHallServerByName"); }
    void OnHallLoginFailed(const std::string& text) override { Record("OnHallLoginFailed " + text); }
    BOOL SelectLoginServer() override
    {
        Record("SelectLoginServer");
        return manager->ConnectHost("127.0.0.1", PeerPort("LUMO_LOGIN_PORT"));
    }
    void SetOnlineCount(int item, int count) override
    {
        Record("SetOnlineCount " + std::to_string(item) + " " + std::to_string(count));
    }
    void RefreshNodeTexts(int item) override { Record("RefreshNodeTexts " + std::to_string(item)); }
    void LoadGameListThreadStart() override { Record("LoadGameListThreadStart"); }
    BOOL RunFirstLoginDialog(std::string& nickName, int& gender, int& avatar) override
    {
        Record("RunFirstLoginDialog");
        if (firstLoginChoices.empty())
            return FALSE;
        nickName = firstLoginChoices.front().nickName;
        gender = firstLoginChoices.front().gender;
        avatar = firstLoginChoices.front().avatar;
        firstLoginChoices.erase(firstLoginChoices.begin());
        return TRUE;
    }

    bool Saw(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

private:
    BOOL Record(const std::string& call)
    {
        calls.push_back(call);
        return TRUE;
    }
};

class LoginConnection : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_NE(0, PeerPort("LUMO_LOGIN_PORT")) << "run under tests/portal/with_net_peers.py";
        SetProxyConfig(0, "", 0, "", "", false, "");
        g_CurrentUser = stCurrentUser();
        g_HallRecord.nVersion = 5;  // the login server's
        g_HallRecord.nRegion = 3;
        ASSERT_TRUE(CreateHiddenWindow(panel));
        ASSERT_TRUE(manager.Create(panel));
        manager.SetOwner(&panel);
        panel.manager = &manager;
    }

    // Logs in as the account and pumps until the login ends either way.
    void LogIn(const std::string& account, const std::string& password = "secret")
    {
        g_CurrentUser.strAccount = account;
        g_CurrentUser.strPassword = password;
        ASSERT_TRUE(manager.ConnectHost("127.0.0.1", PeerPort("LUMO_LOGIN_PORT")));
        PumpUntil([&] {
            return std::any_of(panel.calls.begin(), panel.calls.end(), [](const std::string& call) {
                return call == "LoadGameListThreadStart" || call.rfind("OnHallLoginFailed", 0) == 0;
            });
        });
    }

    // The requests the login server recorded for the account, as hex.
    static std::vector<std::string> Requests(const std::string& account) { return PeerRecord("login-" + account + ".txt"); }

    FakeLoginPanel panel;
    CZHallNetworkManager manager;
};

}  // namespace

TEST_F(LoginConnection, ASuccessfulLoginFillsTheCurrentUserAndLoadsTheGameList)
{
    LogIn("lumo", "pass>>?");
    ASSERT_TRUE(PumpUntil([&] { return panel.Saw("RefreshNodeTexts 0"); })) << "the online counts follow";
    // base64 of "lumo||pass>>?" holds a "+", sent as "%2B".
    EXPECT_EQ(std::vector<std::string>{"23000000e90300008001160062485674623378386347467a637a3425324250773d3d00"},
              Requests("lumo"));

    EXPECT_EQ(1001, g_CurrentUser.nUserId);
    EXPECT_EQ(4242, g_CurrentUser.nLoginKey);
    EXPECT_EQ("T-lumo", g_CurrentUser.strTicket);
    EXPECT_EQ(12345u, g_CurrentUser.info.dwGameCoin);
    EXPECT_EQ(3u, g_CurrentUser.info.dwPicture) << "the picture number takes the figure number";
    EXPECT_EQ(3, g_CurrentUser.info.nFigure);
    EXPECT_EQ("小明", g_CurrentUser.info.strNickName);
    EXPECT_EQ("lumo", g_CurrentUser.info.strAccount);
    EXPECT_EQ(11, g_CurrentUser.info.nAccountValue);
    EXPECT_EQ(2, g_CurrentUser.info.nMemberLevel);
    EXPECT_EQ(1700000000, g_CurrentUser.info.nMemberExpiry);
    EXPECT_EQ(88, g_CurrentUser.nPrepaid);
    EXPECT_EQ(1800000000, g_CurrentUser.nServerTime);
    EXPECT_EQ(1, g_CurrentUser.nLoanFlag);
    EXPECT_EQ(500, g_CurrentUser.nLoanAmount);
    EXPECT_EQ(1800086400, g_CurrentUser.nLoanDueTime);
    EXPECT_EQ(1, g_CurrentUser.nAntiAddiction);

    const std::vector<std::string> steps = {"SaveLoginHistory", "FinishLogin 0", "RefreshUserInfoPanel",
                                            "ShowHintPopup 正在读取房间列表,请稍候... 5000 0 0", "OnHallLoginDone 1"};
    EXPECT_EQ(steps, main.Steps()) << "a server version equal to the installed one asks nothing";
    EXPECT_EQ((std::vector<std::string>{"LoadGameListThreadStart", "SetOnlineCount 21 150", "SetOnlineCount 22 7",
                                        "RefreshNodeTexts 0"}),
              panel.calls);
}

TEST_F(LoginConnection, AHeaderThatCannotBeFramedEndsTheConnection)
{
    LogIn("broken");
    ASSERT_TRUE(PumpUntil([&] { return panel.Saw("RefreshNodeTexts 0"); })) << "the online counts come first";
    EXPECT_TRUE(PumpUntil([&] { return manager.GetSocket() == nullptr; })) << "the server keeps the connection";
}

TEST_F(LoginConnection, ANewerLobbyVersionOnTheServerOffersTheUpgradeFirst)
{
    LogIn("newer");
    ASSERT_FALSE(main.Steps().empty());
    EXPECT_EQ("PromptHallUpgrade 0", main.Steps().front());
    EXPECT_TRUE(panel.Saw("LoadGameListThreadStart"));
}

TEST_F(LoginConnection, AReplyEndingAfterThePrepaidBalanceKeepsTheLaterFields)
{
    g_CurrentUser.nServerTime = -1;
    g_CurrentUser.nLoanFlag = -2;
    g_CurrentUser.nAntiAddiction = -3;
    g_CurrentUser.strAccount = "short";
    ASSERT_TRUE(manager.ConnectHost("127.0.0.1", PeerPort("LUMO_LOGIN_PORT")));
    ASSERT_TRUE(PumpUntil([&] { return panel.Saw("LoadGameListThreadStart"); }));
    EXPECT_EQ(88, g_CurrentUser.nPrepaid);
    EXPECT_EQ(-1, g_CurrentUser.nServerTime);
    EXPECT_EQ(-2, g_CurrentUser.nLoanFlag);
    EXPECT_EQ(-3, g_CurrentUser.nAntiAddiction);
}

TEST_F(LoginConnection, RefusalsAndDamagedRepliesGoToThePanelWithTheirTexts)
{
    const struct {
        const char* account;
        const char* call;
    } cases[] = {
        {"refuse", "OnHallLoginFailed 密码错误"},
        {"notext", "OnHallLoginFailed 服务器未知错误"},
        {"cut", "OnHallLoginFailed 服务器未知错误，请重新登陆"},
    };
    for (const auto& c : cases) {
        panel.calls.clear();
        main.calls.clear();
        LogIn(c.account);
        EXPECT_EQ(std::vector<std::string>{c.call}, panel.calls) << c.account;
        EXPECT_TRUE(main.Steps().empty()) << c.account;
    }
}

TEST_F(LoginConnection, AFirstLoginSendsTheChosenFieldsOnceOnTheNextConnection)
{
    panel.firstLoginChoices = {{"新人", 1, 5}};
    LogIn("first");
    ASSERT_TRUE(PumpUntil([&] { return panel.Saw("LoadGameListThreadStart"); }));
    EXPECT_EQ("RunFirstLoginDialog", panel.calls.at(0));
    EXPECT_EQ("SelectLoginServer", panel.calls.at(1));

    // A later login asks again (the server says 128 without the fields); the
    // user cancels this time.
    ASSERT_TRUE(manager.ConnectHost("127.0.0.1", PeerPort("LUMO_LOGIN_PORT")));
    ASSERT_TRUE(PumpUntil([&] { return std::count(panel.calls.begin(), panel.calls.end(), "RunFirstLoginDialog") == 2; }));

    const std::vector<std::string> requests = Requests("first");
    ASSERT_EQ(3u, requests.size());
    // Byte 3 (after the type, checksum, byte 1 and the counted login text) is the first-login flag.
    auto flagAndRest = [](const std::string& hex) {
        const size_t count = std::stoul(hex.substr(20, 2), nullptr, 16);
        return hex.substr(24 + 2 * count);
    };
    EXPECT_EQ("00", flagAndRest(requests[0]));
    // 1, "新人" in GB2312, avatar 5, gender 1, region 3.
    EXPECT_EQ("01" "0400" "d0c2c8cb" "05000000" "01000000" "03000000", flagAndRest(requests[1]));
    EXPECT_EQ("00", flagAndRest(requests[2]));
}

TEST_F(LoginConnection, ARedirectIsFollowedToTheOtherServer)
{
    LogIn("redirect");
    ASSERT_TRUE(PumpUntil([&] { return panel.Saw("LoadGameListThreadStart"); }));
    EXPECT_EQ(2002, g_CurrentUser.nUserId) << "logged in at the second server";
    EXPECT_EQ(2u, Requests("redirect").size());
}

TEST_F(LoginConnection, AFailedConnectIsReportedAndTheNextServerTried)
{
    MessageBoxCatcher boxes;

    ASSERT_TRUE(manager.ConnectHost("127.0.0.1", UnusedLoopbackPort()));
    ASSERT_TRUE(PumpUntil([&] { return panel.Saw("ConnectNextLoginServer"); }, 15000));
    EXPECT_EQ(std::vector<std::string>{"连接登录服务器失败"}, boxes.texts);
    EXPECT_EQ(std::vector<std::string>{"RecordLoginWatch 3 0 0"}, main.Steps());
}

TEST_F(LoginConnection, AFailingProxyIsToldLikeARefusedServerAndTheRingMovesOn)
{
    const std::string user = std::getenv("LUMO_PROXY_USER"), password = std::getenv("LUMO_PROXY_PASSWORD");
    const int closed = UnusedLoopbackPort();
    SilentListener silent;
    SetProxyExchangeTimeout(1500);
    const struct {
        const char* name;
        int type;
        int port;
        std::string user, password;
        const char* workingPort;  // the same kind of proxy, working, for the next server
        const char* log;          // its record of the connections
    } cases[] = {
        {"wrong SOCKS5 password (Dante)", PROXY_SOCKS5, PeerPort("LUMO_SOCKS_AUTH_PORT"), user, "wrong",
         "LUMO_SOCKS_AUTH_PORT", "danted-auth.log"},
        {"SOCKS5 without the credentials it asks for (Dante)", PROXY_SOCKS5, PeerPort("LUMO_SOCKS_AUTH_PORT"), "", "",
         "LUMO_SOCKS_AUTH_PORT", "danted-auth.log"},
        {"wrong HTTP password (Squid)", PROXY_HTTP, PeerPort("LUMO_SQUID_PORT"), user, "wrong", "LUMO_SQUID_PORT",
         "squid/access.log"},
        {"HTTP without the credentials it asks for (Squid)", PROXY_HTTP, PeerPort("LUMO_SQUID_PORT"), "", "",
         "LUMO_SQUID_PORT", "squid/access.log"},
        {"SOCKS5 proxy down", PROXY_SOCKS5, closed, user, password, "LUMO_SOCKS_AUTH_PORT", "danted-auth.log"},
        {"HTTP proxy down", PROXY_HTTP, closed, user, password, "LUMO_SQUID_PORT", "squid/access.log"},
        {"silent SOCKS5 proxy", PROXY_SOCKS5, silent.Port(), user, password, "LUMO_SOCKS_AUTH_PORT",
         "danted-auth.log"},
        {"silent HTTP proxy", PROXY_HTTP, silent.Port(), user, password, "LUMO_SQUID_PORT", "squid/access.log"},
    };
    int attempt = 0;
    for (const auto& c : cases) {
        MessageBoxCatcher boxes;
        panel.calls.clear();
        main.calls.clear();
        const std::string account = "proxyring" + std::to_string(++attempt);
        g_CurrentUser.strAccount = account;
        g_CurrentUser.strPassword = "secret";
        SetProxyConfig(c.type, "127.0.0.1", c.port, c.user, c.password, !c.user.empty() || !c.password.empty(), "");
        panel.connectNext = [&] {
            SetProxyConfig(c.type, "127.0.0.1", PeerPort(c.workingPort), user, password, true, "");
            manager.ConnectAddress("127.0.0.1", PeerPort("LUMO_LOGIN2_PORT"));
        };

        ASSERT_TRUE(manager.ConnectAddress("127.0.0.1", PeerPort("LUMO_LOGIN_PORT"))) << c.name;
        EXPECT_TRUE(boxes.texts.empty()) << c.name << ": the outcome arrives later, as for a direct connect";
        ASSERT_TRUE(PumpUntil([&] { return panel.Saw("LoadGameListThreadStart"); })) << c.name;
        EXPECT_EQ(std::vector<std::string>{"连接登录服务器失败"}, boxes.texts) << c.name;
        EXPECT_EQ("ConnectNextLoginServer", panel.calls.at(0)) << c.name;
        EXPECT_EQ("RecordLoginWatch 3 0 0", main.Steps().at(0)) << c.name;
        EXPECT_EQ(2002, g_CurrentUser.nUserId) << c.name << ": logged in at the second server";
        EXPECT_EQ(1u, Requests(account).size()) << c.name << ": nothing reached the first server";
        manager.CloseConnection();
        PumpFor(200);  // the closed connection's last events, before its handle number comes again
        EXPECT_TRUE(ProxyLogNames(c.log, PeerPort("LUMO_LOGIN2_PORT"))) << c.name << ": through the proxy";
    }
    panel.connectNext = nullptr;
    SetProxyExchangeTimeout(kProxyExchangeTimeout);
    SetProxyConfig(PROXY_NONE, "", 0, "", "", false, "");
}
