// The lobby program's application object: the start block from the command
// line, one lobby per session (a second start hands its block to the
// running lobby and ends), the direct start of an installed game (mode 2),
// the process's preparation and the modal main window, whose end ends the
// process. The current login's values live in g_CurrentUser and the hall's
// registry values in g_HallRecord; what belongs to the application alone
// is kept here.
#pragma once

#include <windows.h>

#include <ctime>
#include <memory>
#include <string>

#include "Application.h"
#include "hall/start/StartBlock.h"
#include "hall/web/HostScriptObject.h"

class CViduDezoApp : public CApplication
{
public:
    CViduDezoApp();

    // Fills the start block from the process's command line; FALSE ends
    // the start silently.
    BOOL ParseCommandLine();
    // Puts the program folder in front of the process's Path.
    void ExtendPath();
    // Starts the installed game of the key; when it is not installed and
    // offerDownload is TRUE, opens its download on the upgrade server.
    // FALSE only when nothing was started or offered.
    BOOL LaunchInstalledGame(const std::string& gameKey, BOOL offerDownload);
    // Loads the crash reporter from the program folder, when it is there.
    void InstallCrashReport();
    // Hands window.external to the lobby's pages: the script object to
    // pages on the portal's hosts (AppWebPages.cpp).
    void SetUpWebPages();

    stStartBlock m_startBlock = {};
    ATOM m_nInstanceAtom = 0;      // 0 when this process holds none
    BOOL m_bAutoLogin = FALSE;     // the current login's automatic-login choice
    int32_t m_nDefaultGameType = 0;  // 1: the main window starts restored
    time_t m_tReference;           // the start time, for loan day counts

protected:
    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    void CloseMutex();

    HANDLE m_hMutex = nullptr;
    BOOL m_bWinsock = FALSE;
    BOOL m_bOle = FALSE;
    HMODULE m_hRichEdit = nullptr;
    HMODULE m_hCrashReport = nullptr;
    std::unique_ptr<CHostScriptObject> m_pScriptObject;  // kept for the process's life
};

// Opens a web address (http:// or https:// only) in the default browser.
void OpenInBrowser(const std::string& address);

// The one application object.
CViduDezoApp& TheLobbyApp();
