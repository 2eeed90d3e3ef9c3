// LumoGame.exe as users start it, in the installed-lobby folder, against the
// local test portal (with_lobby_portal.py): one lobby per session, the
// start block handed to the running lobby, direct game starts, a damaged
// installation, the About box, the close choice and the crash reporter.
// Programs the lobby starts are stand-ins that record their command line.
#include "LobbyProgram.h"

#include "ProgramRuns.h"

namespace {

TEST_F(LobbyProgramTest, SecondStartHandsItsBlockToTheRunningLobby)
{
    Lobby first("");
    HWND main = first.MainWindow();
    ASSERT_TRUE(main);

    Lobby second(" 1;0;lumo_user;secret;0;ddz;");
    ASSERT_TRUE(second.Ends());
    EXPECT_FALSE(FindWindowOf(second.Id(), kTitle));
    // The running lobby took the block and logs in (with its own login
    // values, none here).
    EXPECT_FALSE(LoginRequests("other").empty());
}

TEST_F(LobbyProgramTest, AUserNameOnTheCommandLineLogsInAtOnce)
{
    Lobby lobby(" 0;0;lumo_cmdline;secret;");
    ASSERT_TRUE(lobby.MainWindow());
    EXPECT_FALSE(LoginRequests("lumo_cmdline").empty());
    EXPECT_FALSE(FindWindowOf(lobby.Id(), "用户登录"));
}

TEST_F(LobbyProgramTest, HostileBlocksAreCutOrDropped)
{
    Lobby lobby("");
    HWND main = lobby.MainWindow();
    ASSERT_TRUE(main);

    auto send = [main](const void* bytes, DWORD size) {
        COPYDATASTRUCT data = {7, size, const_cast<void*>(bytes)};
        return ::SendMessageA(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    };
    std::vector<char> block(640, 'A');  // no terminating zero anywhere
    const int32_t unknownMode = 7, openGame = 1;
    std::memcpy(block.data(), &unknownMode, 4);
    EXPECT_EQ(0, send(block.data(), 640));
    EXPECT_EQ(0, send(block.data(), 639));
    std::memcpy(block.data(), &openGame, 4);
    EXPECT_EQ(0, send(block.data(), 639));
    EXPECT_EQ(0, send(block.data(), 641));
    ::Sleep(300);
    EXPECT_TRUE(LoginRequests("other", 0).empty());
    // A whole block of a known mode is taken, its texts cut inside their
    // fields: the login of its (long) name starts.
    EXPECT_EQ(1, send(block.data(), 640));
    EXPECT_FALSE(LoginRequests("other").empty());
    EXPECT_FALSE(lobby.Ends(500));
}

TEST_F(LobbyProgramTest, ModeTwoStartsTheInstalledGameWithoutALobby)
{
    InstallGame("hallgame", "  -x 1 ");
    Lobby lobby(" 2;0;lumo_user;secret;0;hallgame;");
    ASSERT_TRUE(lobby.Ends());
    const std::string record = WaitForFile(TestFolder() + "StandInGame.record");
    std::string folder = TestFolder();
    folder.pop_back();
    EXPECT_EQ("\"" + folder + "\\StandInGame.exe\" -x 1\n" + folder + "\n", record);
    EXPECT_FALSE(FindWindowOf(lobby.Id(), kTitle));
}

TEST_F(LobbyProgramTest, ModeTwoHandedToARunningLobbyStartsTheGame)
{
    InstallGame("hallgame", "-x 2");
    Lobby first("");
    ASSERT_TRUE(first.MainWindow());
    Lobby second(" 2;0;other;pw;0;hallgame;");
    ASSERT_TRUE(second.Ends());
    const std::string record = WaitForFile(TestFolder() + "StandInGame.record");
    EXPECT_EQ(0u, record.find("\"" + TestFolder() + "StandInGame.exe\" -x 2\n")) << record;
    // The lobby's own login is not touched: no login starts.
    EXPECT_FALSE(FindWindowOf(first.Id(), "正在验证登录信息,请稍候..."));
}

TEST_F(LobbyProgramTest, ModeTwoWithoutParametersStartsTheUpdateService)
{
    InstallGame("plaingame", nullptr);
    Lobby lobby(" 2;0;lumo_user;secret;0;plaingame;");
    ASSERT_TRUE(lobby.Ends());
    const std::string record = WaitForFile(TestFolder() + "UpdateStandIn.record");
    EXPECT_EQ(0u, record.find("\"" + TestFolder() + "UpdateStandIn.exe\" -4 -plaingame -lumo_user -secret\n")) << record;
}

TEST_F(LobbyProgramTest, ModeTwoOffersTheDownloadOfAMissingGame)
{
    Lobby lobby(" 2;0;u;p;0;nogame;");
    ASSERT_TRUE(lobby.Ends());
    const std::string record = WaitForFile(TestFolder() + "BrowserStandIn.record");
    EXPECT_NE(std::string::npos,
              record.find("http://" + WebHost() + "/qudownload/nogame/lumo_nogame.exe")) << record;
}

// The portal's config.xml names another upgrade server for the time of a
// test; the portal's own comes back however the test ends.
class UpgradeServerInConfig
{
public:
    explicit UpgradeServerInConfig(const std::string& ip)
        : m_path(PortalPath("LUMO_WEB_ROOT", "lumogameconfig/config.xml")), m_kept(ReadFile(m_path))
    {
        std::string config = m_kept;
        const std::size_t at = config.find("<upgradesrv ip=\"");
        const std::size_t value = at + std::strlen("<upgradesrv ip=\"");
        if (at != std::string::npos)
            config.replace(value, config.find('"', value) - value, ip);
        std::ofstream(m_path, std::ios::binary) << config;
    }
    ~UpgradeServerInConfig() { std::ofstream(m_path, std::ios::binary) << m_kept; }
    UpgradeServerInConfig(const UpgradeServerInConfig&) = delete;
    UpgradeServerInConfig& operator=(const UpgradeServerInConfig&) = delete;

private:
    std::string m_path;
    std::string m_kept;
};

std::string Port()
{
    return WebHost().substr(WebHost().rfind(':') + 1);
}

struct UpgradeServerCase
{
    const char* name;
    std::string (*ip)();
};

void PrintTo(const UpgradeServerCase& c, std::ostream* out)
{
    *out << c.name;
}

class WebStartDownloadAddress : public LobbyProgramTest, public ::testing::WithParamInterface<UpgradeServerCase>
{
};

// A start for a game that is not installed opens its download in the
// browser, from the address config.xml names for the upgrade server, only
// when the suite's address reader takes the address; the browser would go
// elsewhere than the reader judged (or, for the last, to evil.example).
TEST_P(WebStartDownloadAddress, RefusedByTheAddressReaderOpensNothing)
{
    UpgradeServerInConfig server(GetParam().ip());
    Lobby lobby(" 2;0;u;p;0;nogame;");
    ASSERT_TRUE(lobby.Ends());
    // The browser is started inside the lobby's run: once the lobby has
    // ended, one that was started either still runs or has left its record.
    for (int waited = 0; ProgramRuns("BrowserStandIn.exe") && waited < 15000; waited += 50)
        ::Sleep(50);
    EXPECT_FALSE(PathExists(TestFolder() + "BrowserStandIn.record"))
        << ReadFile(TestFolder() + "BrowserStandIn.record");
}

const UpgradeServerCase kRefusedUpgradeServers[] = {
    {"ShortNumericHost", [] { return "127.1:" + Port() + "/"; }},
    {"OneNumber", [] { return "2130706433:" + Port() + "/"; }},
    {"HexNumber", [] { return "0x7f000001:" + Port() + "/"; }},
    {"BracketedIpv4", [] { return "[127.0.0.1]:" + Port() + "/"; }},
    {"ZoneId", [] { return "[fe80::1%25lo]:" + Port() + "/"; }},
    {"UserBeforeHost", [] { return "evil.example@127.0.0.1:" + Port() + "/"; }},
    {"UserBeforeOtherHost", [] { return "127.0.0.1:" + Port() + "@evil.example/"; }},
};

INSTANTIATE_TEST_SUITE_P(Table, WebStartDownloadAddress, ::testing::ValuesIn(kRefusedUpgradeServers),
                         [](const ::testing::TestParamInfo<UpgradeServerCase>& info) { return info.param.name; });

TEST_F(LobbyProgramTest, ModeTwoWithAPathForAKeyStartsNothing)
{
    InstallGame("hallgame", "-x 1");
    Lobby lobby(" 2;0;u;p;0;..\\hallgame;");
    ASSERT_TRUE(lobby.Ends());
    ::Sleep(1500);
    EXPECT_FALSE(PathExists(TestFolder() + "StandInGame.record"));
    EXPECT_FALSE(PathExists(TestFolder() + "BrowserStandIn.record"));
}

TEST_F(LobbyProgramTest, DamagedInstallationSaysSoAndOpensTheMainPage)
{
    SetHallNumber("VERSION", 0);
    Lobby lobby("");
    HWND box = WaitForWindow(lobby.Id(), kTitle, "Lumo游戏大厅已被破坏,请重新下载并安装Lumo游戏大厅");
    ASSERT_TRUE(box);
    // The page opens once the message is read.
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    const std::string record = WaitForFile(TestFolder() + "BrowserStandIn.record");
    EXPECT_NE(std::string::npos, record.find("http://" + WebHost() + "/")) << record;
    EXPECT_TRUE(lobby.Ends());
}

TEST_F(LobbyProgramTest, AboutBoxShowsTheInstalledVersion)
{
    Lobby lobby("");
    HWND main = lobby.MainWindow();
    ASSERT_TRUE(main);
    ::PostMessageA(main, WM_SYSCOMMAND, 0x0010, 0);
    HWND about = WaitForWindow(lobby.Id(), "关于Lumo游戏大厅");
    ASSERT_TRUE(about);
    EXPECT_EQ("Lumo游戏大厅 1.13 版", WindowCaption(::GetDlgItem(about, 1111)));
    ::PostMessageA(about, WM_COMMAND, IDOK, 0);
}

TEST_F(LobbyProgramTest, CloseAsksAndOnlyCloseHallEnds)
{
    Lobby lobby("");
    HWND main = lobby.MainWindow();
    ASSERT_TRUE(main);
    ::PostMessageA(main, WM_CLOSE, 0, 0);
    HWND box = WaitForWindow(lobby.Id(), kTitle, "关闭大厅");
    ASSERT_TRUE(box);
    EXPECT_TRUE(ChildWithText(box, "换名登录"));
    Press(box, ChildWithText(box, "取 消"));
    EXPECT_FALSE(lobby.Ends(1000));

    ::PostMessageA(main, WM_COMMAND, MAKEWPARAM(1010, BN_CLICKED), 0);
    box = WaitForWindow(lobby.Id(), kTitle, "关闭大厅");
    ASSERT_TRUE(box);
    Press(box, ChildWithText(box, "关闭大厅"));
    EXPECT_TRUE(lobby.Ends());
}

TEST_F(LobbyProgramTest, CrashReporterOnlyFromTheProgramFolder)
{
    const std::string reporter = LobbyFolder() + "bugcatch.dll";
    const std::string record = LobbyFolder() + "bugcatch.record";
    ::DeleteFileA(record.c_str());
    ::DeleteFileA((TestFolder() + "bugcatch.record").c_str());
    {
        // One only on the search path is never loaded.
        std::string folder = TestFolder();
        folder.pop_back();
        Lobby lobby("", folder);
        ASSERT_TRUE(lobby.MainWindow());
        EXPECT_FALSE(PathExists(TestFolder() + "bugcatch.record"));
    }
    ASSERT_TRUE(::CopyFileA((TestFolder() + "bugcatch.dll").c_str(), reporter.c_str(), FALSE));
    {
        Lobby lobby("");
        ASSERT_TRUE(lobby.MainWindow());
        EXPECT_EQ("\nLumoGame.exe\n1.13\n127.0.0.1\n80\ncgi_in\n", WaitForFile(record));
    }
    ::DeleteFileA(reporter.c_str());
    ::DeleteFileA(record.c_str());
}

} // namespace
