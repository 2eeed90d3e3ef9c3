// What the application starts beside itself: installed games, their
// download, the search path they are found on, the crash reporter.
#include <windows.h>
#include <shellapi.h>

#include <vector>

#include "store/ComponentRules.h"
#include "net/wire/CurrentUser.h"
#include "net/util/FileUtil.h"
#include "hall/start/GameLaunchRules.h"
#include "hall/start/InstallRecord.h"
#include "ui/core/LinkLaunch.h"
#include "hall/pages/PortalHostFile.h"
#include "hall/start/ViduDezoApp.h"

namespace {

constexpr char kCrashReporter[] = "bugcatch.dll";
constexpr char kProgramName[] = "LumoGame.exe";
constexpr char kReportedVersion[] = "1.13";
constexpr int kCrashReportPort = 80;
constexpr char kCrashReportPage[] = "cgi_in";

using InstallCrashReporter = int(WINAPI*)(const char*, const char*, const char*, const char*, int, const char*);

// Only web addresses go to the shell: another scheme or a program name
// would have it run something.
void OpenWebAddress(const std::string& address, int show)
{
    if (IsWebLink(address))
        ::ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, show);
}

} // namespace

void OpenInBrowser(const std::string& address)
{
    OpenWebAddress(address, SW_SHOWNORMAL);
}

void CViduDezoApp::ExtendPath()
{
    // The whole value, however long.
    std::vector<char> old(::GetEnvironmentVariableA("Path", nullptr, 0) + 1, '\0');
    const DWORD length = ::GetEnvironmentVariableA("Path", old.data(), static_cast<DWORD>(old.size()));
    const std::string value = ExtendedSearchPath(GetAppFolder(), std::string(old.data(), length < old.size() ? length : 0));
    ::SetEnvironmentVariableA("Path", value.c_str());
}

BOOL CViduDezoApp::LaunchInstalledGame(const std::string& gameKey, BOOL offerDownload)
{
    std::string folder, program, parameters;
    if (ReadInstallRecord(gameKey, folder, program, parameters)) {
        std::string commandLine =
            InstalledGameCommandLine(program, parameters, gameKey, g_CurrentUser.strAccount, g_CurrentUser.strPassword);
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                             &startup, &process)) {
            ::CloseHandle(process.hThread);
            ::CloseHandle(process.hProcess);
        }
        WipeString(commandLine);
        return TRUE;
    }
    if (!offerDownload)
        return FALSE;
    // An address the reader refuses opens nothing, as the tree's own
    // download of the installer starts none.
    const std::string base = GetUpgradeServerBase();
    if (base.empty() || !IsPlainComponentName(gameKey))
        return TRUE;
    if (const std::optional<std::string> address = GameDownloadAddress(base, gameKey))
        OpenWebAddress(*address, SW_SHOW);
    return TRUE;
}

void CViduDezoApp::InstallCrashReport()
{
    // From the program folder by its full path: never a library of that
    // name found elsewhere on the search path.
    m_hCrashReport = ::LoadLibraryA((GetAppFolder() + kCrashReporter).c_str());
    if (!m_hCrashReport)
        return;
    auto install = reinterpret_cast<InstallCrashReporter>(
        reinterpret_cast<void*>(::GetProcAddress(m_hCrashReport, "Install")));
    if (install)
        install("", kProgramName, kReportedVersion, PortalHosts().crashReport.c_str(), kCrashReportPort,
                kCrashReportPage);
}
