// The window of one open room, a page of the lobby's room tabs: its body (the
// table view of a table room, a web view in web and chat rooms), the chat panels in tabs at the right
// with the room's own chat first, the room's users, and the room protocol
// object that every package of the room reaches through OnPackage.
//
// The room closes only through its hub: it posts a close request, and the
// hub releases the window with ReleaseRoomWindow, which marks it closed and
// disposes of it (it waits for a handler of the room still on the stack).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Dialog.h"
#include "hall/account/CoinExchangeOwner.h"
#include "GdiObject.h"
#include "net/wire/RoomServices.h"
#include "room/core/RoomPackages.h"
#include "room/core/RoomProps.h"
#include "room/dialogs/ChatInputOwner.h"
#include "room/dialogs/core/ChatLineRules.h"
#include "room/panels/RoomPanelOwner.h"
#include "room/session/RoomHub.h"
#include "room/table/view/TableViewOwner.h"
#include "room/window/RoomTabFollower.h"
#include "store/LevelList.h"
#include "store/PropCatalogues.h"
#include "store/TableCondition.h"
#include "ui/controls/SplitterBar.h"
#include "ui/core/RecordPool.h"
#include "ui/tabs/SkinTabCtrl.h"

class CDlgChatGroup;
class CDlgCoinExchange;
class CDlgChatGroupBar;
class CDlgFindSeat;
class CDlgVoiceGroupList;
class CDlgChatInputBar;
class CGameRegistry;
class IVoiceGroupListOwner;
class CRoomSession;
class CSkinConfig;
class CSkinMenu;
class CTableView;
class CZSocket;
struct stRoomInfo;

class CDlgRoom : public CDialog,
                 public IRoomWindow,
                 public IRoomPanelOwner,
                 public ITableViewOwner,
                 public ICoinExchangeOwner,
                 public IChatInputOwner
{
public:
    static constexpr UINT_PTR kKeepAliveTimer = 1;
    static constexpr UINT_PTR kStartGuardTimer = 2;
    static constexpr UINT kKeepAliveMs = 30000;
    static constexpr int kMaxRoomNameBytes = 255;
    static constexpr int kRightPaneWidth = 330;

    explicit CDlgRoom(HWND parent);
    ~CDlgRoom() override;

    // Set-up by the hub, in this order, before Create.
    void SetHub(IRoomHub* hub) { m_pHub = hub; }
    void SetRoomInfo(stRoomInfo* room);
    // A copy of the record that the room keeps for its whole life: the game
    // tree rebuilds its records when the category or the favourites change.
    void KeepRoomInfo(const stRoomInfo& room);
    void LoadRoomTables(CGameRegistry* game);
    void SetSkinConfig(CSkinConfig* scene) { m_pSkin = scene; }
    void SetSkinConfig2(CSkinConfig* dialogs) { m_pSkin2 = dialogs; }
    void SetRoomName(const std::string& name);
    void SetRoomPath(const std::string& path) { m_strRoomPath = path; }
    void SetRoomId(int roomId) { m_nRoomId = roomId; }
    // The keep-alive period; tests shorten it.
    void SetKeepAlivePeriod(UINT milliseconds) { m_nKeepAliveMs = milliseconds; }
    BOOL Create(HWND parent) { return CDialog::Create(parent); }
    BOOL IsBodyCreated() const { return m_bBodyCreated; }
    void SetServerSocket(CZSocket* socket);
    void SetGameSocket(CZSocket* socket) { m_pGameSocket = socket; }

    // The package entry of the hub; 0 once the room is closed.
    int OnPackage(CPackage& package, int length, BOOL fromServer, int roomId);
    // Shuts the socket down and forgets it when it is one of the room's: 1,
    // else 0.
    int CloseSocket(CZSocket* socket);
    // Sends the leave request, lets the users and chat rooms go.
    void LeaveRoom();

    int GetRoomId() const { return m_nRoomId; }
    IRoomHub* GetHub() const { return m_pHub; }
    CRoomSession* GetSession() const { return m_pSession.get(); }
    CZSocket* GetServerSocket() const { return m_pServerSocket; }
    CZSocket* GetGameSocket() const { return m_pGameSocket; }
    const std::string& GetRoomPath() const { return m_strRoomPath; }
    const stRoomOptions& GetRoomOptions() const { return m_options; }

    // Users.
    stRoomUser* FindUserRecord(uint32_t userId);
    const stRoomUser* GetOwnUser() const;
    std::string GetUserDisplayName(uint32_t userId) const;
    // A user of the room (replacing the record of the same id); its row in
    // the room's chat panel unless a list of users is being read.
    void AddUser(stRoomUser&& user, BOOL showRow = TRUE);
    void RemoveUser(uint32_t userId);
    void ClearRoomChatUsers();
    void RefreshUserRow(uint32_t userId);
    void OnUserStateChanged(uint32_t userId, int32_t state, int16_t table, int16_t seat, BOOL listFlag);
    void OnUserStateNotice(uint32_t userId, int32_t state);
    size_t GetUserCount() const override { return m_users.size(); }

    // Tables of a table room (nothing in other rooms).
    CTableView* GetTableView() const { return m_pTableView.get(); }
    void SetTableCount(int count);
    // The most tables a table list may give this room, for its layout's seats.
    int MostTables() const;
    // The table's lock flag and the stake it plays for.
    void SetTableValues(int16_t table, uint8_t locked, int32_t stake);
    // The table takes the highest state of the users seated at the user's
    // table.
    void UpdateTableState(const stRoomUser& user);
    // A user leaves a table: the own game client hears of it when it was the
    // own table (904); the user then has no table or seat.
    void OnUserLeftTable(uint32_t userId);
    // The table password prompt of the server: OK sends the sit-down request
    // with the typed password and returns TRUE; Cancel returns FALSE.
    BOOL AskTablePassword(int table, int seat, const std::string& prompt);
    // The user's table-join conditions of the room's game, with watching and
    // invitations as the personal settings say, to the room server.
    void SendTableConditions();

    // Chat and notices.
    void OnReceiveChat(const stChatLine& line);
    void ShowSystemLine(uint32_t chatId, const std::string& text);
    void ShowNoticeBox(const std::string& text);
    void ShowNoticeLine(const std::string& text);
    void ShowRoomSystemMessage(const std::string& text);

    // Chat rooms and tabs.
    CDlgChatGroup* OpenChatRoom(uint32_t chatId, const std::string& name, BOOL addOwnUser, int mode, int ownerId);
    BOOL SelectChatRoom(uint32_t chatId);
    // -1 closes every panel, the room's own too.
    BOOL CloseChatRoom(uint32_t chatId, BOOL kicked);
    CDlgChatGroup* FindChatPanel(uint32_t chatId) const;
    CDlgChatGroup* GetRoomChatPanel() const { return m_pRoomChat; }
    uint32_t GetCurrentChatId() const { return m_nCurrentChatId; }
    CSkinTabCtrl& ChatTabs() { return m_chatTabs; }
    void Relayout();
    // Chat rooms open in the whole lobby.
    static int GetOpenChatRoomCount();

    // Chat rooms (DlgRoomChatRooms.cpp). TRUE, after telling the user, when
    // the room holds its three chat rooms.
    BOOL CheckChatRoomLimit();
    void AddChatRoomMember(uint32_t chatId, uint32_t userId);
    // The panel's answer, 0 without a panel.
    int SetChatRoomMicState(uint32_t chatId, uint32_t userId, int state);
    // The rows of the voice group list of a chat room's room.
    void UpdateVoiceGroupRow(int chatId, const std::string& name, int adminId, int memberCount, uint8_t voice,
                             uint8_t password);
    void RemoveVoiceGroupRow(int chatId);
    CDlgVoiceGroupList* GetVoiceGroupList() const { return m_pVoiceList.get(); }
    // The game's volume and sensitivity to the panel of the chat room, or
    // to every panel for -1.
    void ApplyVoiceVolume(int chatId);
    void ApplyVoiceSensitivity(int chatId);
    // Voice panels register their push-to-talk key again.
    void ReapplyVoiceKeys();
    // The create command: the limits, the dialog, the request.
    void CreateChatRoom();
    // OK sends the join request with the typed password.
    BOOL AskChatRoomPassword(int chatId, BOOL wrong);
    void OnChatRoomMemberJoined(int chatId, int userId, int adminId, int memberCount);
    void OnChatRoomCreated(int chatId, int creatorId, const std::string& name, int voice, int password);
    void OnChatRoomLeft(int chatId, int userId, uint8_t kicked, int adminId, int memberCount);

    // Invitations (DlgRoomInvites.cpp): the user to the own table, or into
    // the chat room of a chat tab; FALSE when nothing could be sent.
    BOOL InviteToTable(uint32_t userId);
    BOOL InviteToChatRoom(uint32_t userId, int tabIndex);
    // An accepted table invitation: the table view seats the user there.
    void GoToInvitedTable(int table, const std::string& password);

    // Room options (type 105).
    BOOL OnRoomOptions(CPackage& package);
    void SwitchToPracticeCoins();

    // The room and the lobby.
    void ShowInLobby();
    void OnConnectionLost();
    // Posts the close request to the hub (the room keeps its id in it).
    void RequestClose(const stRoomCloseRequest& request);
    BOOL CanLeave() const;
    void StopStartGuard() { KillTimer(kStartGuardTimer); }

    // The game client (DlgRoomGame.cpp): started as a child program that
    // connects back to the lobby's listening port and registers for this
    // room; watched until it ends.
    static constexpr UINT_PTR kExitWatchTimer = 0;
    static constexpr UINT kExitWatchMs = 500;
    static constexpr UINT kStartGuardMs = 10000;
    static constexpr int kRestartSeconds = 15;
    // The exit watch, the start guard and the restart question's countdown;
    // tests shorten them. Before Create.
    void SetGameTimers(UINT exitWatchMs, UINT startGuardMs, int restartSeconds);
    // The server's start order (64): starts, restarts or tells the client.
    void StartGame(int userId, int state);
    void StartGameWithTip(BOOL showTip);
    void LaunchGameClient();
    BOOL StartOrActivateGame() override;
    BOOL IsGameRunning() const;
    void TerminateGame();
    BOOL HideGame();
    BOOL IsGameStarted() const { return m_bGameStarted; }
    // What the room data for the game client carries.
    int32_t GetTableStake(int16_t table) const;
    const CLevelList& GetLevels() const { return m_levels; }
    const CLevelList& GetWealthLevels() const { return m_wealthLevels; }
    const CPropList& GetPropList() const { return m_props; }
    const CPropPackageList& GetPropPackages() const { return m_propPackages; }
    const CStorePropList& GetStoreProps() const { return m_storeProps; }

    // Props (DlgRoomProps.cpp): the server's prop packages (601 to 610,
    // 612); both lists to a game client that connects for the first time;
    // the balances a prop gain brought.
    BOOL OnPropPackage(int32_t type, CPackage& package);
    BOOL SendPropsToGame();
    void UpdateOwnBalances(int32_t gameCoins, int32_t secondBalance);
    const CRoomProps& GetRoomProps() const { return m_roomProps; }
    // The room's new-user page hears of the own user's arrival
    // (DlgRoomWebPage.cpp); always TRUE.
    BOOL NotifyRoomWebPage();

    // Typed chat (DlgRoomChatSend.cpp) and the chat input bar
    // (DlgRoomChatBar.cpp).
    void SendChatLine(const std::string& text) override;
    void RecallSentLine(int direction) override;
    void OpenFontChooser(const RECT& button) override;
    void OpenFacePicker(const RECT& button) override;
    void OpenPhraseMenu() override;
    CSkinConfig* GetChatSkin() override { return m_pSkin; }
    // A modal step of one of the room's own windows (the bar's length
    // message, the voice group list's double click, the table view's seat
    // questions and menu): a room closed meanwhile is deleted only after the
    // step has returned.
    void KeepOpenDuring(const std::function<void()>& modalStep) override;
    // A command of the phrase menu, 9800 + the phrase's number.
    void OnPhraseCommand(UINT command);
    CDlgChatInputBar* GetChatInputBar() const { return m_pInputBar.get(); }
    HWND GetChatInputBarWindow() const;
    const CSentLineHistory& GetSentLines() const { return m_sentLines; }
    stRoomChatPages GetChatPages() const;
    // The room's settings (DlgRoomSettings.cpp): a table room's table
    // conditions, sent at once on OK; a chat room's game settings.
    void OpenSettings();
    const stTableCondition& GetTableCondition() const { return m_tableCondition; }

    // The user menu (DlgRoomUserMenu.cpp): built for a user of a chat panel
    // (chat id 0: the room's own) and tracked at the cursor; the chosen
    // command comes back to the room. The user id, or 0 when no menu shows.
    static constexpr UINT kClearNegativeScore = 32805;
    static constexpr UINT kKickFromChatRoom = 20010;
    static constexpr UINT kFirstChatRoomInvitation = 21000;  // + the chat tab
    static constexpr UINT kLastChatRoomInvitation = 21010;
    uint32_t BuildUserMenu(uint32_t chatId, uint32_t userId);
    uint32_t GetInviteTarget() const { return m_nInviteTarget; }
    // What tracks the menu and returns the chosen command; tests put their
    // own in its place. Null restores the default.
    using UserMenuTracker = UINT (*)(CSkinMenu& menu, POINT screenPoint, HWND owner);
    static void SetUserMenuTracker(UserMenuTracker tracker);

    // The coin exchange (DlgRoomCoins.cpp): one dialog per room, made on
    // first use, shown again on later requests (the game client's 914, the
    // chat-group bar's coin button).
    void OpenCoinExchange();
    CDlgCoinExchange* GetCoinExchange() const { return m_pCoinExchange.get(); }
    // With the room's tab: hides the open dialog, and shows it again when
    // the tab comes back (a dialog the user closed stays closed).
    void ShowCoinExchangeWithTab(BOOL tabShown);
    // ICoinExchangeOwner: the balances after an exchange; with tellGame a
    // 914 {0, L币, game coins} to the game client too.
    HWND GetCoinExchangeOwnerWindow() const override { return m_hWnd; }
    void SendCoinsToGame(int32_t gameCoins, int32_t prepaid, BOOL tellGame) override;
    // The find-seat dialog (DlgRoomFindSeat.cpp): made on first use, shown
    // with the room's tab, gone with the room.
    void OpenFindSeat();
    // Exactly one of the kinds is set; TRUE when the table view found a seat.
    BOOL FindSeat(BOOL oneEmpty, BOOL twoEmpty, BOOL occupied, BOOL emptyTable);
    void SitDownFromFindSeat();
    // 1 when the table view was asked, 0 when refused, else the own state.
    int StandUp();
    // The dialog ends: the room no longer shows or deletes it.
    void ForgetFindSeat(CDlgFindSeat* dialog);
    CDlgFindSeat* GetFindSeat() const { return m_pFindSeat; }
    // The room's own pop-ups show with its tab and hide with another's.
    void ShowRoomDialogs(BOOL shown);

    // The chat-group bar over the tables and the skinned frame round the
    // body (DlgRoomSkin.cpp).
    CSkinConfig* GetSceneSkin() const { return m_pSkin; }
    CDlgChatGroupBar* GetGroupBar() const { return m_pGroupBar.get(); }
    // A button of the bar, by its control id.
    void OnGroupBarCommand(UINT id);
    // Where the frame is painted (client coordinates).
    const RECT& GetSkinFrame() const { return m_rcSkinFrame; }
    // Paints the frame from the nine pictures of the skin folder.
    void PaintRoomSkin(HDC dc);

    // Closed by the hub: packages are ignored from now on.
    BOOL IsClosed() const { return m_bClosed; }
    // Marks the room closed and disposes of it; the hub's last step of
    // closing a room.
    friend void ReleaseRoomWindow(CDlgRoom* room);

    // Escape never closes the room.
    BOOL PreTranslateMessage(MSG* msg) override;

    // IRoomWindow
    HWND GetRoomWindowHandle() const override { return m_hWnd; }
    std::string GetRoomName() const override { return m_strRoomName; }
    BOOL IsWaitingForGameClient() const override;
    void OnGameConnected() override;
    void SendTableUsersToGame() override;
    CZSocket* RelayTarget(int32_t type, BOOL fromServer) override;

    // IRoomPanelOwner
    HWND GetRoomWindow() const override { return m_hWnd; }
    const stRoomUser* FindUser(uint32_t userId) const override;
    std::vector<const stRoomUser*> GetUsers() const override;
    void ForEachUser(const std::function<void(const stRoomUser&)>& visit) const override;
    enRoomKind GetRoomKind() const override { return static_cast<enRoomKind>(m_nRoomKind); }
    bool IsPracticeRoom() const override { return m_bPractice != FALSE; }
    bool HidesIdentities() const override { return m_options.bHideIds != 0; }
    int32_t GetWealthBase() const override;
    int16_t GetColumnFlags() const override;
    std::string GetLevelTitle(int32_t score) const override { return m_levels.GetTitle(score); }
    std::string GetWealthTitle(int32_t coins) const override { return m_wealthLevels.GetTitle(coins); }
    // A right click in a chat panel's list: the user menu.
    void OnMemberRightClick(int chatId, uint32_t userId) override;
    CDlgUserTip* GetUserTip() override;
    void SendMicState(int chatId, int on) override;
    int GetAudioKey() const override;
    int GetVolumeSensitivity() const override;
    int GetMicActiveType() const override;
    HIMAGELIST GetSmallFaceImages() const override;
    HIMAGELIST GetFaceImages() const override;

    // ITableViewOwner
    const stRoomUser* FindRoomUser(uint32_t userId) override { return FindUser(userId); }
    bool IsWealthRoom() override { return GetWealthBase() > 0; }
    CGameRegistry& GetGameRecord() override { return *m_pGame; }
    HIMAGELIST GetFaceImageList() override { return GetFaceImages(); }
    // Settles the stake, then sends the sit-down request.
    void RequestSitDown(int table, int seat, const std::string& password) override;
    void DownloadAndInstall(int table, int seat) override;
    // The seat menu's user becomes the selected user and invitation target.
    void SelectUser(uint32_t userId) override;
    std::string GetUserDisplayName(uint32_t userId) override
    {
        return static_cast<const CDlgRoom*>(this)->GetUserDisplayName(userId);
    }
    std::string GetLevelTitle(int32_t score) override { return m_levels.GetTitle(score); }
    std::string GetWealthTitle(int32_t coins) override { return m_wealthLevels.GetTitle(coins); }
    uint32_t GetSelectedUser() const { return m_nSelectedUser; }

    // The stake of a sit-down request at the table: the room's coin base, a
    // multiple of it, what the player chose as the first at the table or the
    // table's own stake once the player accepted it; FALSE when the player
    // cancelled.
    BOOL DecideStake(int table, int seat, int32_t& stake);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int width, int height) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    // The menus' commands (DlgRoomCommands.cpp).
    BOOL OnCommand(UINT code, UINT id, HWND control) override;

private:
    void SetupChatTabs();
    BOOL CreateBody();
    // Sends the keep-alive and starts its period again; a failed one loses
    // the connection.
    void SendKeepAlive();
    BOOL CreateTableView();
    // Puts the user's seat mark on the table view for the states that sit.
    void MarkSeat(const stRoomUser& user);
    void ClearSeatMark(const stRoomUser& user);
    void SetTableStateOf(int table);
    // Seated (waiting, ready or playing) at a table.
    static bool IsSeatedAt(const stRoomUser& user);
    // Asks the player to choose the stake as the first at a table.
    BOOL ChooseStake(int32_t& stake);
    void CreateSession();
    void SetupSplitter();
    void Layout(int width, int height);
    LRESULT OnSplitterMoved(int distance, UINT splitterId);
    // The game client's side of state changes, timers and the room's end.
    void LoadPropCatalogues();
    void OnGameStateChange(uint32_t userId, int32_t state);
    void OnGameTimer(UINT_PTR id);
    void OnGameStopped();
    void ReportGameExit();
    std::string GameParameters() const;
    void WriteParamFile() const;
    BOOL CreateGameProcess(const std::string& program, const std::string& commandLine, const std::string& folder);
    void CloseGameHandles();
    // A profile answer of the worker (lParam, owned from here on).
    void OnProfileAnswer(LPARAM answer);
    // A member's right click, posted by OnMemberRightClick.
    static constexpr UINT WM_ROOM_MEMBER_MENU = WM_USER + 1043;
    void OnMemberMenuMessage(WPARAM chatId, LPARAM userId);
    // Chat rooms: the list of a chat room's room, the tabs' messages (the
    // chat id as wParam), the tab menu's command.
    void CreateVoiceGroupList();
    LRESULT OnChatTabMessage(UINT msg, WPARAM chatId);
    UINT TrackChatTabMenu();
    void ApplyVoiceLevel(int chatId, int level);
    // Typed chat: the bar, and an administrator's "//" command (TRUE when
    // the line was one and went as a command).
    void CreateChatInputBar();
    BOOL SendAdminCommand(const std::string& text);
    void OpenTableSettings();
    // The user menu's parts and commands; FALSE for another command.
    void AppendChatRoomInvitations(CSkinMenu& menu, const char* format);
    void TrackUserMenu(CSkinMenu& menu);
    BOOL OnUserMenuCommand(UINT command);
    void OnTrackUser();
    void OnUserTip();
    void OnAskToLeave();
    void OnClearNegativeScore();
    void OnInviteToTable();
    void OnKickFromChatRoom();
    void OnInviteToChatRoom(int tab);

    IRoomHub* m_pHub = nullptr;
    stRoomInfo* m_pRoomInfo = nullptr;
    std::unique_ptr<stRoomInfo> m_pOwnRoomInfo;  // what KeepRoomInfo copied
    // The record as the room was opened with it, before its server's answers
    // changed the copy: entered again, the room starts as it did the first time.
    std::unique_ptr<stRoomInfo> m_pOpenedRoomInfo;
    int m_nRoomKind = ROOM_TABLES;
    int m_nRoomId = -1;
    std::string m_strRoomName;
    std::string m_strRoomPath;
    CGameRegistry* m_pGame = nullptr;
    std::string m_strGameFolder;
    std::string m_strGameProgram;
    CSkinConfig* m_pSkin = nullptr;
    CSkinConfig* m_pSkin2 = nullptr;
    CLevelList m_levels;        // by score
    CLevelList m_wealthLevels;  // by game coins
    CPropList m_props;
    CPropPackageList m_propPackages;
    CStorePropList m_storeProps;
    CRoomProps m_roomProps;

    // The records live in the map's nodes, which never move, drawn from a
    // pool of the room's: a list of thousands costs a few allocations.
    CRecordPool m_userPool;
    std::pmr::map<uint32_t, stRoomUser> m_users{&m_userPool};
    std::map<uint32_t, CDlgChatGroup*> m_chatRooms;  // owned; 0 is the room's own
    CDlgChatGroup* m_pRoomChat = nullptr;
    uint32_t m_nCurrentChatId = 0;

    CSkinTabCtrl m_chatTabs;
    HFONT m_hTabFont = nullptr;
    CSplitterBarV m_splitterV;
    CSplitterBarH m_splitterH;
    WindowPtr<CDlgWebBrowser> m_pWebView;
    WindowPtr<CTableView> m_pTableView;
    WindowPtr<CDlgCoinExchange> m_pCoinExchange;
    CRoomTabFollower m_coinExchangeTab;
    uint32_t m_nSelectedUser = 0;

    std::unique_ptr<CRoomSession> m_pSession;
    CZSocket* m_pServerSocket = nullptr;
    CZSocket* m_pGameSocket = nullptr;

    int m_nRightWidth = kRightPaneWidth;
    int m_nVoiceHeight = 400;
    stRoomOptions m_options;
    BOOL m_bPractice = FALSE;
    BOOL m_bBodyCreated = FALSE;
    UINT m_nKeepAliveMs = kKeepAliveMs;
    // When the last keep-alive left; none leaves once one failed.
    DWORD m_dwKeepAliveSent = 0;
    BOOL m_bKeepAliveFailed = FALSE;

    PROCESS_INFORMATION m_gameProcess = {};  // the last start's
    BOOL m_bGameSeenRunning = FALSE;         // the exit watch's last look
    BOOL m_bGameStarted = FALSE;             // a start order came
    UINT m_nExitWatchMs = kExitWatchMs;
    UINT m_nStartGuardMs = kStartGuardMs;
    int m_nRestartSeconds = kRestartSeconds;
    std::map<int16_t, int32_t> m_tableStakes;

    void LoadRoomSkin();
    void CreateGroupBar();
    void PlaceGroupBar(int left);
    void CloseFromGroupBar();
    WindowPtr<CDlgChatGroupBar> m_pGroupBar;
    // Top left, top middle, top right, bottom left, bottom middle, bottom
    // right, middle left, middle right, middle.
    std::array<CBitmap, 9> m_skinPictures;
    std::array<SIZE, 9> m_skinSizes = {};
    RECT m_rcSkinFrame = {0, 0, 0, 0};

    CDlgFindSeat* m_pFindSeat = nullptr;  // deletes itself with its window
    void DestroyFindSeat();
    std::unique_ptr<IVoiceGroupListOwner> m_pVoiceListOwner;
    WindowPtr<CDlgVoiceGroupList> m_pVoiceList;
    WindowPtr<CDlgChatInputBar> m_pInputBar;
    CSentLineHistory m_sentLines;
    stTableCondition m_tableCondition;  // limits off, watching and invitations on
    uint32_t m_nInviteTarget = 0;

    BOOL m_bClosed = FALSE;
};

void ReleaseRoomWindow(CDlgRoom* room);
