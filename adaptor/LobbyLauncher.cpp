#include "LobbyLauncher.h"

#include "StartBlockText.h"

namespace {

constexpr char kLobbyKey[] = "SOFTWARE\\Corvantis\\LumoGame\\vidudezo\\";
constexpr DWORD kPathBufferSize = 512;
constexpr DWORD kStartPauseMs = 100;

} // namespace

std::string ReadLobbyPath()
{
    HKEY key = nullptr;
    // The 64-bit view, where the lobby's installer writes, also when a 32-bit
    // host loaded this library.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kLobbyKey, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return {};
    char path[kPathBufferSize + 1] = {};
    DWORD size = kPathBufferSize;
    DWORD type = 0;
    const LONG status = RegQueryValueExA(key, "EXEPATH", nullptr, &type, reinterpret_cast<BYTE*>(path), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        MessageBoxA(nullptr, "您的本地数据已经破坏,请重新安装Lumo游戏!", "提示", MB_OK);
        return {};
    }
    return path;
}

DWORD LaunchLobby(const std::string& programPath, std::string commandLine)
{
    if (programPath.empty())
        return 0;
    const std::string folder = LobbyWorkingFolder(programPath);
    Sleep(kStartPauseMs);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const BOOL started = CreateProcessA(programPath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        folder.c_str(), &startup, &process);
    WipeText(commandLine);
    if (!started)
        return 0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return process.dwProcessId;
}
