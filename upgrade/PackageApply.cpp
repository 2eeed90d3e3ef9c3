// The installation steps of the upgrade manager: the packages into the
// component's folder, version by version, and the start of the component.
#include "UpgradeManager.h"

#include <shellapi.h>
#include <wrl/client.h>

#include "net/util/FileUtil.h"
#include "InstallFailure.h"
#include "InstanceChecker.h"
#include "net/util/LobbyText.h"
#include "PackageInstall.h"
#include "PackageStorage.h"
#include "ProcessInJob.h"
#include "StartTestCopy.h"

using Microsoft::WRL::ComPtr;

namespace {

constexpr int kAgentExitChecks = 241;
constexpr DWORD kAgentExitPause = 500;

} // namespace

BOOL CUpgradeManager::RunAgentProgramOnce(bool& started) const
{
    started = false;
    if (GetFileAttributesW(m_strAgentProgram.c_str()) == INVALID_FILE_ATTRIBUTES)
        return TRUE;  // nothing to start
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_FORCEOFFFEEDBACK;
    // The command line stays empty; the environment marks the copy, which
    // then ends at once even if this agent ends before it looks. It runs
    // in a job that ends it with this agent, which leaves no copy behind
    // when the agent is ended while the system creates it.
    std::wstring environment = StartTestCopyEnvironment();
    CProcessInJob copy;
    if (!copy.Start(m_strAgentProgram, environment, CREATE_NEW_CONSOLE | CREATE_SEPARATE_WOW_VDM |
                                                    CREATE_UNICODE_ENVIRONMENT, startup))
        return NoteInstallFailure("启动升级程序", m_strAgentProgram);
    started = true;
    // Each pause between two looks at the exit code ends early when the
    // program ends, so the normal case waits only for its quick exit.
    DWORD exitCode = STILL_ACTIVE;
    for (int check = 0; check < kAgentExitChecks; ++check) {
        if (!GetExitCodeProcess(copy.Process(), &exitCode) || exitCode != STILL_ACTIVE)
            break;
        WaitForSingleObject(copy.Process(), kAgentExitPause);
    }
    return TRUE;
}

BOOL CUpgradeManager::StagePackage(const std::wstring& destination, int version) const
{
    // The package the download unpacked and has held since, read through
    // its handle: never a file opened again by its name.
    const CHeldFile* package = HeldPackage(version);
    if (!package)
        return NoteInstallFailure("打开升级包", WideFromLobby(GetTempFolder() + std::to_string(version) + ".pak"),
                                  ERROR_FILE_NOT_FOUND);
    ComPtr<IStorage> storage;
    const HRESULT opened = OpenPackageFile(package->Handle(), &storage);
    if (FAILED(opened))
        return NoteInstallFailure("打开升级包", package->Path(), static_cast<DWORD>(opened));
    return StageInstall(storage.Get(), destination, m_strAgentProgram, version, m_budget);
}

BOOL CUpgradeManager::ApplyPackages()
{
    // The cabinets and packages are let go however the install ends, and
    // deleted unless every package was installed.
    struct stLetGo
    {
        CUpgradeManager& manager;
        bool installed = false;
        ~stLetGo() { manager.LetGoOfDownloads(installed); }
    } letGo{*this};
    std::string destination = GetExeFolder();
    if (destination.empty())
        return FALSE;  // no installed component to write into
    if (destination.back() != '\\')
        destination += '\\';
    const std::wstring wideDestination = WideFromLobby(destination);
    const std::vector<int>& versions = m_arrNewerVersions;
    // Each failure leaves a line in the log beside the folder: the step,
    // and what the system said on the way.
    const auto failed = [&](std::size_t i, const char* step) {
        WriteInstallFailureLog(wideDestination, m_downloads, i < versions.size() ? versions[i] : 0, step);
        return FALSE;
    };
    ClearInstallFailures();
    if (!::FinishInterruptedInstall(wideDestination, ReadVersion()))
        return failed(0, "整理上次未完成的安装");  // it cannot be put right yet

    // A package counts only when all of it is in place and its version is
    // recorded; otherwise the folder and VERSION stay as they were, and the
    // next run applies it again. Each package after the first is staged
    // during the fixed pause after the start test of the one before: the
    // folder does not change while it is staged.
    BOOL staged = !versions.empty() && StagePackage(wideDestination, versions.front());
    for (std::size_t i = 0; i < versions.size(); ++i) {
        if (!staged)
            return failed(i, "暂存升级包");
        if (!MoveInStagedInstall(wideDestination))
            return failed(i, "移入升级包");
        bool started = false;
        if (!RunAgentProgramOnce(started)) {
            ::FinishInterruptedInstall(wideDestination, ReadVersion());  // undone: the version is not recorded
            return failed(i, "启动测试");
        }
        const ULONGLONG pauseEnd = GetTickCount64() + (started ? kAgentExitPause : 0);
        if (!WriteVersion(versions[i])) {
            NoteInstallFailure("写入注册表", WideFromLobby("HKEY_LOCAL_MACHINE\\" + ValuePath("VERSION")));
            // Not committed: its record keeps the install undoable. When the
            // old version is what the registry holds, it is undone now;
            // otherwise the next start finds which one stayed.
            if (ReadVersion() != versions[i])
                ::FinishInterruptedInstall(wideDestination, ReadVersion());
            return failed(i, "记录版本");
        }
        CommitInstall(wideDestination);
        if (i + 1 < versions.size())
            staged = StagePackage(wideDestination, versions[i + 1]);
        const ULONGLONG now = GetTickCount64();
        if (now < pauseEnd)
            Sleep(static_cast<DWORD>(pauseEnd - now));
    }
    letGo.installed = true;
    return TRUE;
}

BOOL CUpgradeManager::FinishInterruptedInstall() const
{
    const std::string folder = GetExeFolder();
    if (folder.empty())
        return TRUE;
    return ::FinishInterruptedInstall(WideFromLobby(folder + "\\"), ReadVersion()) ? TRUE : FALSE;
}

int CUpgradeManager::StartGame()
{
    if (m_nStartFlag == 0)
        return 2;
    TheInstanceChecker().Close();
    const std::string folder = GetExeFolder();
    const std::string program = ReadExePath();
    if (program.empty() || !FileExists(program))
        return 1;  // nothing to start
    ClearInstallFailures();
    const HINSTANCE result = ShellExecuteW(nullptr, nullptr, WideFromLobby(program).c_str(), nullptr,
                                           WideFromLobby(folder).c_str(), SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(result) > 32)
        return 1;
    NoteInstallFailure("启动", WideFromLobby(program));
    Failed("启动游戏");  // the install itself is done
    return 0;
}
