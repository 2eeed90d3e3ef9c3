// The lobby's main window: a skinned, captionless dialog (template 102)
// that runs modally for the program's whole life. The game-tree pane on the
// left (category tabs, user information, game tree, search bar), the tab
// area on the right (the hall page and one tab per open room), the row of
// web buttons and the window buttons at the top. It owns every long-lived
// object of the hall: the settings, the saved logins, the two skins, the
// room connections and the open rooms, the hot-key window, the hint and
// notice pop-ups.
//
// The scene skin (skin\SceneSkin.xml) paints the window and places each
// control by its Unit entry; the dialog skin (skin\dlgbk.xml) paints the
// other dialogs. The layout code of a unit moves its control with the
// splitter offset (m_nSkinOffsetX).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hall/admin/LoginWatch.h"
#include "hall/login/LoginDialogHost.h"
#include "hall/panels/DlgGameTree.h"
#include "partner/PartnerGameStart.h"
#include "net/wire/LoginServices.h"
#include "ui/dialogs/DlgHotKey.h"
#include "ui/dialogs/DlgNoticePopup.h"
#include "ui/dialogs/DlgSearchBar.h"
#include "ui/dialogs/DlgTimedHint.h"
#include "hall/panels/DlgUserInfoPanel.h"
#include "GdiObject.h"
#include "ui/skin/HallMainWindow.h"
#include "ui/controls/HyperLink.h"
#include "store/LoginLog.h"
#include "hall/window/MainWindowRules.h"
#include "hall/web/DlgWebBrowser.h"
#include "net/http/HttpAddress.h"
#include "room/match/AdminRoomHub.h"
#include "room/session/RoomHub.h"
#include "store/Setting.h"
#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinConfig.h"
#include "ui/skin/SkinDialog.h"
#include "ui/tabs/SkinTabCtrl.h"
#include "ui/controls/SplitterBar.h"
#include "ui/controls/ToolTipCtrlEx.h"

class CDlgRoom;
class CDlgUserInfo;
class CDlgLogin;
class CDlgWebPrompt;
struct stWebPromptPage;
class CZNetworkManager;

// Periods the tests shorten; the lobby's own values by default.
struct stHallTimings
{
    UINT antiAddictionMs = 3600000;  // timer 6: one hour of play
    int loginWaitSeconds = 60;       // the hall login's waiting tip, then command 2025
    int enterRoomWaitSeconds = 30;   // an entered room's user list, then command 1025
    UINT roomKeepAliveMs = 30000;    // each room's keep-alive period
    UINT roomChatPaceMs = 5000;      // timer 2: the next room chat line may go
};
extern stHallTimings g_HallTimings;

class CViduDezoDlg : public CSkinDialog,
                     public IHallMainWindow,
                     public IRoomHub,
                     public ILoginDialogHost,
                     public IHallLoginSteps,
                     public IGameTreeOwner,
                     public IAdminRoomHub,
                     public IPartnerGameHost,
                     public IUserInfoPanelOwner
{
public:
    CViduDezoDlg();
    ~CViduDezoDlg() override;

    // IHallMainWindow
    WORD GetBossKey() const override;
    void SetBossKey(WORD value) override;
    WORD GetShowTopKey() const override;
    // Every room tells its game client to hide.
    void SendBossKeyToRooms() override;
    void BringToFront() override;
    void ShowHintPopup(const std::string& text, int seconds, HWND target, UINT command, WPARAM value) override;
    void HideHintPopup() override;
    void SaveLoginHistory() override;
    void FinishLogin(int flag) override;
    void ShowHallPage(const std::string& url, BOOL force, const std::string& postData) override;

    // IRoomConnectionOwner (window/RoomHub.cpp): the rooms' connections.
    HWND GetOwnerWindow() const override { return m_hWnd; }
    int OnRoomPackage(CPackage& package, uint32_t length, int roomId, BOOL fromServer) override;
    void DropRoomSocket(CZSocket* socket) override;
    void AttachGameSocket(CZSocket* socket) override;
    IRoomWindow* FindRoomWindow(int roomId) override;
    // FALSE when a game runs in the room and force is not set.
    int CloseRoom(int roomId, int force) override;
    void OnRoomConnectionClosed(int roomId, CZSocket* socket) override;

    // IRoomHub: rooms in tabs after the hall page, at most seven.
    CDlgRoom* FindRoom(int roomId) override;
    BOOL SelectRoomTab(int roomId) override;
    BOOL OpenRoom(stRoomInfo* room, CGameRegistry* game) override;
    void PromptHallUpgrade(int flag) override { AskHallUpgrade(flag); }
    // The notice in the first free of the five pop-ups (slot 4 when all show).
    void ShowNotice(const std::string& text, int value) override;
    int OnMatchServerPackage(CPackage& package) override;
    void RefreshUserInfoPanel() override;
    BOOL IsSchoolEdition() const override { return FALSE; }
    std::unique_ptr<CDlgWebBrowser> MakeWebPage() override;
    HIMAGELIST GetUserFaces(BOOL small) const override;
    const CSetting* GetSetting() const override { return m_bLoggedIn ? &m_setting : nullptr; }
    // What the rooms ask besides (RoomWindowServices.cpp).
    stRoomChatPages GetChatPages() const override;
    CSetting* GetPersonalSetting() override;
    // Whether the page lies on one of the portal's origins (HallPages.cpp),
    // its scheme, host and port all alike: the script object and the rooms'
    // new-user pages go only there. The address as text is read by the one
    // address reader first.
    bool IsPortalPage(const std::string& address) const;
    bool IsPortalPage(const stHttpAddress& address) const override;
    // Whether it lies on one that the program folder's own files name: only
    // there does a room's new-user page carry the user's password.
    bool IsInstalledPortalPage(const std::string& address) const;
    bool IsInstalledPortalPage(const stHttpAddress& address) const override;
    CDlgHotKey* GetHotKeys() override;
    void OpenHallPage(const std::string& linkKey, const std::string& postBody) override;
    // RoomGameSettings.cpp
    BOOL OpenGameSettings(HWND owner, stRoomInfo* room, CGameRegistry* game, IGameSettingRoom* voice) override;
    void DownloadRoomGame(stRoomInfo* room, IDownloadTableView* view, int table, int seat) override;

    // TRUE when no room's game client runs (also without rooms).
    BOOL NoGameRunning() const;
    // IAdminRoomHub: what the current tab's room sends to its server; 0 on
    // the hall tab.
    int SendToCurrentRoom(CPackage& package) override;
    int SendNoticeToCurrentRoom(int32_t noticeClass, int32_t a, int32_t b, int32_t c, const char* text) override;
    size_t GetOpenRoomCount() const { return m_rooms.size(); }
    CZNetworkManager* RoomConnections() const { return m_pRoomConnections.get(); }

    // ILoginDialogHost: the login dialog's hand-over, the start of the hall
    // login (the waiting tip for 60 s, then command 2025), cancel, the
    // clear-user button, its pages and hosts.
    void HandOverLogin(const std::string& userName, const std::string& password, BOOL autoLogin) override;
    int BeginHallLogin() override;
    void RemoveSavedLogin(const std::string& userName) override;
    std::unique_ptr<IWebPage> CreateNewsPage() override;
    int GetDefaultGameType() const override;
    BOOL RunRegistrationDialog(HWND owner, std::string& userName, std::string& password) override;
    stLoginPortalHosts GetLoginPortalHosts() const override;

    // IHallLoginSteps: what the login reply asks of the main window.
    void OnHallLoginDone(int loggedIn) override;
    void RecordLoginWatch(int code, int value1, int value2) override { m_loginWatch.Record(code, value1, value2); }

    // IGameTreeOwner (window/HallGameTree.cpp)
    void ShowLoginDialog() override;
    CSetting& GetTreeSetting() override { return m_setting; }
    void ShowTreePage(const std::string& url) override;
    BOOL OfferHallUpgrade() override;
    const CSkinConfig* GetSceneSkin() const override { return m_pSceneSkin.get(); }
    BOOL LaunchInstalledGame(const std::string& gameKey) override;
    IPartnerGameHost& PartnerHost() override { return *this; }
    std::string GameKeyToOpenAfterLoad() const override;
    CToolTipCtrlEx* GetToolTips() override { return m_toolTip.m_hWnd ? &m_toolTip : nullptr; }

    // IPartnerGameHost
    std::string GetLoginUserName() const override;
    std::string GetLoginPassword() const override;
    bool IsAntiAddictionHintDue() const override;
    void ShowAntiAddictionHint() override;
    void OpenWebAddress(const std::string& url) override;

    // FALSE when the lobby is as new as the server's hall version. Else TRUE
    // when only checking; otherwise asks whether to upgrade, starts the
    // upgrade agent on Yes and ends the program after Yes as after No.
    BOOL AskHallUpgrade(BOOL checkOnly);
    // The address of a link key of the region file, or its built-in page.
    std::string GetRegionLink(const std::string& key) const override;

    // IUserInfoPanelOwner (window/UserInfoPages.cpp): besides the region's
    // links, the hall page and the user faces above.
    std::string GetAccountPageBase() const override;
    std::time_t GetReferenceTime() const override;
    CDlgUserInfoPanel& UserInfoPanel() { return m_userInfoPanel; }
    // The loan reminder's "还款": the loan state, then the panel repays.
    void RepayLoanFromReminder();
    // Command 1001: the user information window, made once and refreshed
    // when open.
    void OpenUserInfo();
    void CloseUserInfo();
    CDlgUserInfo* UserInfoWindow() const { return m_pUserInfo; }
    // The tear-down, then the dialog ends with IDCANCEL.
    void Shutdown() override;

    BOOL IsLoggedIn() const override { return m_bLoggedIn; }
    CDlgWebBrowser* HallPage() const { return m_pHallPage.get(); }
    CDlgWebBrowser* AdPage() const { return m_pAdPage.get(); }
    // The portal's origins that the program folder's own files name: those
    // of PortalHosts.ini's hosts, SceneConfig.xml's web bases and pages, and
    // the region file's links.
    std::vector<stHttpOrigin> GetInstalledPortalOrigins() const;
    // Those and the origins that downloaded files name: config.xml's web
    // and account bases and start-message pages, the game tree's item and
    // new-user pages.
    std::vector<stHttpOrigin> GetPortalOrigins() const;
    CDlgNoticePopup* NoticeSlot(int slot) const { return m_notices[slot].get(); }
    CDlgTimedHint* HintPopup() const { return m_pHintPopup.get(); }
    CSkinTabCtrl& RoomTabs() { return m_roomTabs; }
    CSkinTabCtrl& CategoryTabs() { return m_categoryTabs; }
    CSetting& Settings() { return m_setting; }
    CDlgGameTree& GameTree() { return m_gameTree; }
    CDlgLogin* LoginDialog() const { return m_pLoginDlg.get(); }
    CDlgWebPrompt* StartMessage() const { return m_pStartMessage.get(); }
    CLoginWatch& LoginWatch() { return m_loginWatch; }

    // Posted to itself after a login's queued input: wParam whether logged in.
    static constexpr UINT WM_SHOW_LOGIN_NOTICES = WM_APP + 1;
    // Posted to itself after a room's queued input: no values.
    static constexpr UINT WM_ROOM_NOT_CONNECTED = WM_APP + 2;
    // Timer ids of the window.
    static constexpr UINT_PTR kTimerLoginDialog = 1;
    static constexpr UINT_PTR kTimerSpeaking = 2;
    static constexpr UINT_PTR kTimerStartBlock = 3;
    static constexpr UINT_PTR kTimerAutoLogin = 4;
    static constexpr UINT_PTR kTimerRepaint = 5;
    static constexpr UINT_PTR kTimerAntiAddiction = 6;
    static constexpr UINT_PTR kTimerRunRoom = 7;

protected:
    // Every web page of the window and its rooms; tests record through it.
    virtual std::unique_ptr<CDlgWebBrowser> CreateWebPage(HWND parent, BOOL framed);

    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(UINT code, UINT id, HWND control) override;
    void OnPaint() override;
    void OnSize(UINT type, int width, int height) override;
    void OnTimer(UINT_PTR id) override;
    LRESULT OnNcHitTest(POINT screenPoint) override;
    LRESULT OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnClose() override;
    void OnDestroy() override;
    void OnHotKey(int id, UINT modifiers, UINT key) override;

private:
    // Start-up steps of OnInitDialog.
    BOOL CheckInstallation();
    void LoadSkins();
    void BindControls();
    void AddSkinToolTips();
    void CreatePanes();
    void SetUpPages();
    // Layout for a client size.
    void Layout(int width, int height);
    void LayoutPane(const RECT& area);
    void LayoutWebButtonRow();
    void PlaceRoomPages();
    void TogglePane();
    void Maximize();
    void Restore();
    HWND HallPageWindow() const { return m_pHallPage ? m_pHallPage->m_hWnd : nullptr; }
    // A page of SceneConfig.xml (HOMEPAGE, RICH, ...); empty when it has none.
    std::string ScenePage(const char* name) const;
    // The close choice: "关闭大厅" or "换名登录".
    void AskClose();
    // "关闭大厅": the closing page (message page 1), the rooms closed, the
    // tear-down, the end of the window's run.
    void CloseLobby();
    void ShowClosingMessage();
    void ChangeUser();
    // Every way the user leaves what the lobby waits for comes here:
    // "换名登录", "关闭大厅" (before its closing page), and the tear-down
    // of the login dialog's cancel and of the window's end. What the
    // waits' ends left waiting for the user's input (PostAfterQueuedInput)
    // is taken back: for this window and every window inside it when the
    // user changes (the login's steps in the game tree panel and its
    // connection, the login's notices, the rooms' failed connects), and
    // for every window of the lobby when it ends (the login dialog's proxy
    // test too).
    void LeaveWaits(bool lobbyEnds);
    // What a login shows once the user's input queued meanwhile has been
    // handled (WM_SHOW_LOGIN_NOTICES): the start message, the loan reminder.
    void ShowLoginNotices(int loggedIn);
    void ShowLoanReminder();
    // The message pages of the remote configuration, one shown after a
    // login, one as the lobby closes; no address when it names none.
    static constexpr int kLoginMessagePage = 0;
    static constexpr int kClosingMessagePage = 1;
    stWebPromptPage MessagePage(int entry) const;
    void ShowStartMessage();
    void TearDown();

    // Rooms (window/RoomHub.cpp).
    // TRUE when the room is not to be opened: open already, or seven open.
    BOOL CanOpenRoom(const stRoomInfo& room);
    BOOL CreateRoomWindow(stRoomInfo* room, CGameRegistry* game, const std::string& caption,
                          const std::string& path);
    // A room whose connect could not start: its message, once the input
    // queued while its server's name was looked up has been handled
    // (WM_ROOM_NOT_CONNECTED, the names in m_roomsNotConnected).
    void ShowRoomNotConnected();
    // The tab caption (the room's game) and the room's path in the tree.
    std::string DescribeRoom(const stRoomInfo& room, std::string& path) const;
    void DiscardRoomWindow(CDlgRoom* room, CZSocket* socket);
    int FindRoomTab(int roomId) const;
    // After the current room tab changed: the pane and the rooms' dialogs.
    void OnRoomTabShown(int roomId);
    LRESULT OnRoomTabMessage(UINT msg, WPARAM roomId, LPARAM control);
    void ShowRoomTabMenu(int roomId);
    void OnEnterRoomTimeout(int roomId);
    // Tells the user and gives TRUE when a room's game client runs.
    BOOL RefuseWhileGameRuns();
    // Every open room, closed with force.
    void CloseAllRooms();
    // The run command's room of the test portal (window/RunRoom.cpp).
    void OpenRunRoom();
    // Start mode 10 (window/LoginWatchMode.cpp): the login watch runs and
    // the login dialog keeps the start block's name and password.
    BOOL IsLoginWatchMode() const;
    void StartLoginWatch();
    void FillLoginDialogForWatch();

    // The category tabs above the game tree (window/HallGameTree.cpp).
    void SetUpCategoryTabs();
    // The look the room and category tabs share, at their side.
    void StyleTabs(CSkinTabCtrl& tabs, int position, const RECT& margins);
    void OnCategorySelected(int category);

    // Messages of the window.
    LRESULT OnCopyData(const COPYDATASTRUCT* data);
    void HandleStartBlock();
    void OnAntiAddictionTick();
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnCaptionDoubleClick(POINT clientPoint, int band);
    void OnSplitterMoved(int pixels);
    void OnWebCommand(UINT id);
    void OnHallOptions();

    CSkinButton& Button(UINT id) { return m_buttons[id]; }
    RECT UnitRect(UINT id, int width, int height) const;
    BOOL HasUnit(UINT id) const;

    std::unique_ptr<CSkinConfig> m_pDialogSkin;
    std::unique_ptr<CSkinConfig> m_pSceneSkin;
    CSetting m_setting;
    CLoginLog m_loginLog;
    CDlgHotKey m_hotKey;
    WindowPtr<CDlgTimedHint> m_pHintPopup;
    WindowPtr<CDlgNoticePopup> m_notices[kNoticeSlots];
    WindowPtr<CZNetworkManager> m_pRoomConnections;
    std::map<uint32_t, CDlgRoom*> m_rooms;  // owned; released by CloseRoom
    int m_nMenuRoomId = 0;                  // the room of the tab menu
    std::unique_ptr<stRoomInfo> m_pRunRoom;  // the run command's room record
    std::unique_ptr<CGameRegistry> m_pRunGame;  // and its game's, in a table room
    std::map<UINT, CSkinButton> m_buttons;
    CSkinTabCtrl m_roomTabs;
    CSkinTabCtrl m_categoryTabs;
    CSplitterBarV m_splitter;
    CHyperLink m_scrollLink;
    CToolTipCtrlEx m_toolTip;
    std::unique_ptr<CDlgWebBrowser> m_pHallPage;  // tab 0, framed
    std::unique_ptr<CDlgWebBrowser> m_pAdPage;
    CDlgGameTree m_gameTree;
    WindowPtr<CDlgLogin> m_pLoginDlg;
    WindowPtr<CDlgWebPrompt> m_pStartMessage;
    std::vector<std::string> m_roomsNotConnected;
    CDlgUserInfoPanel m_userInfoPanel;
    CDlgUserInfo* m_pUserInfo = nullptr;  // deletes itself when its window goes
    WindowPtr<CDlgSearchBar> m_pSearchBar;
    CFont m_tabFont;
    HIMAGELIST m_hTabButtons = nullptr;
    HIMAGELIST m_hTreeImages = nullptr;
    HICON m_hWindowIcon = nullptr;

    BOOL m_bLoggedIn = FALSE;
    bool m_bClosing = false;  // 关闭大厅 was answered: the lobby only ends
    BOOL m_bPaneHidden = FALSE;
    BOOL m_bTornDown = FALSE;
    int m_nSavedOffset = 0;
    int m_nPaneWidth = 0;
    int m_nRowScroll = 0;
    RECT m_rcButtonBand = {};  // left, top, right, bottom of the web-button row
    int m_nButtonWidth = 0;
    int m_nHours = 0;
    ATOM m_nAtom = 0;
    CLoginWatch m_loginWatch;
};
