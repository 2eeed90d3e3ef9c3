// Opening what a tree item stands for: a room through the main window (its
// table game's hall files refreshed first), a program installed on the
// machine, a partner client, "lumoweiqi" with its version check, a web
// page; the installer download, the version check before a start,
// "下载最新版本" and the kept registry records of the games.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <vector>

#include "download/DlgGameDownload.h"
#include "hall/panels/DlgGameTree.h"
#include "hall/login/HallConfigLoader.h"
#include "hall/start/InstallRecord.h"
#include "hall/start/StartBlock.h"
#include "hall/tree/GameIcons.h"
#include "hall/tree/TreeLookups.h"
#include "hall/tree/TreeTexts.h"
#include "hallfiles/HallFileRefresh.h"
#include "net/util/FileUtil.h"
#include "net/util/LobbyText.h"
#include "net/util/UserMessage.h"
#include "net/wire/CurrentUser.h"
#include "partner/PartnerGameStart.h"
#include "partner/PartnerLauncher.h"
#include "store/ComponentRules.h"
#include "store/GameRegistry.h"
#include "store/Setting.h"

namespace {

constexpr UINT kCaptionMainTitle = 102;
// The client of this game reads the login from its command line.
constexpr char kWeiqiKey[] = "lumoweiqi";

int Ask(const char* question, HWND owner)
{
    return static_cast<int>(SkinMessageBoxId(question, kCaptionMainTitle, owner, MB_YESNO, 0));
}

// Starts the program with "<path> <id> <stamp> <user> <password>" in its
// folder. The password is what the client reads, so the line is built in a
// buffer that is wiped once the process exists; it is never recorded.
void StartWeiqi(CGameRegistry& game)
{
    const std::string path = game.GetDefaultExePath();
    // One buffer, large enough from the start, so no copy of the password
    // is left behind by a reallocation.
    std::string narrow;
    narrow.reserve(path.size() + g_CurrentUser.strAccount.size() + g_CurrentUser.strPassword.size() + 64);
    narrow.append(path).append(" ").append(std::to_string(g_CurrentUser.nUserId)).append(" ");
    narrow.append(std::to_string(g_CurrentUser.nLoginKey)).append(" ").append(g_CurrentUser.strAccount);
    narrow.append(" ").append(g_CurrentUser.strPassword);
    std::wstring line = WideFromLobby(narrow);
    WipeString(narrow);
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(L'\0');
    ::SecureZeroMemory(&line[0], line.size() * sizeof(wchar_t));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const std::wstring folder = WideFromLobby(game.GetDefaultFolder());
    if (::CreateProcessW(WideFromLobby(path).c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                         folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    ::SecureZeroMemory(buffer.data(), buffer.size() * sizeof(wchar_t));
}

// "该游戏已有新的版本,是否升级当前版本?"; Yes starts the upgrade agent for the
// game (a missing agent is reported by the record).
void OfferGameUpgrade(CGameRegistry& game, HWND owner)
{
    if (Ask("该游戏已有新的版本,是否升级当前版本?", owner) != IDYES)
        return;
    if (HANDLE agent = game.StartUpgrade())
        ::CloseHandle(agent);
}

}  // namespace

std::string CDlgGameTree::WebBase() const
{
    if (!m_strTestWebBase.empty() || !m_pConfig)
        return m_strTestWebBase;
    return m_pConfig->GetValues().webBase;
}

std::string CDlgGameTree::DownloadBase() const
{
    if (!m_strTestDownloadBase.empty() || !m_pConfig)
        return m_strTestDownloadBase;
    return m_pConfig->GetValues().remote.downloadBase;
}

void CDlgGameTree::OpenGame(stRoomInfo* record)
{
    if (!record || !m_pOwner)
        return;
    const bool room = record->nNodeType == NODE_ROOM;
    // A room opens as a room whatever its kind: chat rooms are kind 1.
    if (!room && record->nKind == GAME_INSTALLED) {
        if (!m_pOwner->LaunchInstalledGame(record->szGameKey))
            DownloadAndInstall(record, m_hWnd, nullptr, -1, -1);
        return;
    }
    if (!room && record->nKind == GAME_PARTNER) {
        CPartnerLauncher launcher;
        OpenPartnerGame(record->szGameKey, record->strDownloadUrl, launcher, m_pOwner->PartnerHost());
        return;
    }
    if (record->nNodeType == NODE_PAGE) {
        m_pOwner->ShowTreePage(record->szUrl);
        return;
    }
    if (!room)
        return;
    if (!m_pOwner->IsLoggedIn()) {
        m_pOwner->ShowLoginDialog();
        return;
    }
    CGameRegistry* game = GetGameRegistry(record->szGameKey, TRUE);
    if (record->nKind == ROOM_TABLES)
        RefreshHallFiles(WebBase(), record->szGameKey, *game);
    if (_stricmp(record->szGameKey, kWeiqiKey) != 0) {
        m_pOwner->OpenRoom(record, game);
    } else {
        if (CheckGameVersion(game, record))
            return;
        StartWeiqi(*game);
    }
    CSetting& setting = m_pOwner->GetTreeSetting();
    setting.AddRecentGame(record->szGameKey, true);
    setting.SetLastRoom(record->szGameKey, record->nId);
}

BOOL CDlgGameTree::CheckGameVersion(CGameRegistry* game, stRoomInfo* record)
{
    if (!game || !game->IsInstalled()) {
        if (Ask("第一次运行游戏,现在就下载并且安装吗?", nullptr) == IDYES)
            DownloadAndInstall(record, m_hWnd, nullptr, -1, -1);
        return TRUE;
    }
    game->GetVersion();
    if (!game->NeedUpgrade())
        return FALSE;
    OfferGameUpgrade(*game, m_hWnd);
    return TRUE;
}

BOOL CDlgGameTree::DownloadAndInstall(stRoomInfo* record, HWND, IDownloadTableView* view, int table, int seat)
{
    // The key names a folder of the web base and the installer's file.
    if (!record || !IsPlainComponentName(record->szGameKey))
        return FALSE;
    const std::string key = record->szGameKey;
    const std::string file = "lumo_" + key + ".exe";
    const std::string folder = GetAppFolder() + "DownTemp\\";
    auto* dialog = new CDlgGameDownload();
    dialog->m_strUrl = DownloadBase() + (record->nKind == GAME_INSTALLED ? "qudownload/" : "download/") + key + "/" +
                       file;
    dialog->m_strLocalFile = folder + file;
    dialog->m_strLocalFolder = folder;
    dialog->m_nGameKind = record->nKind;
    dialog->m_pTableView = view;
    dialog->m_nTable = table;
    dialog->m_nSeat = seat;
    dialog->Start();
    return TRUE;
}

CGameRegistry* CDlgGameTree::GetGameRegistry(const std::string& gameKey, BOOL version)
{
    auto& kept = version ? m_versionGames : m_plainGames;
    for (const auto& game : kept)
        if (game->GetComponentName() == gameKey)
            return game.get();
    auto game = std::make_unique<CGameRegistry>(gameKey, 0);
    if (version)
        game->CheckUpgrade(false);
    kept.push_back(std::move(game));
    return kept.back().get();
}

void CDlgGameTree::OnDownloadLatest()
{
    stRoomInfo* record = m_hRemembered ? m_treeView.GetRecord(m_hRemembered) : nullptr;
    if (!record)
        return;
    const HTREEITEM remembered = m_hRemembered;
    const auto selectRemembered = [this, remembered] {
        m_treeCtrl.SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(remembered));
    };
    if (record->nNodeType != NODE_GAME) {
        selectRemembered();
        return;
    }
    if (record->nKind == GAME_INSTALLED) {
        std::string folder, program, parameters;
        const bool installed = ReadInstallRecord(record->szGameKey, folder, program, parameters);
        if (Ask(installed ? "已经安装该游戏,是否重新下载并且安装?" : "尚未安装该游戏,现在就下载并且安装吗?", nullptr) ==
            IDYES)
            DownloadAndInstall(record, m_hWnd, nullptr, -1, -1);
        return;
    }
    CGameRegistry* game = GetGameRegistry(record->szGameKey, TRUE);
    if (!game || !game->IsInstalled()) {
        if (Ask("尚未安装该游戏,现在就下载并且安装吗?", nullptr) == IDYES)
            DownloadAndInstall(record, m_hWnd, nullptr, -1, -1);
        return;
    }
    if (!record->bOwnIcon) {
        const std::string key = record->szGameKey;
        SetGameIcon(m_tree, key, m_images.GetGameIconIndex(game->GetIconPath()));
        ::RefreshNodeTexts(m_tree);
    }
    game->GetVersion();
    if (game->NeedUpgrade()) {
        OfferGameUpgrade(*game, m_hWnd);
        return;
    }
    if (Ask("该程序当前没有升级版本，是否需要重新安装？", m_hWnd) == IDYES)
        DownloadAndInstall(record, m_hWnd, nullptr, -1, -1);
    selectRemembered();
}

void CDlgGameTree::OpenGameByKey(const std::string& gameKey)
{
    if (stRoomInfo* record = FindGameByKey(m_tree, gameKey))
        OpenGame(record);
}
