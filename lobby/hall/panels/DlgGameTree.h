// The game tree panel of the main window's left pane (template 248). It owns
// the remote hall configuration (read at set-up, fetched by its threads),
// the user figures and the hall login: the choice of a login server, the
// ring of the others and the one login connection, and the game tree that
// a login loads into its tree control.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Dialog.h"
#include "hall/admin/AdminTools.h"
#include "hall/login/GameListDownload.h"
#include "hall/login/HallConfigFiles.h"
#include "hall/login/OutshowImages.h"
#include "hall/panels/GameTreeSource.h"
#include "hall/tree/GameTree.h"
#include "hall/tree/GameTreeImages.h"
#include "hall/tree/TreeCtrlView.h"
#include "ui/controls/SkinTreeCtrl.h"
#include "net/wire/LoginServices.h"

class CGameRegistry;
class CSetting;
class CSkinConfig;
class CToolTipCtrlEx;
class IDownloadTableView;
class IPartnerGameHost;
class CHallConfigLoader;
class CZHallNetworkManager;

// What the panel asks of the main window that holds it.
class IGameTreeOwner
{
public:
    virtual ~IGameTreeOwner() = default;
    // The login dialog again, after a refused login.
    virtual void ShowLoginDialog() = 0;
    virtual void HideHintPopup() = 0;
    // The user's settings: the tree's filters, the double click's choice,
    // the games of "我的游戏", the last rooms.
    virtual CSetting& GetTreeSetting() = 0;
    // A room of the tree, opened.
    virtual BOOL OpenRoom(stRoomInfo* room, CGameRegistry* game) = 0;
    virtual BOOL IsLoggedIn() const = 0;
    // The page of a tree item in the hall's web view.
    virtual void ShowTreePage(const std::string& url) = 0;
    // "下载最新大厅版本": FALSE when the lobby is as new as the server's.
    virtual BOOL OfferHallUpgrade() = 0;
    // The scene skin, whose units frame the panel; null before it loads.
    virtual const CSkinConfig* GetSceneSkin() const = 0;
    // Starts the installed game of the key (kind 3); FALSE when it did not
    // start.
    virtual BOOL LaunchInstalledGame(const std::string& gameKey) = 0;
    // What a partner game's start asks of the lobby.
    virtual IPartnerGameHost& PartnerHost() = 0;
    // The game key a start block asks to open once the tree is loaded;
    // empty for none.
    virtual std::string GameKeyToOpenAfterLoad() const = 0;
    // The main window's tool tips, which the tree shares; null for none.
    virtual CToolTipCtrlEx* GetToolTips() = 0;
};

// Waits the tests shorten; the lobby's own values by default.
struct stGameTreeTimings
{
    DWORD configPollMs = 100;     // the hall login waits for config.xml in polls ...
    int pollsWithLocalCopies = 300;  // ... at most this many when config.xml and region.xml exist
    int pollsWithoutCopies = 500;
    DWORD gameListPauseMs = 100;  // after each attempt of a game-list load
    // The five attempts of the game-list load at login and their pauses, in
    // all: the user waits through them before the tree or its failure shows.
    // Two whole downloads of the fetch's bounds fit; a server that holds
    // every one costs no more.
    DWORD gameListLoadMs = 60000;
    DWORD countTimerMs = 60000;   // the online counts are fetched again every 30th tick
};
extern stGameTreeTimings g_GameTreeTimings;

class CDlgGameTree : public CDialog, public ILoginServerPanel
{
public:
    CDlgGameTree();
    ~CDlgGameTree() override;

    void SetOwner(IGameTreeOwner* owner) { m_pOwner = owner; }

    // FALSE when SceneConfig.xml could not be read at set-up ("获取配置信息失败"
    // has been shown): the lobby cannot run.
    BOOL IsConfigured() const { return m_bConfigured; }

    // TRUE from a game-list load's start until its outcome has been handled.
    BOOL IsLoadingGameList() const { return m_bLoadingGameList; }
    // The login is given up ("换名登录", the lobby closed). A load waits as
    // a handler, so none runs now; a reply still on its way goes with the
    // connection. What the login's steps left waiting for the user's input
    // the main window takes back, with all else inside it.
    void AbandonLogin();

    // Starts the hall login: waits for the remote configuration, reads the
    // login servers and connects to one. FALSE when it could not start (its
    // message has been shown).
    BOOL ConnectHallServer();
    // Its refusal when no login server is configured, posted to the panel
    // after the queued input (WM_NO_LOGIN_SERVERS, no values).
    void OnNoLoginServers();
    static constexpr UINT WM_NO_LOGIN_SERVERS = WM_APP + 1;
    // The login request could not be sent, nor the server reached by its
    // name: told after the queued input (WM_LOGIN_NETWORK_FAILED, no values).
    void OnLoginNetworkFailed();
    static constexpr UINT WM_LOGIN_NETWORK_FAILED = WM_APP + 2;
    // Its second half: a new connection to one of these login servers.
    BOOL ConnectLoginServers(const std::vector<stLoginServer>& servers);
    // Stops the configuration threads (bounded) and drops the login
    // connection; the main window's tear-down calls it before anything the
    // threads could reach is freed.
    void Release();

    // ILoginServerPanel
    HWND GetPanelWindow() const override { return m_hWnd; }
    BOOL ConnectNextLoginServer() override;
    BOOL ConnectHallServerByName() override;
    void OnHallLoginFailed(const std::string& text) override;
    BOOL SelectLoginServer() override;
    void SetOnlineCount(int itemId, int count) override;
    void RefreshNodeTexts(int) override;
    void LoadGameListThreadStart() override;
    BOOL RunFirstLoginDialog(std::string& nickName, int& gender, int& avatar) override;

    const COutshowImages& Figures() const { return m_figures; }
    const stOnlineCounts& OnlineCounts() const { return m_counts; }
    const std::string& TreeFileName() const { return m_strTreeFile; }
    CGameTree& Tree() { return m_tree; }
    const CGameTree& Tree() const { return m_tree; }
    CSkinTreeCtrl& TreeControl() { return m_treeCtrl; }
    CHallConfigLoader* Config() const { return m_pConfig.get(); }
    CZHallNetworkManager* Connection() const { return m_pConnection.get(); }
    // The login-server entry the connection was last pointed at.
    int CurrentServerIndex() const { return m_nCurrent; }

    // The administrator bar and the notice dialog it opens.
    CAdminTools& AdminTools() { return m_admin; }
    // Opens what a tree item stands for: a room through the main window, an
    // installed or partner game, "lumoweiqi", a web page.
    void OpenGame(stRoomInfo* record);
    // Starts the download of the record's installer; the table view, when
    // given, sits down at the table and seat afterwards.
    BOOL DownloadAndInstall(stRoomInfo* record, HWND owner, IDownloadTableView* view, int table, int seat);
    // Before a program starts: TRUE when it is not installed or an upgrade
    // is due (the user has been asked), FALSE when it may start.
    BOOL CheckGameVersion(CGameRegistry* game, stRoomInfo* record);
    // The game's registry record, kept: with version, one that has read its
    // installed version; the two kinds are kept apart.
    CGameRegistry* GetGameRegistry(const std::string& gameKey, BOOL version);
    // Opens the first record of the game key with more than ten free places.
    void OpenGameByKey(const std::string& gameKey);
    // The category tabs' choice; FALSE when nothing was rebuilt.
    BOOL SetCategory(int category);
    // The tree rebuilt from the local files (after the hall options).
    void ReloadGameList();
    // Everything of the tree emptied ("换名登录").
    void ClearTree();
    // Gives every record its game's icon and, once per run, fetches the
    // icons the machine lacks (after each tree build).
    void AssignGameIcons();

    // The menu's choice at a screen point; the tests answer it themselves.
    using MenuChooser = std::function<UINT(HMENU menu, POINT at)>;
    void SetMenuChooser(MenuChooser chooser) { m_menuChooser = std::move(chooser); }
    // The item the last right click was on.
    HTREEITEM RememberedItem() const { return m_hRemembered; }
    // The web base and the download base a test serves; empty: the
    // configuration's.
    void SetBasesForTests(const std::string& webBase, const std::string& downloadBase)
    {
        m_strTestWebBase = webBase;
        m_strTestDownloadBase = downloadBase;
    }

    static constexpr UINT kTreeControlId = 1147;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnSize(UINT type, int width, int height) override;
    void OnTimer(UINT_PTR id) override;
    LRESULT OnNotify(NMHDR* header) override;
    BOOL OnCommand(UINT code, UINT id, HWND control) override;
    void OnPaint() override;

private:
    BOOL ReadSceneConfig();
    void CreateTreeControl();
    void OnTreeDoubleClick();
    void OnTreeClick();
    void OnTreeRightClick();
    void OnSelectionChanged(const NMTREEVIEWA& change);
    HTREEITEM ItemUnderCursor(UINT flags) const;
    UINT ChooseFromMenu(HMENU menu, POINT at);
    // The menu's commands on the remembered item.
    void OnCollapseParent();
    void OnHallUpgradeCommand();
    void OnChangeMyGames(UINT command);
    void OnEnterLastRoom();
    void OnDownloadLatest();
    // After the tree's records were rebuilt: nothing may point at the old.
    void OnTreeRebuilt();
    // A fetched icon (the name's heap copy, deleted here).
    void OnIconArrived(LPARAM name);
    // The load's places and settings, before each load or rebuild.
    void PrepareSource();
    std::string WebBase() const;
    std::string DownloadBase() const;
    void LoadOutshowImages();
    void OnGameListFailed(int sum, int second);
    void OnGameListLoaded();
    void ConnectToServer(int index);
    // Drops the login connection.
    void DeleteConnection();

    IGameTreeOwner* m_pOwner = nullptr;
    std::unique_ptr<CHallConfigLoader> m_pConfig;
    COutshowImages m_figures;
    std::string m_strTreeFile;
    WindowPtr<CZHallNetworkManager> m_pConnection;
    std::vector<stLoginServer> m_servers;
    int m_nFirstTried = 0;
    int m_nCurrent = 0;
    stOnlineCounts m_counts;
    CSkinTreeCtrl m_treeCtrl;
    CTreeCtrlView m_treeView{m_treeCtrl};
    CGameTree m_tree{m_treeView};
    CGameTreeImages m_images;
    CGameTreeSource m_source{m_tree, m_images, m_counts};
    CCountRefreshTicker m_countTicker;
    stGameListErrors m_errors;
    BOOL m_bLoadingGameList = FALSE;
    BOOL m_bTreeTipAdded = FALSE;  // the tree's tip goes in once, at the first load
    BOOL m_bLoaded = FALSE;  // a load or a rebuild has ended
    HTREEITEM m_hRemembered = nullptr;
    MenuChooser m_menuChooser;
    std::vector<std::unique_ptr<CGameRegistry>> m_versionGames;  // read their installed version
    std::vector<std::unique_ptr<CGameRegistry>> m_plainGames;
    std::string m_strTestWebBase, m_strTestDownloadBase;
    // The frame the paint measured: top and bottom heights, left and right
    // widths.
    int m_nFrameTop = 0, m_nFrameBottom = 0, m_nFrameLeft = 0, m_nFrameRight = 0;
    BOOL m_bConfigured = FALSE;

    CAdminTools m_admin;
};
