#include "hall/start/ViduDezoApp.h"

#include <winsock2.h>
#include <objbase.h>

#include <ctime>
#include <memory>

#include "net/wire/CurrentUser.h"
#include "net/wire/WinsockUse.h"
#include "hall/start/LobbyInstance.h"
#include "hall/start/TimingsFromEnvironment.h"
#include "store/RegValue.h"
#include "ui/chat/RichEditCtrlEx.h"
#include "net/util/UserMessage.h"
#include "hall/window/ViduDezoDlg.h"
#include "ui/dialogs/SkinnedUserMessages.h"

namespace {

constexpr char kHallRecordKey[] = "SOFTWARE\\Corvantis\\LumoGame\\vidudezo\\";

// A 4-byte value of the hall's record; 0 when the key or the value is missing.
int32_t ReadHallNumber(const char* name)
{
    CRegValue value(std::string(kHallRecordKey) + name);
    int32_t number = 0;
    DWORD size = sizeof number;
    if (value.Open(false) && !value.QueryRaw(nullptr, &size, reinterpret_cast<BYTE*>(&number)))
        number = 0;
    return number;
}

std::string ProgramPath()
{
    char path[MAX_PATH * 2] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
    return std::string(path, length < sizeof path ? length : 0);
}

CViduDezoApp* s_pLobbyApp = nullptr;

} // namespace

CViduDezoApp& TheLobbyApp()
{
    return *s_pLobbyApp;
}

CViduDezoApp::CViduDezoApp() : m_tReference(std::time(nullptr))
{
    s_pLobbyApp = this;
    g_CurrentUser.nUserId = -1;  // until a login succeeds
}

BOOL CViduDezoApp::ParseCommandLine()
{
    std::string commandLine = ::GetCommandLineA();
    std::string arguments = ArgumentsAfterProgram(commandLine, ProgramPath());
    const BOOL parsed = ParseStartArguments(arguments, m_startBlock);
    WipeString(arguments);
    WipeString(commandLine);
    if (!parsed)
        return FALSE;
    // The start block's login is the current login.
    g_CurrentUser.strAccount = m_startBlock.szUserName;
    g_CurrentUser.info.strAccount = m_startBlock.szUserName;
    g_CurrentUser.strPassword = m_startBlock.szPassword;
    m_bAutoLogin = FALSE;
    return TRUE;
}

BOOL CViduDezoApp::InitInstance()
{
    // Every message of the lobby goes through the skinned message box.
    InstallSkinnedUserMessages();
    ApplyTimingsFromEnvironment();

    m_bWinsock = StartWinsock();
    if (!m_bWinsock)
        SkinMessageBox("初始化失败", "提示", nullptr, MB_OK, 0);

    WipeStartBlock(m_startBlock);
    if (!ParseCommandLine())
        return FALSE;

    m_hMutex = ::CreateMutexA(nullptr, FALSE, kLobbyMutexName);
    if (!m_hMutex)
        return FALSE;
    const BOOL anotherLobby = ::GetLastError() == ERROR_ALREADY_EXISTS;

    const ATOM atom = ::GlobalFindAtomA(kLobbyAtomName);
    if (HWND running = FindLobbyMainWindow(atom)) {
        SendStartBlock(running, m_startBlock);
        return FALSE;
    }
    if (atom && anotherLobby) {
        // The running lobby's, before its window is marked: nothing can be
        // handed over yet.
        return FALSE;
    }
    if (atom) {
        // Left behind by a lobby that did not end normally: this start goes
        // on as if there were none, and deletes it at its end.
        m_nInstanceAtom = atom;
    }
    if (m_startBlock.nMode == kStartInstalledGame) {
        LaunchInstalledGame(StartBlockGameKey(m_startBlock), TRUE);
        return FALSE;
    }
    if (!m_nInstanceAtom)
        m_nInstanceAtom = ::GlobalAddAtomA(kLobbyAtomName);
    if (anotherLobby)
        return FALSE;  // a lobby runs whose atom was lost: ours goes again at the end

    ExtendPath();
    m_bOle = SUCCEEDED(::OleInitialize(nullptr));
    if (!m_bOle) {
        CloseMutex();
        return FALSE;
    }
    if (!LoadRichEditLibrary()) {
        CloseMutex();
        return FALSE;
    }
    m_hRichEdit = ::LoadLibraryA("RICHED20.DLL");
    if (!m_hRichEdit) {
        CloseMutex();
        SkinMessageBox("载入RICHED20.DLL失败", "提示", nullptr, MB_OK, 0);
        return FALSE;
    }

    g_HallRecord.nSite = ReadHallNumber("SITE");
    m_nDefaultGameType = ReadHallNumber("DefaultGameType");
    InstallCrashReport();
    SetUpWebPages();

    auto main = std::make_unique<CViduDezoDlg>();
    m_pMainWnd = main.get();
    main->DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}

int CViduDezoApp::ExitInstance()
{
    if (m_nInstanceAtom) {
        ::GlobalDeleteAtom(m_nInstanceAtom);
        m_nInstanceAtom = 0;
    }
    CloseMutex();
    if (m_bWinsock)
        EndWinsock();
    if (m_hRichEdit)
        ::FreeLibrary(m_hRichEdit);
    if (GetChatGroupPanel())
        SetChatGroupPanel(nullptr);
    if (m_hCrashReport)
        ::FreeLibrary(m_hCrashReport);
    if (m_bOle)
        ::OleUninitialize();
    WipeStartBlock(m_startBlock);
    WipeString(g_CurrentUser.strPassword);
    return 0;
}

void CViduDezoApp::CloseMutex()
{
    if (m_hMutex) {
        ::CloseHandle(m_hMutex);
        m_hMutex = nullptr;
    }
}
