// The upgrade agent's program: one agent at a time, one modal dialog.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <cstdlib>

#include "Application.h"
#include "ComponentLock.h"
#include "DlgUpgrade.h"
#include "DownloadBounds.h"
#include "InstanceChecker.h"
#include "StartTestCopy.h"
#include "UpgradeManager.h"

namespace {

// The tests shorten the download's bounds from outside (see
// ApplyDownloadBounds); nothing can raise them.
constexpr char kBoundsVariable[] = "LUMO_UPGRADE_BOUNDS";

// Another agent holds the one-agent lock, which need not be one working on
// this component (ComponentLock.h): an install of it that was cut short is
// put right all the same when no agent works on the component.
void FinishInterruptedInstallBesideAnotherAgent()
{
    const CUpgradeManager manager;
    if (manager.GetComponentName().empty())
        return;
    CComponentLock componentLock(manager.GetComponentName());
    if (componentLock.Take(0))
        manager.FinishInterruptedInstall();
}

} // namespace

class CUpgradeApp : public CApplication
{
protected:
    // Always FALSE: the process ends when the dialog has ended.
    BOOL InitInstance() override
    {
        // The copy that each install starts ends before anything: it shows
        // nothing and holds nothing, even when its starter has ended.
        if (IsStartTestCopy())
            return FALSE;
        // The instance test comes next, before OLE or the controls could
        // show anything.
        if (TheInstanceChecker().Check()) {
            TheInstanceChecker().Close();  // another agent runs: end without a window
            FinishInterruptedInstallBesideAnotherAgent();
            return FALSE;
        }
        if (const char* bounds = std::getenv(kBoundsVariable))
            ApplyDownloadBounds(bounds, g_DownloadBounds);
        if (FAILED(::OleInitialize(nullptr)))
            return FALSE;
        m_bOleStarted = TRUE;
        INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
        CDlgUpgrade dialog(nullptr);
        m_pMainWnd = &dialog;
        dialog.DoModal();
        // A cancelled worker may still be inside a download or a package,
        // using the dialog's job: the process ends here, with the dialog
        // still in place, and takes the worker with it.
        ::ExitProcess(ExitInstance());
    }

    int ExitInstance() override
    {
        if (m_bOleStarted)
            ::OleUninitialize();
        return m_nExitCode;
    }

private:
    int m_nExitCode = 0;  // the agent always ends with 0
    BOOL m_bOleStarted = FALSE;
};

namespace {

CUpgradeApp theApp;

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return theApp.Run();
}
