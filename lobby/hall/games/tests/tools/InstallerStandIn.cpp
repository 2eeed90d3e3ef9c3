// Stands in for a game installer: records the game it "installs" in the
// registry and ends. The test that downloads it sets, in the environment
// the installer inherits:
//   LUMO_INSTALLER_GAME   the game key whose record gets EXEPATH
//   LUMO_INSTALLER_SLEEP  milliseconds to stay running first (optional)
#include <windows.h>

#include <cstdlib>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char game[64] = {};
    char sleep[16] = {};
    if (::GetEnvironmentVariableA("LUMO_INSTALLER_SLEEP", sleep, sizeof(sleep)))
        ::Sleep(static_cast<DWORD>(std::atoi(sleep)));
    if (!::GetEnvironmentVariableA("LUMO_INSTALLER_GAME", game, sizeof(game)))
        return 1;
    const std::string key = std::string("SOFTWARE\\Corvantis\\LumoGame\\") + game;
    const std::string exe = std::string("C:\\Games\\") + game + "\\" + game + ".exe";
    HKEY record = nullptr;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &record, nullptr))
        return 2;
    ::RegSetValueExA(record, "EXEPATH", 0, REG_SZ, reinterpret_cast<const BYTE*>(exe.c_str()),
                     static_cast<DWORD>(exe.size() + 1));
    ::RegCloseKey(record);
    return 0;
}
