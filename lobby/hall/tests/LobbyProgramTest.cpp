// LumoGame.exe as users start it, in the installed-lobby folder, against the
// local test portal (with_lobby_portal.py): one lobby per session, the
// start block handed to the running lobby, direct game starts, a damaged
// installation, the About box, the close choice and the crash reporter.
// Programs the lobby starts are stand-ins that record their command line.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hall/start/LobbyInstance.h"
#include "hall/start/StartBlock.h"

namespace {

const char kTitle[] = "Lumo游戏大厅";
const char kHallKey[] = "SOFTWARE\\Corvantis\\LumoGame\\vidudezo";
const char kInstallKey[] = "SOFTWARE\\Vendrel\\";

std::string Folder(const std::string& path)
{
    return path.substr(0, path.rfind('\\') + 1);
}

std::string TestFolder()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return Folder(path);
}

std::string LobbyFolder()
{
    return LUMO_LOBBY_FOLDER "\\";
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The file's text once it exists; empty when it does not within the time.
std::string WaitForFile(const std::string& path, DWORD milliseconds = 15000)
{
    for (DWORD waited = 0; waited < milliseconds; waited += 50) {
        if (Exists(path))
            return ReadFile(path);
        ::Sleep(50);
    }
    return {};
}

std::string WebHost()
{
    const char* port = std::getenv("LUMO_WEB_PORT");
    return std::string("127.0.0.1:") + (port ? port : "0");
}

void SetRegText(HKEY root, const std::string& key, const char* name, const std::string& value)
{
    HKEY handle = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                                               nullptr, &handle, nullptr));
    ::RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
    ::RegCloseKey(handle);
}

std::string ReadRegText(HKEY root, const std::string& key)
{
    char text[1024] = {};
    DWORD size = sizeof text - 1;
    ::RegGetValueA(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, text, &size);
    return text;
}

void SetHallNumber(const char* name, DWORD value)
{
    HKEY handle = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kHallKey, 0, nullptr, 0,
                                               KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &handle, nullptr));
    ::RegSetValueExA(handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    ::RegCloseKey(handle);
}

struct WindowSearch
{
    DWORD process;
    std::string title;
    std::string childText;
    HWND found;
};

std::string TextOf(HWND window)
{
    char text[1024] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

// A visible top-level window of the process with the title (and a child
// with the text, when given); any process for 0.
HWND FindWindowOf(DWORD process, const std::string& title, const std::string& childText = {})
{
    WindowSearch search{process, title, childText, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM state) -> BOOL {
            auto* s = reinterpret_cast<WindowSearch*>(state);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if ((s->process && owner != s->process) || !::IsWindowVisible(window) || TextOf(window) != s->title)
                return TRUE;
            if (!s->childText.empty()) {
                std::string wanted = s->childText;
                ::EnumChildWindows(
                    window,
                    [](HWND child, LPARAM text) -> BOOL {
                        auto* w = reinterpret_cast<std::string*>(text);
                        if (TextOf(child) != *w)
                            return TRUE;
                        w->clear();
                        return FALSE;
                    },
                    reinterpret_cast<LPARAM>(&wanted));
                if (!wanted.empty())
                    return TRUE;
            }
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForWindow(DWORD process, const std::string& title, const std::string& childText = {},
                   DWORD milliseconds = 20000)
{
    for (DWORD waited = 0; waited < milliseconds; waited += 50) {
        if (HWND window = FindWindowOf(process, title, childText))
            return window;
        ::Sleep(50);
    }
    return nullptr;
}

// A child control with the text, or null.
HWND ChildWithText(HWND parent, const std::string& text)
{
    std::pair<std::string, HWND> search{text, nullptr};
    ::EnumChildWindows(
        parent,
        [](HWND child, LPARAM state) -> BOOL {
            auto* s = reinterpret_cast<std::pair<std::string, HWND>*>(state);
            if (TextOf(child) != s->first)
                return TRUE;
            s->second = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.second;
}

void Press(HWND dialog, HWND button)
{
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(button), BN_CLICKED),
                   reinterpret_cast<LPARAM>(button));
}

class Lobby
{
public:
    // Starts LumoGame.exe of the installed folder with the text behind its
    // program path; the environment's Path is prefixed with extraPath.
    explicit Lobby(const std::string& arguments, const std::string& extraPath = {})
    {
        const std::string program = LobbyFolder() + "LumoGame.exe";
        std::string commandLine = "\"" + program + "\"" + arguments;
        std::vector<char> environment;
        if (!extraPath.empty()) {
            char path[32768] = {};
            ::GetEnvironmentVariableA("Path", path, sizeof path);
            const std::string kept = path;
            ::SetEnvironmentVariableA("Path", (extraPath + ";" + kept).c_str());
            Start(program, commandLine);
            ::SetEnvironmentVariableA("Path", kept.c_str());
        } else {
            Start(program, commandLine);
        }
    }
    ~Lobby()
    {
        if (m_process.hProcess) {
            if (::WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
                ::TerminateProcess(m_process.hProcess, 1);
            ::WaitForSingleObject(m_process.hProcess, 5000);
            ::CloseHandle(m_process.hProcess);
            ::CloseHandle(m_process.hThread);
        }
    }
    Lobby(const Lobby&) = delete;
    Lobby& operator=(const Lobby&) = delete;

    DWORD Id() const { return m_process.dwProcessId; }
    // True when the process ended within the time.
    bool Ends(DWORD milliseconds = 15000) const
    {
        return m_process.hProcess && ::WaitForSingleObject(m_process.hProcess, milliseconds) == WAIT_OBJECT_0;
    }
    HWND MainWindow(DWORD milliseconds = 20000) const
    {
        for (DWORD waited = 0; waited < milliseconds; waited += 50) {
            HWND window = FindLobbyMainWindow(::GlobalFindAtomA(kLobbyAtomName));
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (window && owner == Id() && ::IsWindowVisible(window)) {
                ::Sleep(300);  // its loop takes the first messages
                return window;
            }
            ::Sleep(50);
        }
        return nullptr;
    }

private:
    void Start(const std::string& program, std::string& commandLine)
    {
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        const std::string folder = LobbyFolder();
        ::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                         &startup, &m_process);
    }

    PROCESS_INFORMATION m_process = {};
};

class LobbyProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetHallNumber("VERSION", 113);
        // Every page the lobby opens goes to the browser stand-in.
        const std::string browser = "\"" + TestFolder() + "BrowserStandIn.exe\" %1";
        for (int i = 0; i < 2; ++i) {
            m_browsers[i] = ReadRegText(HKEY_CLASSES_ROOT, BrowserKey(i));
            SetRegText(HKEY_CLASSES_ROOT, BrowserKey(i), "", browser);
        }
        for (const char* record : {"BrowserStandIn.record", "StandInGame.record", "UpdateStandIn.record"})
            ::DeleteFileA((TestFolder() + record).c_str());
    }
    void TearDown() override
    {
        // The records hold the test's password: none is left behind.
        for (const char* record : {"BrowserStandIn.record", "StandInGame.record", "UpdateStandIn.record"})
            ::DeleteFileA((TestFolder() + record).c_str());
        SetHallNumber("VERSION", 113);
        for (int i = 0; i < 2; ++i)
            SetRegText(HKEY_CLASSES_ROOT, BrowserKey(i), "", m_browsers[i]);
        for (const char* key : {"hallgame", "plaingame", "Update"})
            ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kInstallKey) + key).c_str());
    }

    static std::string BrowserKey(int scheme)
    {
        return std::string(scheme ? "https" : "http") + "\\shell\\open\\command";
    }

    std::string m_browsers[2];  // the prefix's own handlers, put back afterwards

    // A game installed in the test folder, its program the game stand-in.
    void InstallGame(const char* key, const char* parameters)
    {
        std::string folder = TestFolder();
        folder.pop_back();
        SetRegText(HKEY_LOCAL_MACHINE, kInstallKey + std::string(key), "InstallDir", folder);
        SetRegText(HKEY_LOCAL_MACHINE, kInstallKey + std::string(key), "Exe", "StandInGame.exe");
        if (parameters)
            SetRegText(HKEY_LOCAL_MACHINE, kInstallKey + std::string(key), "Parameters", parameters);
        SetRegText(HKEY_LOCAL_MACHINE, std::string(kInstallKey) + "Update", "InstallDir", folder);
        SetRegText(HKEY_LOCAL_MACHINE, std::string(kInstallKey) + "Update", "Exe", "UpdateStandIn.exe");
    }
};

TEST_F(LobbyProgramTest, SecondStartHandsItsBlockToTheRunningLobby)
{
    Lobby first("");
    HWND main = first.MainWindow();
    ASSERT_TRUE(main);

    Lobby second(" 1;0;lumo_user;secret;0;ddz;");
    ASSERT_TRUE(second.Ends());
    EXPECT_FALSE(FindWindowOf(second.Id(), kTitle));
    // The running lobby took the block and starts the hall login.
    EXPECT_TRUE(WaitForWindow(first.Id(), "正在验证登录信息,请稍候...", {}, 5000));
}

TEST_F(LobbyProgramTest, AUserNameOnTheCommandLineLogsInAtOnce)
{
    Lobby lobby(" 0;0;lumo_user;secret;");
    ASSERT_TRUE(lobby.MainWindow());
    EXPECT_TRUE(WaitForWindow(lobby.Id(), "正在验证登录信息,请稍候...", {}, 5000));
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
    EXPECT_FALSE(FindWindowOf(lobby.Id(), "正在验证登录信息,请稍候..."));
    // A whole block of a known mode is taken, its texts cut inside their fields.
    EXPECT_EQ(1, send(block.data(), 640));
    EXPECT_TRUE(WaitForWindow(lobby.Id(), "正在验证登录信息,请稍候...", {}, 5000));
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

TEST_F(LobbyProgramTest, ModeTwoWithAPathForAKeyStartsNothing)
{
    InstallGame("hallgame", "-x 1");
    Lobby lobby(" 2;0;u;p;0;..\\hallgame;");
    ASSERT_TRUE(lobby.Ends());
    ::Sleep(1500);
    EXPECT_FALSE(Exists(TestFolder() + "StandInGame.record"));
    EXPECT_FALSE(Exists(TestFolder() + "BrowserStandIn.record"));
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
    EXPECT_EQ("Lumo游戏大厅 1.13 版", TextOf(::GetDlgItem(about, 1111)));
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
        EXPECT_FALSE(Exists(TestFolder() + "bugcatch.record"));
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
