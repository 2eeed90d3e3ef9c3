// The room's game client: started as a child program with the room id and
// the lobby's listening port on its command line (and in c:\param.txt for
// a start the server ordered), told instead of started twice, watched
// every half second until it ends; an abnormal end while playing may be
// restarted, every other end is reported to the room server as the game
// client's exit.
#include "room/window/DlgRoom.h"

#include <cstdio>
#include <memory>

#include "net/util/FileUtil.h"
#include "net/util/UserMessage.h"
#include "net/wire/CurrentUser.h"
#include "net/wire/Package.h"
#include "net/wire/ZNetworkManager.h"
#include "net/wire/ZSocket.h"
#include "room/core/RoomPackageType.h"
#include "room/session/ProfileQuery.h"
#include "room/session/RoomSession.h"
#include "store/GameRegistry.h"
#include "ui/dialogs/DlgHotKey.h"

namespace {

constexpr UINT kCaptionMainTitle = 102;
const char kStarting[] = "正在启动游戏,请稍候....";
const char kNotInstalled[] = "请确认是否安装游戏";
const char kNotOpenedHere[] = "您没有在该房间打开游戏.";
const char kAlreadyInGame[] = "您已经进入游戏.";
const char kAskRestart[] = "游戏非正常中止，您是否重新进入\n注意:选'否'会被判逃跑";
// Game clients outside the suite read their room and port from here.
const char kParamFile[] = "c:\\param.txt";
constexpr size_t kMaxArgumentChars = 256;
constexpr DWORD kTellPauseMs = 10;

}  // namespace

void CDlgRoom::SetGameTimers(UINT exitWatchMs, UINT startGuardMs, int restartSeconds)
{
    m_nExitWatchMs = exitWatchMs;
    m_nStartGuardMs = startGuardMs;
    m_nRestartSeconds = restartSeconds;
}

void CDlgRoom::LoadPropCatalogues()
{
    const std::string program = GetAppFolder();
    const std::string game = m_strGameFolder + "\\vidudezo\\";
    m_props.Load(game + "prop.xml", program + "prop\\prop.xml");
    m_storeProps.Load(game + "prop_prop.xml", program + "prop_new\\prop_prop.xml");
    m_propPackages.Load(game + "prop_shop.xml", program + "prop_new\\prop_shop.xml");
}

int32_t CDlgRoom::GetTableStake(int16_t table) const
{
    const auto found = m_tableStakes.find(table);
    return found == m_tableStakes.end() ? 0 : found->second;
}

std::string CDlgRoom::GameParameters() const
{
    // The port as the socket layer keeps it, in network byte order: the game
    // client swaps its bytes back.
    char text[32];
    snprintf(text, sizeof text, "%d;%d", m_nRoomId, static_cast<int>(g_wListenPort & 0xFFFF));
    return text;
}

void CDlgRoom::WriteParamFile() const
{
    // Without the file the start goes on: the command line carries the same.
    if (FILE* file = fopen(kParamFile, "w")) {
        fprintf(file, "%s\n", GameParameters().c_str());
        fclose(file);
    }
}

void CDlgRoom::CloseGameHandles()
{
    if (m_gameProcess.hProcess)
        ::CloseHandle(m_gameProcess.hProcess);
    if (m_gameProcess.hThread)
        ::CloseHandle(m_gameProcess.hThread);
    m_gameProcess = PROCESS_INFORMATION();
}

BOOL CDlgRoom::CreateGameProcess(const std::string& program, const std::string& commandLine,
                                 const std::string& folder)
{
    // A new start replaces the last one's handles.
    CloseGameHandles();
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::string line = commandLine;
    return ::CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            folder.empty() ? nullptr : folder.c_str(), &startup, &m_gameProcess);
}

void CDlgRoom::LaunchGameClient()
{
    if (IsGameRunning() || m_strGameProgram.empty())
        return;
    CreateGameProcess(m_strGameProgram, "\"" + m_strGameProgram + "\" " + GameParameters(), GetAppFolder());
}

void CDlgRoom::StartGameWithTip(BOOL showTip)
{
    if (showTip) {
        ShowStatusTip(kStarting, 0, nullptr, 0, 0);
        SetTimer(kStartGuardTimer, m_nStartGuardMs);
    }
    LaunchGameClient();
}

void CDlgRoom::StartGame(int userId, int state)
{
    m_bGameStarted = TRUE;
    if (userId != g_CurrentUser.nUserId || state == USER_IDLE)
        return;
    if (m_pGameSocket) {
        ::Sleep(kTellPauseMs);
        OnGameConnected();
        SendTableUsersToGame();
        StartOrActivateGame();
        return;
    }
    WriteParamFile();
    if (IsGameRunning())
        return;
    ShowStatusTip(kStarting, 0, nullptr, 0, 0);
    LaunchGameClient();
    if (!IsGameRunning()) {
        CloseStatusTip();
        SkinMessageBoxId(kNotInstalled, kCaptionMainTitle, m_hWnd, MB_OK, 0);
    }
}

BOOL CDlgRoom::StartOrActivateGame()
{
    // Its message and the game settings are modal, and the table view asks
    // from its own click: a room closed meanwhile goes after the return.
    CHandlerScope scope(*this);
    if (m_nRoomKind == ROOM_TABLES) {
        if (IsGameRunning())
            return m_pSession ? m_pSession->SendBringToFront() : FALSE;
        SkinMessageBoxId(kNotOpenedHere, kCaptionMainTitle, nullptr, MB_OK, 0);
        return FALSE;
    }
    if (IsGameRunning()) {
        SkinMessageBoxId(kAlreadyInGame, kCaptionMainTitle, nullptr, MB_OK, 0);
        return TRUE;
    }
    if (!m_pGame)
        return FALSE;
    const std::string program = m_pGame->GetExePath();
    // A missing program: the settings where the player names it.
    if (!FileExists(program)) {
        OpenSettings();
        return FALSE;
    }
    ShowStatusTip(kStarting, 0, nullptr, 0, 0);
    SetTimer(kStartGuardTimer, m_nStartGuardMs);
    // The arguments are the whole command line, as the player set them.
    std::string arguments = m_pGame->GetExeArgument();
    if (arguments.size() > kMaxArgumentChars)
        arguments.resize(kMaxArgumentChars);
    CreateGameProcess(program, arguments, m_pGame->GetExeFolder());
    return TRUE;
}

BOOL CDlgRoom::IsGameRunning() const
{
    DWORD code = 0;
    return m_gameProcess.hProcess && ::GetExitCodeProcess(m_gameProcess.hProcess, &code) &&
           code == STILL_ACTIVE;
}

void CDlgRoom::TerminateGame()
{
    if (IsGameRunning())
        ::TerminateProcess(m_gameProcess.hProcess, 0);
}

BOOL CDlgRoom::IsWaitingForGameClient() const
{
    return !m_bClosed && !m_pGameSocket && IsGameRunning();
}

void CDlgRoom::OnGameConnected()
{
    CloseStatusTip();
    if (g_bBossHidden)
        HideGame();
    if (m_pSession)
        m_pSession->SendRoomDataToGame(m_bGameStarted);
}

void CDlgRoom::SendTableUsersToGame()
{
    if (m_pSession)
        m_pSession->SendTableUsersToGame();
}

BOOL CDlgRoom::HideGame()
{
    if (m_pSession)
        m_pSession->SendHideGame();
    return TRUE;
}

void CDlgRoom::OnGameStateChange(uint32_t userId, int32_t state)
{
    if (state == USER_IDLE)
        return;
    if (userId != static_cast<uint32_t>(g_CurrentUser.nUserId)) {
        if (m_nRoomKind == ROOM_TABLES && m_pSession) {
            const stRoomUser* own = GetOwnUser();
            const stRoomUser* user = FindUser(userId);
            if (own && user && own->nTable >= 0 && user->nTable == own->nTable)
                m_pSession->SendUserJoinedTableToGame(userId);
        }
        return;
    }
    if (!IsGameRunning()) {
        StartGameWithTip(TRUE);
        return;
    }
    ::Sleep(kTellPauseMs);
    OnGameConnected();
    SendTableUsersToGame();
    StartOrActivateGame();
}

void CDlgRoom::OnGameTimer(UINT_PTR id)
{
    if (id == kStartGuardTimer) {
        KillTimer(kStartGuardTimer);
        CloseStatusTip();
        return;
    }
    if (m_bClosed)
        return;
    const BOOL running = IsGameRunning();
    if (running == m_bGameSeenRunning)
        return;
    m_bGameSeenRunning = running;
    if (!running)
        OnGameStopped();
}

void CDlgRoom::OnGameStopped()
{
    DWORD code = 0;
    const BOOL codeRead = m_gameProcess.hProcess && ::GetExitCodeProcess(m_gameProcess.hProcess, &code);
    const stRoomUser* own = GetOwnUser();
    if ((codeRead && code == 0) || !own || own->nState != USER_PLAYING) {
        ReportGameExit();
        return;
    }
    if (m_pHub && m_pHub->IsSchoolEdition())
        return;
    if (m_options.nReentry > 0 &&
        SkinMessageBoxId(kAskRestart, kCaptionMainTitle, m_hWnd, MB_YESNO, m_nRestartSeconds) == IDYES) {
        if (!m_bClosed)
            StartGame(g_CurrentUser.nUserId, USER_PLAYING);
        return;
    }
    if (!m_bClosed)
        ReportGameExit();
}

void CDlgRoom::ReportGameExit()
{
    // The room server hears it as if from the game client.
    if (m_pGameSocket)
        CloseSocket(m_pGameSocket);
    if (m_pSession) {
        CPackage exit(RPK_GAME_EXIT, 1024);
        m_pSession->RelayToServer(exit);
    }
}

void CDlgRoom::OnProfileAnswer(LPARAM lParam)
{
    std::unique_ptr<stProfileAnswer> answer(reinterpret_cast<stProfileAnswer*>(lParam));
    // Only the room that asked, while it and its game client are there.
    if (!m_bClosed && m_pSession && m_pGameSocket && answer->nRoomId == m_nRoomId)
        m_pSession->SendUserWebInfo(*answer);
}
