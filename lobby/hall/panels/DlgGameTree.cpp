/*
 * Sets up the game tree panel, routes its messages and takes it down again. OnInitDialog builds
 * the tree control, picks the tree file and reads the scene configuration; m_bConfigured turns
 * TRUE once that last step has succeeded. Afterwards the outcomes of loads and logins reach
 * OnMessage as window messages and go on to their handlers. Release stops the configuration
 * threads before it drops the connection and empties the tree.
 */
#include "hall/panels/DlgGameTree.h"

#include "GdiObject.h"
#include "hall/login/HallConfigLoader.h"
#include "hall/panels/GameIconFetch.h"
#include "ui/controls/SkinMenu.h"
#include "hall/res/HallResource.h"
#include "net/util/FileUtil.h"
#include "net/util/LobbyText.h"
#include "net/util/UserMessage.h"
#include "net/wire/ZHallNetworkManager.h"
#include "store/ComponentRules.h"
#include "store/GameRegistry.h"
#include "store/RegValue.h"

stGameTreeTimings g_GameTreeTimings;

namespace {

constexpr UINT kCaptionMainTitle = 102;

} // namespace

CDlgGameTree::CDlgGameTree() : CDialog(IDD_GAME_TREE) {}

CDlgGameTree::~CDlgGameTree()
{
    Release();
}

BOOL CDlgGameTree::OnInitDialog()
{
    CDialog::OnInitDialog();
    CreateTreeControl();
    // School installations read their own tree file.
    CRegValue type(std::string("SOFTWARE\\Corvantis\\LumoGame\\") + kLobbyComponent + "\\TYPE");
    DWORD kind = 0, value = 0, size = sizeof value;
    // The conditions run in order, so value is compared only after the query has succeeded and
    // reported a DWORD. A missing key, another type or another number selects gametree.xml.
    const bool school = type.Open(false) && type.QueryRaw(&kind, &size, reinterpret_cast<BYTE*>(&value)) &&
                        kind == REG_DWORD && value == 1;
    m_strTreeFile = school ? "schooltree.xml" : "gametree.xml";

    m_pConfig = std::make_unique<CHallConfigLoader>(GetAppFolder());
    m_pConfig->SetPreferredIsp(m_pConfig->GetDefaultIsp());
    // Returning here leaves m_bConfigured FALSE, which is what IsConfigured then reports.
    if (!ReadSceneConfig()) {
        SkinMessageBoxId("获取配置信息失败", kCaptionMainTitle, nullptr, MB_OK, 0);
        return FALSE;
    }
    m_bConfigured = TRUE;
    return TRUE;
}

BOOL CDlgGameTree::ReadSceneConfig()
{
    // The file's presence is tested first, so without it neither the figures are loaded nor the
    // configuration is read.
    if (::GetFileAttributesW(WideFromLobby(m_pConfig->SceneConfigPath()).c_str()) == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    LoadOutshowImages();
    return m_pConfig->ReadSceneConfig();
}

void CDlgGameTree::LoadOutshowImages()
{
    m_figures.Load(GetAppFolder());
}

void CDlgGameTree::Release()
{
    // The threads hold their own state, but nothing they could still write
    // may outlive the panel unseen: they are told to stop and waited for.
    if (m_pConfig)
        m_pConfig->StopConfigThreads();
    // The destructor runs Release again after an explicit call; reset leaves the pointer null, so
    // the second pass skips the connection.
    if (m_pConnection) {
        m_pConnection->CloseConnection();
        m_pConnection->SetOwner(nullptr);
        m_pConnection.reset();
    }
    m_admin.Release();
    ClearTree();
    m_versionGames.clear();
    m_plainGames.clear();
}

LRESULT CDlgGameTree::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_GAMELIST_FAILED:
        OnGameListFailed(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case WM_GAMELIST_LOADED:
        OnGameListLoaded();
        return 0;
    case WM_NO_LOGIN_SERVERS:
        OnNoLoginServers();
        return 0;
    case WM_LOGIN_NETWORK_FAILED:
        OnLoginNetworkFailed();
        return 0;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        // The tree's menu draws its own items.
        if (CSkinMenu::HandleMenuMessage(msg, lParam))
            return TRUE;
        return CDialog::OnMessage(msg, wParam, lParam);
    case WM_GAME_ICON_ARRIVED:
        OnIconArrived(lParam);
        return 0;
    case WM_COMMAND:
        // The administrator bar's notice commands.
        if (m_admin.OnCommand(m_hWnd, LOWORD(wParam)))
            return 0;
        return CDialog::OnMessage(msg, wParam, lParam);
    default:
        return CDialog::OnMessage(msg, wParam, lParam);
    }
}

BOOL CDlgGameTree::OnEraseBkgnd(HDC)
{
    return TRUE;  // the paint covers everything
}

void CDlgGameTree::DeleteConnection()
{
    if (!m_pConnection)
        return;
    // The owner is cleared before the pointer is let go, so a connection that lives on for a
    // moment no longer refers to this panel.
    m_pConnection->CloseConnection();
    m_pConnection->SetOwner(nullptr);
    // Its package handler may be what lets it go: it goes once that returns.
    m_pConnection.reset();
}
