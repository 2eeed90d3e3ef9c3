// The login dialog against a stand-in main window: saved logins, the
// automatic login, the name rules and checks, clearing a saved login, the
// proxy panel written back on OK, the proxy test through Debian's dante and
// tinyproxy and a refusing proxy, and its picture.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>

#include "LoginTest.h"
#include "LoginTestSupport.h"
#include "NetTestSupport.h"
#include "UiTestSupport.h"
#include "WindowPicture.h"
#include "hall/login/DlgLogin.h"
#include "hall/login/LoginResource.h"
#include "net/util/LobbyText.h"
#include "net/wire/CurrentUser.h"
#include "net/wire/ProxyConfig.h"
#include "store/LoginLog.h"
#include "store/Setting.h"
#include "ui/skin/UiResource.h"

namespace {

// Replaces only the last step, the one that starts a browser. The checks that decide whether an
// address may be opened still run, and what passes them is collected in opened.
class TestDlgLogin : public CDlgLogin
{
public:
    using CDlgLogin::CDlgLogin;
    std::vector<std::string> opened;

protected:
    void OpenInBrowser(const std::string& url) override { opened.push_back(url); }
};

// The buffer holds 255 characters and the terminator; a longer text is cut, and a failed call
// leaves an empty string.
std::string TextOf(HWND window)
{
    char text[256] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

// Runs the real dialog against a recording host and recorded message boxes. A test first fills
// log, setting and host, then calls Open, because the dialog picks up a saved login while it opens
// and may log in at once. After that it acts through window messages and reads the outcome from
// host.calls, messages and the process-wide user and proxy settings.
class LoginDialog : public SkinnedMainWindowTest<IDD_LOGIN_TEST_MAIN>
{
protected:
    void SetUp() override
    {
        SkinnedMainWindowTest::SetUp();
        WSADATA winsock;
        ASSERT_EQ(0, ::WSAStartup(MAKEWORD(2, 2), &winsock));
        ::DeleteFileW(WideFromLobby(GetAppFolder() + "logInfo.xml").c_str());
        ::DeleteFileW(WideFromLobby(GetAppFolder() + "MachineSetting.xml").c_str());
        // Opened only after the old file has been deleted, so a test starts without saved logins.
        ASSERT_TRUE(log.Open(GetAppFolder() + "logInfo.xml"));
        // The proxy configuration and g_CurrentUser belong to the whole process. Both are reset
        // here, or a proxy set by one test would apply to the next one.
        SetProxyConfig(PROXY_NONE, "", 0, "", "", false, "");
        host.hosts.proxyTest.socks = {"127.0.0.1", PeerPort("LUMO_ROOM_PORT")};
        host.hosts.proxyTest.tunnel = {"127.0.0.1", PeerPort("LUMO_ROOM_PORT")};
        host.hosts.accountHost = "account.example";
        g_CurrentUser = stCurrentUser();
    }
    // Undoes SetUp in reverse: the dialog goes while its main window and Winsock still exist. A
    // dialog that was never created, or is already closed, has no handle and is skipped.
    void TearDown() override
    {
        if (dialog.m_hWnd)
            dialog.DestroyWindow();
        ::WSACleanup();
        SkinnedMainWindowTest::TearDown();
    }

    // Saved logins, the newest last in the list given.
    void Save(std::initializer_list<stLoginRecord> records)
    {
        // The order of adding matters: the last record is the newest, and it is the one the dialog
        // fills in when it opens.
        for (const stLoginRecord& record : records)
            ASSERT_TRUE(log.AddUser(record));
        ASSERT_TRUE(log.Save());
    }
    void Open()
    {
        // Both pointers must be set before Create, which already needs the saved logins and the
        // proxy settings. Pumping afterwards handles the messages that creation leaves in the
        // queue.
        dialog.m_pLoginLog = &log;
        dialog.m_pSetting = &setting;
        ASSERT_TRUE(dialog.Create(main));
        PumpMessages(150);
    }
    std::string Item(int id) const { return TextOf(dialog.GetDlgItem(id)); }
    void SetItem(int id, const std::string& text) { ::SetDlgItemTextA(dialog, id, text.c_str()); }
    // BM_CLICK is sent and not posted, so the button's handler has finished when this returns and
    // a test can check the result at once.
    void Click(int id) { ::SendMessageA(dialog.GetDlgItem(id), BM_CLICK, 0, 0); }
    bool Checked(int id) const { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
    // The name is typed into an Edit window inside the control, so keystrokes and caret messages
    // must go to that child.
    HWND NameEdit() const { return ::FindWindowExA(dialog.GetDlgItem(IDC_LOGIN_USER), nullptr, "Edit", nullptr); }
    void Type(char c) { ::SendMessageA(NameEdit(), WM_CHAR, static_cast<WPARAM>(c), 1); }
    // Presses "连接测试" and waits for its outcome, which comes after what is
    // queued: the button is enabled again.
    void RunProxyTest()
    {
        ::SendMessageA(dialog, WM_COMMAND, IDC_LOGIN_PROXY_TEST, 0);
        PumpUntil([this] { return ::IsWindowEnabled(dialog.GetDlgItem(IDC_LOGIN_PROXY_TEST)) != FALSE; });
    }

    CLoginLog log;
    CSetting setting;
    RecordingMessages messages;
    FakeLoginHost host;
    // Declared last and so destroyed first, while the host, log and setting it refers to still
    // exist.
    TestDlgLogin dialog{host, nullptr};
};

} // namespace

TEST_F(LoginDialog, ASavedAutomaticLoginLogsInAtOnce)
{
    Save({{"bob", 8, "", 0, 0, 0}, {"alice", 7, "secret-1", 1, 0, 0}});
    // Must be set before Open, since the automatic login is already over when Open returns.
    host.expectedPassword = "secret-1";
    Open();
    // The order is part of the rule: the host needs the account and password before the hall login
    // begins. bob, saved earlier and without the automatic flag, plays no part.
    EXPECT_EQ((std::vector<std::string>{"HandOverLogin alice password auto", "BeginHallLogin"}), host.calls);
    EXPECT_FALSE(dialog.IsWindowVisible()) << "hidden while the login runs";
    EXPECT_EQ("alice", g_CurrentUser.strAccount);
    EXPECT_TRUE(g_CurrentUser.strPassword == "secret-1");
    EXPECT_EQ(-1, g_CurrentUser.nUserId);
    EXPECT_EQ("", Item(IDC_LOGIN_PASSWORD)) << "the typed password is wiped after the hand-over";
    EXPECT_TRUE(dialog.m_strPassword.empty());
    EXPECT_EQ("用户登录", TextOf(dialog));
}

TEST_F(LoginDialog, AFailedStartShowsTheDialogAgain)
{
    Save({{"alice", 7, "secret-1", 1, 0, 0}});
    // The host refuses to begin. Both calls are still made, and the dialog, hidden for the login,
    // must come back so that the user can try again.
    host.beginResult = FALSE;
    Open();
    EXPECT_EQ(2u, host.calls.size());
    EXPECT_TRUE(dialog.IsWindowVisible());
}

TEST_F(LoginDialog, TypingAfterAFilledInLoginClearsPasswordAndBox)
{
    Save({{"alice", 7, "secret-1", 1, 0, 0}, {"bob", 8, "", 0, 0, 0}});
    Open();
    EXPECT_TRUE(host.calls.empty()) << "the newest login has no automatic login";
    EXPECT_EQ("bob", Item(IDC_LOGIN_USER));
    // The list runs from newest to oldest: bob, added last, is entry 0 and alice is entry 1.
    dialog.SelectSavedUser(1);
    EXPECT_EQ("alice", Item(IDC_LOGIN_USER));
    EXPECT_FALSE(Item(IDC_LOGIN_PASSWORD).empty());
    EXPECT_TRUE(Checked(IDC_LOGIN_AUTO));

    ::SendMessageA(NameEdit(), EM_SETSEL, 5, 5);
    // The caret is at 5, the end of "alice". The filled-in password belongs to that name, so one
    // typed character must drop both the password and the automatic login.
    Type('x');
    EXPECT_EQ("alicex", Item(IDC_LOGIN_USER));
    EXPECT_EQ("", Item(IDC_LOGIN_PASSWORD));
    EXPECT_FALSE(Checked(IDC_LOGIN_AUTO));
}

TEST_F(LoginDialog, AFiftyFirstCharacterIsRefused)
{
    Open();
    for (int i = 0; i < 50; ++i)
        Type('a');
    ASSERT_EQ(std::string(50, 'a'), Item(IDC_LOGIN_USER));
    ::SendMessageA(NameEdit(), EM_SETSEL, 20, 20);
    // Inserted in the middle on purpose: if the text were only cut back to 50 characters, the b
    // would stay at position 20 and the last a would be lost.
    Type('b');
    EXPECT_EQ(std::string(50, 'a'), Item(IDC_LOGIN_USER));
    DWORD start = 0, end = 0;
    ::SendMessageA(NameEdit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(20u, start) << "the caret stays where it was before the keystroke";
    EXPECT_EQ(20u, end);
}

TEST_F(LoginDialog, EmptyNameOrPasswordIsRefused)
{
    Open();
    const struct {
        const char* name;
        const char* password;
        const char* message;
        const char* socksTarget;  // the test target's name; the portal's when null
    } cases[] = {
        {"", "pw", "用户名不能为空!"},
        {"", "", "用户名和密码不能为空!"},
        {"alice", "", "密码不能为空!"},
    };
    for (const auto& c : cases) {
        // The recorder accumulates, so both lists are emptied before each click to leave exactly
        // one message to compare.
        messages.texts.clear();
        messages.captions.clear();
        SetItem(IDC_LOGIN_USER, c.name);
        SetItem(IDC_LOGIN_PASSWORD, c.password);
        Click(IDOK);
        EXPECT_EQ(std::vector<std::string>{c.message}, messages.texts) << c.message;
        // In braces, 102 is the single element of the vector and not its size: one message box
        // with caption 102 is expected.
        EXPECT_EQ(std::vector<UINT>{102}, messages.captions);
        EXPECT_TRUE(dialog.IsWindowVisible());
    }
    // The check comes before the hand-over, so none of the three clicks reaches the host.
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(LoginDialog, NamesAreSentInLowerCase)
{
    Open();
    host.expectedPassword = "pw";
    // What is sent and what stays in the field can differ: a name with an @ goes out in lower
    // case, but the field keeps it as typed. In "张Ab" only the Latin letters change.
    const struct {
        const char* typed;
        const char* sent;
        const char* shown;
    } cases[] = {
        {"Alice", "alice", "alice"},
        {"Bob@Mail.COM", "bob@mail.com", "Bob@Mail.COM"},
        {"张Ab", "张ab", "张ab"},
    };
    for (const auto& c : cases) {
        host.calls.clear();
        SetItem(IDC_LOGIN_USER, c.typed);
        SetItem(IDC_LOGIN_PASSWORD, "pw");
        Click(IDOK);
        // With at(), a missing call ends the test with an exception, where an index would read
        // past the end. There is no "auto" in the text because the box is not ticked.
        EXPECT_EQ("HandOverLogin " + std::string(c.sent) + " password", host.calls.at(0)) << c.typed;
        EXPECT_EQ(c.sent, g_CurrentUser.strAccount);
        EXPECT_EQ(c.shown, Item(IDC_LOGIN_USER));
        // The successful start has hidden the dialog, so it is shown again for the next row.
        dialog.ShowWindow(SW_SHOW);
    }
}

TEST_F(LoginDialog, CancelAndTheCloseButtonEndTheLobby)
{
    Open();
    Click(IDC_SKIN_CLOSE);
    ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    // The close button and IDCANCEL each lead to one Shutdown, without a question first.
    EXPECT_EQ((std::vector<std::string>{"Shutdown", "Shutdown"}), host.calls);
}

TEST_F(LoginDialog, ClearingASavedLoginAsksFirst)
{
    // alice is the newest and so the name filled in, but she has no automatic login, which keeps
    // Open from logging in and leaves the host's call list empty.
    Save({{"bob", 8, "", 0, 0, 0}, {"alice", 7, "", 0, 0, 0}});
    Open();
    messages.answer = IDNO;
    Click(IDC_LOGIN_CLEAR_USER);
    EXPECT_EQ(std::vector<std::string>{"您真的要清除用户[alice]的登录信息吗?"}, messages.texts);
    EXPECT_TRUE(host.calls.empty());

    messages.answer = IDYES;
    Click(IDC_LOGIN_CLEAR_USER);
    EXPECT_EQ(std::vector<std::string>{"RemoveSavedLogin alice"}, host.calls);

    // The answer is still IDYES here, so a question asked for the empty name would go on to a
    // removal.
    host.calls.clear();
    messages.texts.clear();
    SetItem(IDC_LOGIN_USER, "");
    Click(IDC_LOGIN_CLEAR_USER);
    EXPECT_TRUE(messages.texts.empty()) << "no name, no question";
}

TEST_F(LoginDialog, OkWritesTheProxyPanelBack)
{
    // The flag is off while the other values are filled, to show that OK writes the empty panel
    // over them and does not keep the stale server and port.
    setting.SetUseProxy(0);
    setting.SetProxyServer("stale.example");
    setting.SetProxyPort(1080);
    setting.SetProxyType(2);
    Open();
    EXPECT_EQ("", Item(IDC_LOGIN_PROXY_SERVER)) << "with the flag off the panel stays empty";
    EXPECT_FALSE(::IsWindowVisible(dialog.GetDlgItem(IDC_LOGIN_USE_PROXY)));
    EXPECT_FALSE(::IsWindowEnabled(dialog.GetDlgItem(IDC_LOGIN_PROXY_TEST)));
    SetItem(IDC_LOGIN_USER, "alice");
    SetItem(IDC_LOGIN_PASSWORD, "pw");
    Click(IDOK);
    // A separate object loaded from the file, so the checks see what was written to disk and not
    // what the dialog holds in memory.
    CSetting saved;
    ASSERT_TRUE(saved.LoadMachineSetting());
    EXPECT_EQ(0, saved.GetUseProxy());
    EXPECT_EQ(0, saved.GetProxyType());
    EXPECT_EQ("", saved.GetProxyServer());
    EXPECT_EQ(0, saved.GetProxyPort());
    EXPECT_EQ(PROXY_NONE, GetProxyConfig().nType);

    // With the flag on, the stored values come into the panel and the socket
    // layer gets the list index + 1.
    dialog.DestroyWindow();
    // The dialog was closed first because the panel takes over the stored values when it is
    // opened.
    setting.SetUseProxy(1);
    setting.SetProxyType(1);
    setting.SetProxyServer("127.0.0.1");
    setting.SetProxyPort(1081);
    setting.SetProxyUserName("lumo");
    setting.SetProxyPassword("s3cret");
    Open();
    EXPECT_EQ("1081", Item(IDC_LOGIN_PROXY_PORT));
    EXPECT_TRUE(::IsWindowEnabled(dialog.GetDlgItem(IDC_LOGIN_PROXY_USER)));
    EXPECT_FALSE(::IsWindowEnabled(dialog.GetDlgItem(IDC_LOGIN_PROXY_DOMAIN))) << "domain only for HTTP";
    SetItem(IDC_LOGIN_USER, "alice");
    SetItem(IDC_LOGIN_PASSWORD, "pw");
    Click(IDOK);
    EXPECT_EQ(PROXY_SOCKS5, GetProxyConfig().nType);
    EXPECT_EQ("127.0.0.1", GetProxyConfig().strServer);
    EXPECT_EQ(1081, GetProxyConfig().nPort);
    EXPECT_TRUE(GetProxyConfig().bUseAuth);
    // The file keeps the plain list index, 1 for SOCKS 5, while the socket layer was given
    // PROXY_SOCKS5. Adding the 1 on the way into the file as well would shift the type at each
    // opening.
    ASSERT_TRUE(saved.LoadMachineSetting());
    EXPECT_EQ(1, saved.GetUseProxy());
    EXPECT_EQ(1, saved.GetProxyType());
}

TEST_F(LoginDialog, TheProxyTestReportsEachProxy)
{
    Open();
    // Success has one text for SOCKS and a longer one for HTTP, while a wrong password, a refusal,
    // a dead port and an unknown name share the same failure text.
    const struct {
        const char* name;
        int type;
        const char* portVariable;
        const char* user;
        const char* password;
        const char* message;
        const char* socksTarget;  // the test target's name; the portal's when null
    } cases[] = {
        {"SOCKS 4 through dante", 0, "LUMO_SOCKS_PORT", "", "", "测试成功！"},
        {"SOCKS 5 through dante", 1, "LUMO_SOCKS_PORT", "", "", "测试成功！"},
        {"SOCKS 5 with a password", 1, "LUMO_SOCKS_AUTH_PORT", "lumo", "s3cret", "测试成功！"},
        {"SOCKS 5 with a wrong password", 1, "LUMO_SOCKS_AUTH_PORT", "lumo", "wrong", "测试失败，请检查设置！"},
        {"HTTP through tinyproxy", 2, "LUMO_HTTP_PROXY_PORT", "", "", "测试成功！代理服务器工作正常！"},
        {"HTTP with Basic authorisation", 2, "LUMO_HTTP_PROXY_AUTH_PORT", "lumo", "s3cret",
         "测试成功！代理服务器工作正常！"},
        {"the refusing proxy", 2, "LUMO_REFUSING_PROXY_PORT", "lumo", "s3cret", "测试失败，请检查设置！"},
        {"no proxy listening", 2, "", "", "", "测试失败，请检查设置！"},
        {"SOCKS 5 to a target whose name does not resolve", 1, "LUMO_SOCKS_PORT", "", "", "测试失败，请检查设置！",
         "no-such-host.invalid"},
    };
    // Kept because a row may replace the target's name; the rows that give none get this one back.
    const std::string portalTarget = host.hosts.proxyTest.socks.host;
    ::CheckDlgButton(dialog, IDC_LOGIN_USE_PROXY, BST_CHECKED);
    for (const auto& c : cases) {
        messages.texts.clear();
        ::SendDlgItemMessageA(dialog, IDC_LOGIN_PROXY_TYPE, CB_SETCURSEL, c.type, 0);
        SetItem(IDC_LOGIN_PROXY_SERVER, "127.0.0.1");
        // A row without a port variable uses port 1, where no proxy is expected to listen.
        SetItem(IDC_LOGIN_PROXY_PORT, std::to_string(*c.portVariable ? PeerPort(c.portVariable) : 1));
        SetItem(IDC_LOGIN_PROXY_USER, c.user);
        SetItem(IDC_LOGIN_PROXY_PASSWORD, c.password);
        // Changed while the dialog is open, so the target must be read from the host at each test
        // and not once at opening.
        host.hosts.proxyTest.socks.host = c.socksTarget ? c.socksTarget : portalTarget;
        RunProxyTest();
        EXPECT_EQ(std::vector<std::string>{c.message}, messages.texts) << c.name;
        EXPECT_TRUE(::IsWindowEnabled(dialog.GetDlgItem(IDC_LOGIN_PROXY_TEST))) << c.name;
    }
}

TEST_F(LoginDialog, PortalPagesReachTheShellOnlyAsWebAddresses)
{
    Open();
    // The link is looked up at each click, which lets the test change it between clicks without
    // reopening the dialog.
    host.links["MainUrl"] = "https://pay.example/topup";
    ::SendMessageA(dialog, WM_COMMAND, IDC_LOGIN_TOP_UP, 0);
    ::SendMessageA(dialog, WM_COMMAND, IDC_LOGIN_FORGOT_PASSWORD, 0);
    host.links["MainUrl"] = "c:\\windows\\system32\\calc.exe";
    ::SendMessageA(dialog, WM_COMMAND, IDC_LOGIN_TOP_UP, 0);
    host.links["MainUrl"] = "file:///c:/x.htm";
    ::SendMessageA(dialog, WM_COMMAND, IDC_LOGIN_TOP_UP, 0);
    // Four clicks, two addresses: the file path and the file: link are dropped without reaching
    // OpenInBrowser. The second address is built from the accountHost given in SetUp.
    EXPECT_EQ((std::vector<std::string>{"https://pay.example/topup", "http://account.example/forgetpassword.jsp"}),
              dialog.opened);
}

TEST_F(LoginDialog, RegistrationFillsInTheNewAccountAndLogsIn)
{
    Open();
    host.defaultGameType = 1;
    Click(IDC_LOGIN_REGISTER);
    EXPECT_TRUE(host.calls.empty()) << "DefaultGameType 1: nothing";

    host.defaultGameType = 0;
    host.registeredName = "newbie";
    host.registeredPassword = "pw-new";
    host.expectedPassword = "pw-new";
    // The new account goes through the ordinary login, so the same two host calls follow the
    // registration. The hand-over says "auto" although the test never ticked the box.
    Click(IDC_LOGIN_REGISTER);
    EXPECT_EQ((std::vector<std::string>{"RunRegistrationDialog", "HandOverLogin newbie password auto", "BeginHallLogin"}),
              host.calls);
    ASSERT_EQ(1u, messages.texts.size());
    // Position 0 means that the message starts with this text; what follows the name is left open.
    EXPECT_EQ(0u, messages.texts[0].find("恭喜, 注册成功!您的用户名为newbie, "));
}

TEST_F(LoginDialog, TheNewsPageFillsItsFrame)
{
    host.withNews = true;
    host.links["News"] = "http://news.example/";
    // The newest login has a Chinese name, so the saved picture also shows how the name field
    // draws one.
    Save({{"bob", 8, "", 0, 0, 0}, {"张三丰", 9, "", 0, 0, 0}});
    Open();
    EXPECT_EQ(std::vector<std::string>{"Navigate http://news.example/"}, host.newsCalls);
    // Both rectangles are in screen coordinates, so they can be compared directly once the frame
    // has been shrunk by two pixels on each side.
    RECT frame, page;
    ::GetWindowRect(dialog.GetDlgItem(IDC_LOGIN_NEWS), &frame);
    ::GetWindowRect(::FindWindowExA(dialog, nullptr, "STATIC", "新闻"), &page);
    ::InflateRect(&frame, -2, -2);
    EXPECT_TRUE(::EqualRect(&frame, &page)) << "two pixels inside the frame";
    ::CheckDlgButton(dialog, IDC_LOGIN_AUTO, BST_CHECKED);
    dialog.ShowWindow(SW_SHOW);
    ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The redraw above paints at once; pumping then handles what that painting has queued before
    // the picture is taken.
    PumpMessages(100);
    // No password is typed: none may appear in a picture.
    EXPECT_EQ("", Item(IDC_LOGIN_PASSWORD));
    EXPECT_TRUE(WindowPicture(dialog).Save("dialog-login.bmp"));
}
