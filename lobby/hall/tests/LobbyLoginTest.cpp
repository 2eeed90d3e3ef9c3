// LumoGame.exe logging in against the test portal: through the login
// dialog, from the command line, refused, redirected, told of a newer hall
// version, walking a ring of closed login servers, and without its
// SceneConfig.xml.
#include "LobbyProgram.h"

#include <winsock2.h>
#include <objbase.h>

#include "WindowPicture.h"
#include "store/LoginLog.h"

namespace {

const char kLoginTitle[] = "用户登录";
constexpr int kUserField = 1029, kPasswordField = 1019, kNickNameField = 1057;

// Types the account into the visible login dialog and presses OK.
void TypeLogin(HWND dialog, const char* user, const char* password)
{
    ::SendMessageA(::GetDlgItem(dialog, kUserField), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(user));
    ::SendMessageA(::GetDlgItem(dialog, kPasswordField), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(password));
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// The user names logInfo.xml holds once it holds the name, or when the
// time is up.
std::vector<std::string> SavedUsers(const std::string& wanted, DWORD milliseconds = 10000)
{
    // The saved-login store reads through the system's XML DOM.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::vector<std::string> names;
    for (DWORD waited = 0; waited < milliseconds; waited += 100) {
        CLoginLog log;
        std::vector<stLoginRecord> records;
        names.clear();
        if (log.Open(LobbyFolder() + "logInfo.xml") && log.GetUserList(records)) {
            for (const stLoginRecord& record : records)
                names.push_back(record.strUserName);
        }
        if (std::find(names.begin(), names.end(), wanted) != names.end())
            break;
        ::Sleep(100);
    }
    ::CoUninitialize();
    return names;
}

int LineCount(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Answers the message box of the lobby that shows the text; false when
// none came within the time.
bool Answer(const Lobby& lobby, const std::string& caption, const std::string& text, int button = IDOK,
            DWORD milliseconds = 20000)
{
    HWND box = WaitForWindow(lobby.Id(), caption, text, milliseconds);
    if (!box)
        return false;
    ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    for (int waited = 0; waited < 5000 && ::IsWindowVisible(box); waited += 50)
        ::Sleep(50);
    return true;
}

// A port of 127.0.0.1 that nothing listens on.
int ClosedPort()
{
    WSADATA winsock;
    ::WSAStartup(MAKEWORD(2, 2), &winsock);
    SOCKET probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    ::closesocket(probe);
    ::WSACleanup();
    return ntohs(address.sin_port);
}

class LobbyLoginTest : public LobbyProgramTest
{
protected:
    void SetUp() override
    {
        LobbyProgramTest::SetUp();
        m_config = ReadFile(ServedConfig());
    }
    void TearDown() override
    {
        WriteServedConfig(m_config);
        LobbyProgramTest::TearDown();
    }

    static std::string ServedConfig() { return PortalPath("LUMO_WEB_ROOT", "lumogameconfig/config.xml"); }
    static void WriteServedConfig(const std::string& text)
    {
        std::ofstream(ServedConfig(), std::ios::binary) << text;
    }
    // The portal's config.xml with these login servers, the first one preferred.
    static void ServeLoginServers(const std::vector<int>& ports)
    {
        std::string servers;
        for (size_t i = 0; i < ports.size(); ++i)
            servers += "<srv isp=\"" + std::string(i ? "7" : "0") + "\" ip=\"127.0.0.1\" port=\"" +
                       std::to_string(ports[i]) + "\"/>";
        WriteServedConfig("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<config><loginsrvlist>" + servers +
                          "</loginsrvlist></config>\r\n");
    }
    static int LivePort() { return std::atoi(std::getenv("LUMO_LOGIN_PORT")); }

    std::string m_config;
};

TEST_F(LobbyLoginTest, TheDialogLogsInKeepsTheLoginAndChangeUserBringsItBack)
{
    Lobby lobby("");
    HWND main = lobby.MainWindow();
    ASSERT_TRUE(main);
    HWND dialog = WaitForWindow(lobby.Id(), kLoginTitle);
    ASSERT_TRUE(dialog);
    TypeLogin(dialog, "Alice", "p+ss");
    // The name goes out in lower case; the login is kept.
    EXPECT_EQ(1, LineCount(LoginRequests("alice")));
    const std::vector<std::string> saved = SavedUsers("alice");
    EXPECT_EQ(std::vector<std::string>{"alice"}, saved);
    EXPECT_FALSE(::IsWindowVisible(dialog));
    // The login's waiting tips close once the portal's rooms fill the tree.
    ASSERT_TRUE(ShowsThePortalsRooms(main));
    ASSERT_TRUE(ShowsItselfClear(main));
    WindowPicture(main).Save("lobby-logged-in.bmp");

    ::PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Answer(lobby, kTitle, "换名登录", IDNO));
    EXPECT_TRUE(WaitForWindow(lobby.Id(), kLoginTitle, {}, 5000));
    EXPECT_FALSE(lobby.Ends(300));
}

TEST_F(LobbyLoginTest, CancelInTheLoginDialogEndsTheLobby)
{
    Lobby lobby("");
    ASSERT_TRUE(lobby.MainWindow());
    HWND dialog = WaitForWindow(lobby.Id(), kLoginTitle);
    ASSERT_TRUE(dialog);
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(lobby.Ends());
    EXPECT_EQ(0u, lobby.ExitCode());
}

TEST_F(LobbyLoginTest, ARefusalShowsTheServersTextAndTheDialogAgain)
{
    Lobby lobby("");
    ASSERT_TRUE(lobby.MainWindow());
    HWND dialog = WaitForWindow(lobby.Id(), kLoginTitle);
    ASSERT_TRUE(dialog);
    TypeLogin(dialog, "refuse_bob", "wrong");
    ASSERT_TRUE(Answer(lobby, kTitle, "密码错误"));
    EXPECT_TRUE(WaitForWindow(lobby.Id(), kLoginTitle, {}, 5000));
    EXPECT_TRUE(SavedUsers("", 0).empty());
}

TEST_F(LobbyLoginTest, ARedirectIsFollowedToTheSecondServer)
{
    Lobby lobby(" 0;0;redirect_carl;pw;");
    ASSERT_TRUE(lobby.MainWindow());
    // One request to the first server, one to the one it names.
    for (int waited = 0; waited < 10000 && LineCount(LoginRequests("redirect_carl")) < 2; waited += 100)
        ::Sleep(100);
    EXPECT_EQ(2, LineCount(LoginRequests("redirect_carl")));
    EXPECT_EQ(std::vector<std::string>{"redirect_carl"}, SavedUsers("redirect_carl"));
}

TEST_F(LobbyLoginTest, AFirstLoginAsksForTheUsersFigureAndLogsInWithIt)
{
    Lobby lobby(" 0;0;first_hal;pw;");
    ASSERT_TRUE(lobby.MainWindow());
    HWND dialog = WaitForWindow(lobby.Id(), "设置用户信息");
    ASSERT_TRUE(dialog);
    RECT placed;
    ::GetWindowRect(dialog, &placed);
    EXPECT_EQ(0, placed.left);
    EXPECT_EQ(0, placed.top);
    ::SendMessageA(::GetDlgItem(dialog, kNickNameField), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("新人"));
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // The second request carries the first-login fields and is accepted.
    for (int waited = 0; waited < 10000 && LineCount(LoginRequests("first_hal")) < 2; waited += 100)
        ::Sleep(100);
    EXPECT_EQ(2, LineCount(LoginRequests("first_hal")));
    EXPECT_EQ(std::vector<std::string>{"first_hal"}, SavedUsers("first_hal"));
}

TEST_F(LobbyLoginTest, ANewerHallVersionAsksAndEndsTheLobbyEitherWay)
{
    // The installed lobby is older than the server's hall version 6, and
    // the web base lists version 200.
    SetHallNumber("VERSION", 5);
    const std::string list = HallUpgradeListFolder();
    std::ofstream(list + "upgrade.xml", std::ios::binary)
        << "<?xml version=\"1.0\"?>\r\n<versions SrcPath=\"p/\"><version ID=\"200\"/></versions>\r\n";
    const std::string agent = LobbyFolder() + "LumoUpgrade.exe", kept = agent + ".kept";
    const std::string record = LobbyFolder() + "LumoUpgrade.record";
    ::DeleteFileA(record.c_str());
    ASSERT_TRUE(::MoveFileExA(agent.c_str(), kept.c_str(), MOVEFILE_REPLACE_EXISTING));
    ASSERT_TRUE(::CopyFileA((TestFolder() + "HallAgentStandIn.exe").c_str(), agent.c_str(), FALSE));

    std::string started;
    for (int button : {IDNO, IDYES}) {
        Lobby lobby(" 0;0;newer_dan;pw;");
        EXPECT_TRUE(Answer(lobby, kTitle, "游戏大厅已有新的版本,是否升级当前版本?", button)) << button;
        ASSERT_TRUE(lobby.Ends());
        EXPECT_EQ(0u, lobby.ExitCode());
        if (button == IDNO) {
            ::Sleep(500);
            EXPECT_FALSE(PathExists(record));
        } else {
            // The agent the lobby started outlives it, but not the row's
            // lobby: its record is read before the lobby's processes end.
            started = WaitForFile(record);
        }
    }
    EXPECT_NE(std::string::npos, started.find("vidudezo;0;" + std::string(std::getenv("LUMO_WEB_BASE")) +
                                              "hallconfig/vidudezo/upgrade.xml\n"))
        << started;

    ::DeleteFileA(record.c_str());
    ::DeleteFileA((list + "upgrade.xml").c_str());
    ::MoveFileExA(kept.c_str(), agent.c_str(), MOVEFILE_REPLACE_EXISTING);
}

TEST_F(LobbyLoginTest, ThreeClosedLoginServersThenALiveOne)
{
    ServeLoginServers({ClosedPort(), ClosedPort(), ClosedPort(), LivePort()});
    Lobby lobby(" 0;0;ring_eve;pw;");
    ASSERT_TRUE(lobby.MainWindow());
    for (int server = 0; server < 3; ++server)
        ASSERT_TRUE(Answer(lobby, kTitle, "连接登录服务器失败")) << server;
    EXPECT_EQ(1, LineCount(LoginRequests("ring_eve")));
}

TEST_F(LobbyLoginTest, ThreeClosedLoginServersAndNothingMore)
{
    ServeLoginServers({ClosedPort(), ClosedPort(), ClosedPort()});
    Lobby lobby(" 0;0;ring_fay;pw;");
    ASSERT_TRUE(lobby.MainWindow());
    for (int server = 0; server < 3; ++server)
        ASSERT_TRUE(Answer(lobby, kTitle, "连接登录服务器失败")) << server;
    EXPECT_FALSE(WaitForWindow(lobby.Id(), kTitle, "连接登录服务器失败", 2000));
    EXPECT_FALSE(lobby.Ends(100));
}

TEST_F(LobbyLoginTest, WithoutSceneConfigTheLobbyEndsWithoutTheCloseQuestion)
{
    const std::string scene = LobbyFolder() + "SceneConfig.xml", kept = scene + ".kept";
    ASSERT_TRUE(::MoveFileExA(scene.c_str(), kept.c_str(), MOVEFILE_REPLACE_EXISTING));
    {
        Lobby lobby("");
        EXPECT_TRUE(Answer(lobby, kTitle, "获取配置信息失败"));
        EXPECT_TRUE(lobby.Ends());
        EXPECT_FALSE(FindWindowOf(lobby.Id(), kTitle, "请问您想要："));
    }
    ::MoveFileExA(kept.c_str(), scene.c_str(), MOVEFILE_REPLACE_EXISTING);
}

} // namespace
