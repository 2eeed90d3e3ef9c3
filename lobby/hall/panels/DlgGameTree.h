// The game tree panel of the main window's left pane (template 248). It owns
// the remote hall configuration (read at set-up, fetched by its threads),
// the user figures and the hall login: the choice of a login server, the
// ring of the others and the one login connection, and the game tree that
// a login loads into its tree control.
#pragma once

#include <windows.h>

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
    // The user's settings as far as they are read: the tree's filters and
    // the games of "我的游戏".
    virtual const CSetting& GetTreeSetting() const = 0;
    // A room of the tree, double-clicked.
    virtual BOOL OpenRoom(stRoomInfo* room, CGameRegistry* game) = 0;
};

// Waits the tests shorten; the lobby's own values by default.
struct stGameTreeTimings
{
    DWORD configPollMs = 100;     // the hall login waits for config.xml in polls ...
    int pollsWithLocalCopies = 300;  // ... at most this many when config.xml and region.xml exist
    int pollsWithoutCopies = 500;
    DWORD gameListPauseMs = 100;  // after each attempt of a game-list load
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

    // TRUE while a game list is being loaded; "换名登录" waits for it.
    BOOL IsLoadingGameList() const { return m_bLoadingGameList; }

    // Starts the hall login: waits for the remote configuration, reads the
    // login servers and connects to one. FALSE when it could not start (its
    // message has been shown).
    BOOL ConnectHallServer();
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

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnSize(UINT type, int width, int height) override;
    void OnTimer(UINT_PTR id) override;
    LRESULT OnNotify(NMHDR* header) override;

private:
    BOOL ReadSceneConfig();
    void CreateTreeControl();
    void OnTreeDoubleClick();
    void LoadOutshowImages();
    void OnGameListFailed(int sum, int second);
    void OnGameListLoaded();
    void ConnectToServer(int index);
    // Drops the login connection; the object goes once the message that
    // may be calling into it has returned.
    void DeleteConnection();

    IGameTreeOwner* m_pOwner = nullptr;
    std::unique_ptr<CHallConfigLoader> m_pConfig;
    COutshowImages m_figures;
    std::string m_strTreeFile;
    std::unique_ptr<CZHallNetworkManager> m_pConnection;
    std::vector<std::unique_ptr<CZHallNetworkManager>> m_retired;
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
    BOOL m_bConfigured = FALSE;

    CAdminTools m_admin;
};
