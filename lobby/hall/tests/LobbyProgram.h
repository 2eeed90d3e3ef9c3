// What the tests of LumoGame.exe share: the installed-lobby folder, files
// and registry values of the Wine prefix, windows of the lobby's process
// found by title and text, and the lobby started as users start it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "hall/start/LobbyInstance.h"
#include "hall/start/StartBlock.h"
#include "net/util/FileUtil.h"
#include "ProcessTree.h"
#include "ProcessWindow.h"
#include "tools/WindowStates.h"

inline const char kTitle[] = "Lumo游戏大厅";
inline const char kHallKey[] = "SOFTWARE\\Corvantis\\LumoGame\\vidudezo";
inline const char kInstallKey[] = "SOFTWARE\\Vendrel\\";
// The main window's game tree.
constexpr int kGameTreeControl = 1147;

inline std::string Folder(const std::string& path)
{
    return path.substr(0, path.rfind('\\') + 1);
}

inline std::string TestFolder()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return Folder(path);
}

inline std::string LobbyFolder()
{
    return LUMO_LOBBY_FOLDER "\\";
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The file's text once it exists and reads; empty when it does not within
// the time. A file just renamed into place can refuse a reader for a moment
// while the writer still holds it.
inline std::string WaitForFile(const std::string& path, DWORD milliseconds = 15000)
{
    for (DWORD waited = 0; waited < milliseconds; waited += 50) {
        if (PathExists(path)) {
            std::string text = ReadFile(path);
            if (!text.empty())
                return text;
        }
        ::Sleep(50);
    }
    return {};
}

inline std::string WebHost()
{
    const char* port = std::getenv("LUMO_WEB_PORT");
    return std::string("127.0.0.1:") + (port ? port : "0");
}

// A folder of the test portal (a path of this machine) as Wine names it.
inline std::string PortalPath(const char* variable, const std::string& name = {})
{
    const char* value = std::getenv(variable);
    std::string path = std::string("Z:") + (value ? value : "") + "/" + name;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

// The web base's folder of the lobby's own upgrade list, made when missing.
inline std::string HallUpgradeListFolder()
{
    ::CreateDirectoryA(PortalPath("LUMO_WEB_ROOT", "hallconfig").c_str(), nullptr);
    const std::string list = PortalPath("LUMO_WEB_ROOT", "hallconfig/vidudezo/");
    ::CreateDirectoryA(list.c_str(), nullptr);
    return list;
}

// The login requests the portal's login servers recorded for the account
// once there is one; empty when none came within the time.
inline std::string LoginRequests(const std::string& account, DWORD milliseconds = 15000)
{
    return WaitForFile(PortalPath("LUMO_PEER_STATE", "login-" + account + ".txt"), milliseconds);
}

inline void SetRegText(HKEY root, const std::string& key, const char* name, const std::string& value)
{
    HKEY handle = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                                               nullptr, &handle, nullptr));
    ::RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
    ::RegCloseKey(handle);
}

inline std::string ReadRegText(HKEY root, const std::string& key)
{
    char text[1024] = {};
    DWORD size = sizeof text - 1;
    ::RegGetValueA(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, text, &size);
    return text;
}

inline void SetHallNumber(const char* name, DWORD value)
{
    HKEY handle = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kHallKey, 0, nullptr, 0,
                                               KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &handle, nullptr));
    ::RegSetValueExA(handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    ::RegCloseKey(handle);
}

// A visible top-level window of the process with the title (and a child
// with the text, when given); any process for 0.
inline HWND FindWindowOf(DWORD process, const std::string& title, const std::string& childText = {})
{
    return FindProcessWindow(process, title, childText);
}

inline HWND WaitForWindow(DWORD process, const std::string& title, const std::string& childText = {},
                   DWORD milliseconds = 20000)
{
    for (DWORD waited = 0; waited < milliseconds; waited += 50) {
        if (HWND window = FindWindowOf(process, title, childText))
            return window;
        ::Sleep(50);
    }
    return nullptr;
}

// Waits for the window to show the state (a look of tools/WindowStates.h);
// a state that never comes fails the test, named with what was seen last.
inline ::testing::AssertionResult Shows(HWND window, const std::string& state,
                                        const std::function<StateSeen(HWND)>& look, int milliseconds = 20000)
{
    const std::string missed = WaitForState(state, milliseconds, [&] { return look(window); });
    if (missed.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << missed;
}

// The main window as its pictures show it: clear of the lobby's waiting
// tips, boxes and dialogs, and painted.
inline ::testing::AssertionResult ShowsItselfClear(HWND main)
{
    return Shows(main, "itself clear of its own tips, boxes and dialogs, and painted", ClearAndPainted);
}

// The portal's rooms in the game tree: the login is done and the tree built.
inline ::testing::AssertionResult ShowsThePortalsRooms(HWND main)
{
    return Shows(main, "the portal's rooms in the game tree",
                 [](HWND window) { return TreeHoldsItem(window, kGameTreeControl, "聊天房间"); });
}

inline void Press(HWND dialog, HWND button)
{
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(button), BN_CLICKED),
                   reinterpret_cast<LPARAM>(button));
}

// Hands the running lobby a start block as another start of it does;
// whether the lobby took it.
inline bool HandOverStartBlock(HWND main, const stStartBlock& block)
{
    COPYDATASTRUCT data = {};
    data.cbData = sizeof block;
    data.lpData = const_cast<stStartBlock*>(&block);
    DWORD_PTR taken = 0;
    return ::SendMessageTimeoutA(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 5000, &taken) &&
           taken;
}

class Lobby
{
public:
    // Starts LumoGame.exe of the installed folder with the text behind its
    // program path; the environment's Path is prefixed with extraPath. With
    // the flags of CreateProcess: DETACHED_PROCESS starts it without this
    // test's console, as from the desktop. The lobby and all it starts
    // end with the object.
    explicit Lobby(const std::string& arguments, const std::string& extraPath = {}, DWORD creationFlags = 0)
        : m_creationFlags(creationFlags)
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
    Lobby(const Lobby&) = delete;
    Lobby& operator=(const Lobby&) = delete;

    DWORD Id() const { return m_tree.Id(); }
    DWORD ExitCode() const
    {
        DWORD code = STILL_ACTIVE;
        ::GetExitCodeProcess(m_tree.Process(), &code);
        return code;
    }
    // True when the process ended within the time.
    bool Ends(DWORD milliseconds = 15000) const
    {
        return m_tree.Process() && ::WaitForSingleObject(m_tree.Process(), milliseconds) == WAIT_OBJECT_0;
    }
    // Ends the lobby and everything it started; true when nothing of it is
    // left.
    bool EndAll() { return m_tree.End(); }
    // The ids of the lobby's processes still running, its own included.
    std::vector<DWORD> Processes() const { return m_tree.Processes(); }
    HWND MainWindow(DWORD milliseconds = 20000) const
    {
        for (DWORD waited = 0; waited < milliseconds; waited += 50) {
            HWND window = FindLobbyMainWindow(::GlobalFindAtomA(kLobbyAtomName));
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (window && owner == Id() && ::IsWindowVisible(window)) {
                // A message sent to it comes back once its thread takes messages.
                DWORD_PTR answer = 0;
                return ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, milliseconds - waited, &answer)
                           ? window
                           : nullptr;
            }
            ::Sleep(50);
        }
        return nullptr;
    }

private:
    void Start(const std::string& program, const std::string& commandLine)
    {
        m_tree.Start(program, commandLine, LobbyFolder(), m_creationFlags);
    }

    DWORD m_creationFlags;
    ProcessTree m_tree;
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
        DeleteLoginRecords();
        // No saved login of an earlier test logs in by itself.
        ::DeleteFileA((LobbyFolder() + "logInfo.xml").c_str());
    }
    static void DeleteLoginRecords()
    {
        const std::string folder = PortalPath("LUMO_PEER_STATE");
        WIN32_FIND_DATAA found;
        HANDLE search = ::FindFirstFileA((folder + "login-*.txt").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return;
        do
            ::DeleteFileA((folder + found.cFileName).c_str());
        while (::FindNextFileA(search, &found));
        ::FindClose(search);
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
