/*
 * Both functions keep no state and answer from what the machine holds at the call: one looks up a
 * ProgID and may start a separate process, the other combines a range test of the user id with a
 * file's attributes.
 */
#include "hall/panels/WebStartControl.h"

#include <objbase.h>
#include <shellapi.h>

#include "net/util/LobbyText.h"

namespace {

constexpr int32_t kLastAdministratorId = 1000;

} // namespace

BOOL RegisterWebStartIfMissing(HWND owner, const std::string& programFolder)
{
    CLSID clsid;
    if (SUCCEEDED(::CLSIDFromProgID(kWebStartProgId, &clsid)))
        return FALSE;
    wchar_t system[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return FALSE;
    const std::wstring program = std::wstring(system) + L"\\regsvr32.exe";
    const std::wstring parameters = L"/s \"" + WideFromLobby(programFolder) + L"Lumogameadaptor.dll\"";
    const HINSTANCE started =
        ::ShellExecuteW(owner, L"open", program.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL);
    // ShellExecuteW reports failure as a value of 32 or less, so TRUE says only that the process
    // was started, not that the registration succeeded.
    return reinterpret_cast<INT_PTR>(started) > 32;
}

bool QualifiesForAdministratorBar(const std::string& programFolder, int32_t userId)
{
    if (userId < 1 || userId > kLastAdministratorId)
        return false;
    const DWORD attributes = ::GetFileAttributesW(WideFromLobby(programFolder + "admindll.dll").c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
