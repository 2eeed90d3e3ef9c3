// The login dialog and the first-login dialog in front of the real login
// connection and the test portal's login server: what the server receives
// for a typed name, and for a first login the values the user chose.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>

#include "LoginTest.h"
#include "LoginTestSupport.h"
#include "NetTestSupport.h"
#include "UiTestSupport.h"
#include "WindowPicture.h"
#include "hall/login/DlgFirstLogin.h"
#include "hall/login/DlgLogin.h"
#include "hall/login/LoginResource.h"
#include "hall/login/OutshowImages.h"
#include "net/util/LobbyText.h"
#include "net/wire/CurrentUser.h"
#include "net/wire/ProxyConfig.h"
#include "net/wire/ZHallNetworkManager.h"
#include "store/LoginLog.h"
#include "store/Setting.h"

namespace {

// The game tree panel's part of a login: one login server, and the
// first-login dialog run for real with the user's choice typed in.
class LoginPanel : public CWindow, public ILoginServerPanel
{
public:
    CZHallNetworkManager manager;
    HIMAGELIST heads = nullptr;
    HWND owner = nullptr;
    std::vector<std::string> calls;
    POINT firstLoginAt = {-1, -1};
    std::string firstLoginTitle;

    HWND GetPanelWindow() const override { return m_hWnd; }
    BOOL ConnectNextLoginServer() override { return Record("ConnectNextLoginServer"); }
    BOOL ConnectHallServerByName() override { return Record("ConnectHallServerByName"); }
    void OnHallLoginFailed(const std::string& text) override { Record("OnHallLoginFailed " + text); }
    BOOL SelectLoginServer() override
    {
        Record("SelectLoginServer");
        return manager.ConnectAddress("127.0.0.1", PeerPort("LUMO_LOGIN_PORT"));
    }
    void SetOnlineCount(int, int) override {}
    void RefreshNodeTexts(int) override {}
    void LoadGameListThreadStart() override { Record("LoadGameListThreadStart"); }
    BOOL RunFirstLoginDialog(std::string& nickName, int& gender, int& avatar) override
    {
        Record("RunFirstLoginDialog");
        CDlgFirstLogin dialog(heads, owner);
        RunLater(80, [&] {
            const RECT placed = dialog.GetWindowRect();
            firstLoginAt = POINT{placed.left, placed.top};
            firstLoginTitle = dialog.GetWindowText();
            ::SetDlgItemTextA(dialog, IDC_FIRST_NICKNAME, "新人");
            ::SendDlgItemMessageA(dialog, IDC_FIRST_GENDER, CB_SETCURSEL, 1, 0);
            ::SendDlgItemMessageA(dialog, IDC_FIRST_AVATAR, CB_SETCURSEL, 3, 0);
            ::SendMessageA(dialog.GetDlgItem(IDOK), BM_CLICK, 0, 0);
        });
        if (dialog.DoModal() != IDOK)
            return FALSE;
        nickName = dialog.m_strNickName;
        gender = dialog.m_nGender;
        avatar = dialog.m_nAvatar;
        return TRUE;
    }

private:
    BOOL Record(const std::string& call)
    {
        calls.push_back(call);
        return TRUE;
    }
};

// The main window starts the hall login through the panel.
class ServerLoginHost : public FakeLoginHost
{
public:
    explicit ServerLoginHost(LoginPanel& panel) : m_panel(panel) {}
    BOOL BeginHallLogin() override
    {
        FakeLoginHost::BeginHallLogin();
        return m_panel.SelectLoginServer();
    }

private:
    LoginPanel& m_panel;
};

// The fields of a recorded login request: the byte before the login text,
// the text, and the hex of everything after it.
struct stLoginRequest
{
    int leadByte = -1;
    std::string loginText;
    std::string restHex;
};

stLoginRequest ParseRequest(const std::string& hex)
{
    stLoginRequest request;
    auto byteAt = [&](size_t index) { return std::stoi(hex.substr(2 * index, 2), nullptr, 16); };
    request.leadByte = byteAt(9);
    const size_t length = static_cast<size_t>(byteAt(10) | (byteAt(11) << 8));
    for (size_t i = 0; i < length; ++i)
        request.loginText += static_cast<char>(byteAt(12 + i));
    request.restHex = hex.substr(2 * (12 + length));
    return request;
}

class LoginToServer : public SkinnedMainWindowTest<IDD_LOGIN_TEST_MAIN>
{
protected:
    void SetUp() override
    {
        SkinnedMainWindowTest::SetUp();
        WSADATA winsock;
        ASSERT_EQ(0, ::WSAStartup(MAKEWORD(2, 2), &winsock));
        ASSERT_NE(0, PeerPort("LUMO_LOGIN_PORT")) << "run under tests/portal/with_net_peers.py";
        ::DeleteFileW(WideFromLobby(GetAppFolder() + "logInfo.xml").c_str());
        ASSERT_TRUE(log.Open(GetAppFolder() + "logInfo.xml"));
        SetProxyConfig(PROXY_NONE, "", 0, "", "", false, "");
        g_CurrentUser = stCurrentUser();
        g_HallRecord.nVersion = 5;  // the login server's
        g_HallRecord.nRegion = 3;
        ASSERT_EQ(5, figures.Load(GetAppFolder()));
        ASSERT_TRUE(CreateHiddenWindow(panel));
        ASSERT_TRUE(panel.manager.Create(panel));
        panel.manager.SetOwner(&panel);
        panel.heads = figures.m_large;
        panel.owner = main;
        dialog.m_pLoginLog = &log;
        dialog.m_pSetting = &setting;
        ASSERT_TRUE(dialog.Create(main));
    }
    void TearDown() override
    {
        dialog.DestroyWindow();
        panel.manager.DestroyWindow();
        panel.DestroyWindow();
        ::WSACleanup();
        SkinnedMainWindowTest::TearDown();
    }

    void LogIn(const std::string& name, const std::string& password)
    {
        ::SetDlgItemTextA(dialog, IDC_LOGIN_USER, name.c_str());
        ::SetDlgItemTextA(dialog, IDC_LOGIN_PASSWORD, password.c_str());
        ::SendMessageA(dialog.GetDlgItem(IDOK), BM_CLICK, 0, 0);
        ASSERT_TRUE(PumpUntil([&] {
            return !panel.calls.empty() && (panel.calls.back() == "LoadGameListThreadStart" ||
                                            panel.calls.back().rfind("OnHallLoginFailed", 0) == 0);
        }));
    }

    CLoginLog log;
    CSetting setting;
    COutshowImages figures;
    RecordingMessages messages;
    LoginPanel panel;
    ServerLoginHost host{panel};
    CDlgLogin dialog{host, nullptr};
};

} // namespace

TEST_F(LoginToServer, ATypedNameIsSentInLowerCase)
{
    LogIn("Alice", "secret");
    char shown[64] = {};
    ::GetDlgItemTextA(dialog, IDC_LOGIN_USER, shown, sizeof shown);
    EXPECT_STREQ("alice", shown) << "the box shows the name as sent";
    const std::vector<std::string> requests = PeerRecord("login-alice.txt");
    ASSERT_EQ(1u, requests.size());
    const stLoginRequest request = ParseRequest(requests[0]);
    EXPECT_EQ(1, request.leadByte);
    EXPECT_EQ("YWxpY2V8fHNlY3JldA==", request.loginText) << "base64 of \"alice||secret\"";
    EXPECT_EQ("00", request.restHex) << "no first-login fields";
    EXPECT_EQ(1001, g_CurrentUser.nUserId) << "the server's reply";
}

TEST_F(LoginToServer, AFirstLoginSendsTheChosenValues)
{
    LogIn("FirstUser", "secret");
    EXPECT_EQ((std::vector<std::string>{"SelectLoginServer", "RunFirstLoginDialog", "SelectLoginServer",
                                        "LoadGameListThreadStart"}),
              panel.calls);
    EXPECT_EQ("设置用户信息", panel.firstLoginTitle);
    EXPECT_EQ(0, panel.firstLoginAt.x);
    EXPECT_EQ(0, panel.firstLoginAt.y);
    const std::vector<std::string> requests = PeerRecord("login-firstuser.txt");
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("00", ParseRequest(requests[0]).restHex);
    // Flag 1, "新人" in GB2312, head = index 3 + 2, gender 1 (女), region 3.
    EXPECT_EQ("01" "0400" "d0c2c8cb" "05000000" "01000000" "03000000", ParseRequest(requests[1]).restHex);
}
