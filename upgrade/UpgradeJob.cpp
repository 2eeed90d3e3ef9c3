#include "UpgradeJob.h"

#include <objbase.h>

#include "ComponentLock.h"
#include "InstallFailure.h"
#include "UpgradeMessages.h"

namespace {

constexpr DWORD kStartPause = 20;  // ms for the dialog to finish showing itself

void Report(const CUpgradeJob& job, UINT message)
{
    if (IsWindow(job.m_hOwner))
        PostMessageW(job.m_hOwner, message, 0, 0);
}

// The steps in order; returns the message that ends the run, or 0 when
// cancelled before a step.
UINT RunSteps(CUpgradeJob& job)
{
    CUpgradeManager& manager = job.m_manager;
    // An install cut short by the end of an earlier agent is put right
    // first, whether the list can be read or not.
    manager.FinishInterruptedInstall();
    if (job.m_nCancel)
        return 0;
    Report(job, WM_UPG_STEP_LIST);
    if (!manager.LoadUpgradeList())
        return WM_UPG_LIST_FAILED;
    if (job.m_nCancel)
        return 0;
    Report(job, WM_UPG_STEP_CHECK);
    if (!manager.HasNewVersion())
        return WM_UPG_NO_NEW_VERSION;
    if (job.m_nCancel)
        return 0;
    Report(job, WM_UPG_STEP_DOWNLOAD);
    if (!manager.DownloadPackages())
        return WM_UPG_DOWNLOAD_FAILED;
    if (job.m_nCancel)
        return 0;
    ClearInstallFailures();
    if (manager.IsGameRunning())
        return WM_UPG_GAME_RUNNING;
    if (job.m_nCancel)
        return 0;
    Report(job, WM_UPG_STEP_APPLY);
    if (!manager.ApplyPackages())
        return WM_UPG_APPLY_FAILED;
    if (job.m_nCancel)
        return 0;
    Report(job, WM_UPG_STEP_START);
    switch (manager.StartGame()) {
    case 0:
        return WM_UPG_START_FAILED;
    case 2:
        return WM_UPG_DONE;
    default:
        return WM_UPG_GAME_STARTED;
    }
}

// The step a failure message ends, for the install log; null for the
// messages that are no failure, and for the install, which logs its own.
const char* FailedStep(UINT result)
{
    switch (result) {
    case WM_UPG_LIST_FAILED:
        return "读取升级列表";
    case WM_UPG_DOWNLOAD_FAILED:
        return "下载升级包";
    case WM_UPG_GAME_RUNNING:
        return "游戏正在运行,没有安装";
    case WM_UPG_START_FAILED:
        return "启动游戏";
    default:
        return nullptr;
    }
}

} // namespace

DWORD WINAPI UpgradeWorkerProc(LPVOID parameter)
{
    auto& job = *static_cast<CUpgradeJob*>(parameter);
    Sleep(kStartPause);
    job.m_nDone = 0;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Held until the worker ends: an agent that lost the one-agent check
    // puts right nothing of this component meanwhile (ComponentLock.h).
    CComponentLock componentLock(job.m_manager.GetComponentName());
    componentLock.Take(INFINITE);
    if (const UINT result = RunSteps(job)) {
        // A failure the user caused by cancelling is no failure to read later.
        if (const char* step = FailedStep(result); step && !job.m_nCancel)
            job.m_manager.LogFailure(step);
        Report(job, result);
    }
    CoUninitialize();
    job.m_nDone = 1;
    return 0;
}
