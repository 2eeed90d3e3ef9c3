/*
 * Runs the window of one open lobby room: it builds the body, chat panels and session, lays them
 * out, keeps the server connection alive and holds the room's user records. The hub's packages
 * enter through OnPackage and go to the session's Dispatch; methods such as OnUserStateChanged and
 * OnReceiveChat then bring the records, table view and panels up to date. Panel rows point at the
 * user records, so panels or rows must go before the records they show. m_bClosed, once set, stops
 * packages, relaying and keep-alives while the window may still exist. A failed keep-alive does
 * not destroy the room but posts a close request to the hub.
 */
#include "room/window/DlgRoom.h"

#include "hall/account/DlgCoinExchange.h"
#include "net/util/FileUtil.h"
#include "net/util/UserMessage.h"
#include "net/wire/CurrentUser.h"
#include "net/wire/Package.h"
#include "net/wire/ZSocket.h"
#include "room/dialogs/DlgVoiceGroupList.h"
#include "room/dialogs/DlgChatInputBar.h"
#include "room/panels/DlgChatGroup.h"
#include "room/panels/DlgUserTip.h"
#include "room/session/ProfileQuery.h"
#include "room/session/RoomInfo.h"
#include "room/session/RoomSession.h"
#include "room/table/view/TableView.h"
#include "room/window/DlgChatGroupBar.h"
#include "room/window/RoomVoiceListOwner.h"
#include "room/window/RoomWindowResource.h"
#include "store/GameRegistry.h"
#include "store/Setting.h"
#include "ui/core/TextCut.h"
#include "ui/tabs/TabCore.h"
#include "ui/tabs/TabDrawer.h"

namespace {

constexpr UINT kCaptionMainTitle = 102;
const char kRoomChatName[] = " 大厅聊天室";
// The %s receives the room path in OnConnectionLost.
const char kConnectionLost[] = "    您与“%s”房间的连接\n已断开, 请重新进入房间.";
constexpr COLORREF kSplitterColour = RGB(120, 167, 240);
// Behind the body and under the chat panels where no control lies.
constexpr COLORREF kFreeAreaColour = RGB(232, 240, 252);
constexpr int kChatRoomVoiceHeight = 200;
constexpr int kTabBarHeight = 22;
constexpr int kInputBarHeight = 26;
constexpr int kDefaultAudioKey = 122;  // F11
constexpr int kDefaultSensitivity = 50;

// Cleared by the first WM_SIZE of any room: that one keeps the right pane.
bool g_bFirstRoomSize = true;

}  // namespace

// Null is ignored. The flag is set before disposal because disposal may have to wait for a running
// handler, and OnPackage, RelayTarget and SendKeepAlive must refuse work in the meantime.
void ReleaseRoomWindow(CDlgRoom* room)
{
    if (!room)
        return;
    room->m_bClosed = TRUE;
    CWindow::Dispose(room);
}

CDlgRoom::CDlgRoom(HWND parent) : CDialog(IDD_ROOM, parent) {}

// Tears the room down in order of dependence: the windows and session that call back into the room
// first, then the chat panels, then the user records their rows point at. The tab font is deleted
// after DestroyWindow, when the tab control no longer uses it.
CDlgRoom::~CDlgRoom()
{
    DestroyFindSeat();
    m_pGroupBar.reset();
    m_pSession.reset();
    // An exchange under way may keep the dialog a while: it reaches no room.
    if (m_pCoinExchange)
        m_pCoinExchange->SetOwner(nullptr);
    m_pCoinExchange.reset();
    m_pWebView.reset();
    m_pTableView.reset();
    m_pVoiceList.reset();
    m_pInputBar.reset();
    for (auto& [id, panel] : m_chatRooms)
        Dispose(panel);
    m_chatRooms.clear();
    // Only an alias of the panel stored under id 0, so it is cleared here and not disposed of a
    // second time.
    m_pRoomChat = nullptr;
    m_users.clear();
    CloseGameHandles();
    DestroyWindow();
    if (m_hTabFont)
        ::DeleteObject(m_hTabFont);
}

void CDlgRoom::SetRoomInfo(stRoomInfo* room)
{
    // The pointer is borrowed, while the kind is copied: passing null later leaves m_nRoomKind at
    // its last value, so layout and body code still know what room this is.
    m_pRoomInfo = room;
    if (room)
        m_nRoomKind = room->nKind;
}

void CDlgRoom::KeepRoomInfo(const stRoomInfo& room)
{
    // m_pRoomInfo will point at the first copy, so the coin base that OnRoomOptions writes lands
    // there. The second copy stays as it was, for OnConnectionLost to hand on.
    m_pOwnRoomInfo = std::make_unique<stRoomInfo>(room);
    m_pOpenedRoomInfo = std::make_unique<stRoomInfo>(room);
    SetRoomInfo(m_pOwnRoomInfo.get());
}

// Must follow SetRoomInfo, since the room kind decides where the tables come from: a table room
// with a game reads the game's own folder, and other rooms, or a null game, read the lobby's
// config folder and load no prop catalogues.
void CDlgRoom::LoadRoomTables(CGameRegistry* game)
{
    m_pGame = game;
    if (m_nRoomKind != ROOM_TABLES || !game) {
        const std::string config = GetAppFolder() + "config\\";
        m_levels.Load(config + "rank.xml");
        m_wealthLevels.Load(config + "coinrank.xml");
        return;
    }
    m_strGameFolder = game->GetDefaultFolder();
    m_strGameProgram = game->GetDefaultExePath();
    m_levels.Load(m_strGameFolder + "\\vidudezo\\rank.xml");
    m_wealthLevels.Load(m_strGameFolder + "\\vidudezo\\coinrank.xml");
    LoadPropCatalogues();
}

void CDlgRoom::SetRoomName(const std::string& name)
{
    m_strRoomName = CutLobbyText(name, kMaxRoomNameBytes);
}

// May be called before the window exists: the socket is then only remembered, and CreateSession
// passes it on. Null detaches the session from the server.
void CDlgRoom::SetServerSocket(CZSocket* socket)
{
    m_pServerSocket = socket;
    if (m_pSession)
        m_pSession->SetServerSocket(socket);
}

// The hub's setters must have run already, because the room kind, hub and server socket are read
// here. A body that could not be made does not stop the dialog: the result goes to m_bBodyCreated,
// which the creator can ask for through IsBodyCreated.
BOOL CDlgRoom::OnInitDialog()
{
    if (m_nRoomKind == ROOM_CHAT) {
        m_nVoiceHeight = kChatRoomVoiceHeight;
        m_splitterH.Attach(this, IDC_ROOM_SPLITTER_H);
        m_splitterH.SetMinSizes(100, 200);
        m_splitterH.ShowWindow(SW_SHOW);
        CreateVoiceGroupList();
    }
    LoadRoomSkin();
    SetupChatTabs();
    m_bBodyCreated = CreateBody();
    CreateSession();
    CreateGroupBar();
    CreateChatInputBar();
    SetupSplitter();
    // Starts the period now. Left at 0, the tick count would make the first package look overdue
    // and send a keep-alive at once.
    m_dwKeepAliveSent = ::GetTickCount();
    SetTimer(kKeepAliveTimer, m_nKeepAliveMs);
    SetTimer(kExitWatchTimer, m_nExitWatchMs);
    return TRUE;
}

void CDlgRoom::SetupChatTabs()
{
    m_chatTabs.SubclassDlgItem(IDC_ROOM_CHAT_TABS, m_hWnd);
    const RECT client = GetClientRect();
    // Parked at the right edge with no width until the first Layout gives it its real place.
    m_chatTabs.MoveWindow(client.right, 0, 0, client.bottom - kInputBarHeight);
    LOGFONTA font = {};
    HDC screen = ::GetDC(nullptr);
    // Turns 9 points into pixels: at 96 dpi MulDiv gives 9 * 96 / 72 = 12. The minus sign asks for
    // a character height of 12 rather than a cell height.
    font.lfHeight = -::MulDiv(9, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, screen);
    font.lfCharSet = GB2312_CHARSET;
    lstrcpyA(font.lfFaceName, "宋体");
    m_hTabFont = ::CreateFontIndirectA(&font);
    m_chatTabs.SetFont(m_hTabFont, FALSE);
    if (CTabDrawer* drawer = m_chatTabs.GetDrawer()) {
        drawer->SetStyle(7);
        drawer->SetPainter(4);
        drawer->SetOrientation(CTabDrawer::kBottom, nullptr);
    }
    // The room's own chat takes id 0 and is opened first, so the selection of item 0 below finds
    // it.
    m_pRoomChat = OpenChatRoom(0, kRoomChatName, FALSE, 0, -1);
    m_nCurrentChatId = 0;
    m_chatTabs.SelectItem(0);
}

// Returns TRUE for a chat or web room even when no hub is set or the page could not be created;
// only an unknown kind, or a failed table view, gives FALSE.
BOOL CDlgRoom::CreateBody()
{
    if (m_nRoomKind == ROOM_TABLES)
        return CreateTableView();
    if (m_nRoomKind != ROOM_CHAT && m_nRoomKind != ROOM_WEB)
        return FALSE;
    if (m_pHub)
        m_pWebView.reset(m_pHub->MakeWebPage().release());
    // The order of the tests matters: CreatePage runs for chat rooms too, and the kind, tested
    // last, only decides whether the page is sent to the room's address and shown.
    if (m_pWebView && m_pWebView->CreatePage(m_hWnd) && m_nRoomKind == ROOM_WEB) {
        m_pWebView->Navigate(m_pRoomInfo ? std::string(m_pRoomInfo->szUrl) : std::string(), TRUE, nullptr);
        ::ShowWindow(m_pWebView->GetPageWindow(), SW_SHOW);
    }
    return TRUE;
}

void CDlgRoom::CreateSession()
{
    m_pSession = std::make_unique<CRoomSession>();
    m_pSession->SetRoomWindow(this);
    m_pSession->SetServerSocket(m_pServerSocket);
}

void CDlgRoom::SetupSplitter()
{
    m_splitterV.Attach(this, IDC_ROOM_SPLITTER_V);
    m_splitterV.SetMinSizes(250, 200);
    m_splitterV.LayoutControls();
    m_splitterV.SetColor(kSplitterColour);
}

BOOL CDlgRoom::PreTranslateMessage(MSG* msg)
{
    // Swallowed before the dialog's key handling can turn it into a cancel command.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CDlgRoom::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND:
        // Reports the background as erased, since OnPaint fills the whole update area itself;
        // erasing as well would flicker.
        return TRUE;
    case WM_SPLITTER_MOVED:
        return OnSplitterMoved(static_cast<int>(wParam), static_cast<UINT>(lParam));
    case WM_CONTEXTMENU:
        // Ends the message here. The default handling would pass it on to the parent window.
        return 0;
    // The lParam carries an answer that OnProfileAnswer takes ownership of, so this message must
    // reach it exactly once.
    case WM_ROOM_PROFILE_ANSWER:
        OnProfileAnswer(lParam);
        return 0;
    case WM_ROOM_MEMBER_MENU:
        OnMemberMenuMessage(wParam, lParam);
        return 0;
    case WM_TAB_SELECTED:
    case WM_TAB_RBUTTONUP:
    case WM_TAB_DBLCLK:
        return OnChatTabMessage(msg, wParam);
    default:
        return CDialog::OnMessage(msg, wParam, lParam);
    }
}

// A size of 0 by 0 is skipped, so the pane widths survive it. After the first sizing in the
// process, a window narrower than the right pane shrinks the pane to a third: at width 300 and a
// pane of 330, it becomes 100.
void CDlgRoom::OnSize(UINT, int width, int height)
{
    if (width == 0 && height == 0)
        return;
    if (g_bFirstRoomSize)
        g_bFirstRoomSize = false;
    else if (width < m_nRightWidth)
        m_nRightWidth = width / 3;
    Layout(width, height);
}

void CDlgRoom::Relayout()
{
    const RECT client = GetClientRect();
    Layout(client.right, client.bottom);
}

// Places every child from the client size. In a table room of 1000 by 700 with a right pane of
// 330, left is 670: the table view gets x 7 and width 653, the splitter x 667 to 670. With one
// chat tab the strip has no height, the panels are 674 high and the input bar starts at 674; a
// second tab takes 22 from the panels and moves the bar up to 652.
void CDlgRoom::Layout(int cx, int cy)
{
    // A chat room gives the whole width to the right pane, which makes left 0.
    const int right = m_nRoomKind == ROOM_CHAT ? cx : m_nRightWidth;
    const int left = cx - right;
    // Null windows are skipped, because some children exist only in certain room kinds or are not
    // made yet.
    auto place = [](HWND window, int x, int y, int width, int height) {
        if (window) {
            ::MoveWindow(window, x, y, width, height, TRUE);
            ::InvalidateRect(window, nullptr, TRUE);
        }
    };
    if (m_pWebView)
        place(m_pWebView->GetPageWindow(), 0, 26, left - 3, cy - 26);
    if (m_pTableView) {
        place(*m_pTableView, 7, 29, left - 17, cy - 32);
        m_rcSkinFrame = RECT{0, 0, left - 3, cy};
    }
    PlaceGroupBar(left);
    int top = 0;
    if (m_nRoomKind == ROOM_CHAT) {
        top = m_nVoiceHeight;
        if (m_pVoiceList)
            place(*m_pVoiceList, left, 26, right, m_nVoiceHeight - 3);
        place(m_splitterH, left, m_nVoiceHeight + 23, right, 3);
    }
    const int tabBar = m_nRoomKind == ROOM_CHAT || m_chatTabs.GetItemCount() > 1 ? kTabBarHeight : 0;
    place(m_chatTabs, left, cy - tabBar, right, tabBar);
    // All panels get the same rectangle, hidden ones too, so changing tabs needs no new layout.
    for (auto& [id, panel] : m_chatRooms)
        place(*panel, left, top, right, cy - tabBar - top - kInputBarHeight);
    place(GetChatInputBarWindow(), left, cy - tabBar - kInputBarHeight, right, kInputBarHeight);
    place(m_splitterV, left - 3, 0, 3, cy);
    Invalidate();
}

// The right pane lies beyond the vertical bar, so dragging it 20 to the right narrows a pane of
// 330 to 310. The voice list lies above the horizontal bar, so 20 down makes its height of 200
// into 220. Returns 1, without a new layout, for another splitter.
LRESULT CDlgRoom::OnSplitterMoved(int distance, UINT splitterId)
{
    if (splitterId == IDC_ROOM_SPLITTER_V)
        m_nRightWidth -= distance;
    else if (splitterId == IDC_ROOM_SPLITTER_H)
        m_nVoiceHeight += distance;
    else
        return 1;
    Relayout();
    return 0;
}

void CDlgRoom::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    HBRUSH brush = ::CreateSolidBrush(kFreeAreaColour);
    ::FillRect(dc, &paint.rcPaint, brush);
    ::DeleteObject(brush);
    // Drawn after the fill, which would otherwise cover the frame.
    PaintRoomSkin(dc);
    ::EndPaint(m_hWnd, &paint);
}

void CDlgRoom::OnTimer(UINT_PTR id)
{
    if (id == kExitWatchTimer || id == kStartGuardTimer) {
        OnGameTimer(id);
        return;
    }
    if (id != kKeepAliveTimer) {
        CDialog::OnTimer(id);
        return;
    }
    SendKeepAlive();
}

// Reached from the timer and from OnPackage. Each success records the time and sets the timer
// again under the same id, which restarts its period, so the two paths do not send twice within
// one.
void CDlgRoom::SendKeepAlive()
{
    if (m_bClosed || !m_pSession || m_bKeepAliveFailed)
        return;
    if (!m_pSession->SendKeepAlive()) {
        // Set before the loss is reported: later packages still find the period overdue and call
        // in here, but return at the top, so the close request is posted once.
        m_bKeepAliveFailed = TRUE;
        KillTimer(kKeepAliveTimer);
        OnConnectionLost();
        return;
    }
    m_dwKeepAliveSent = ::GetTickCount();
    SetTimer(kKeepAliveTimer, m_nKeepAliveMs);
}

int CDlgRoom::OnPackage(CPackage& package, int length, BOOL fromServer, int roomId)
{
    if (m_bClosed || !m_pSession)
        return 0;
    // Counts this call as a handler on the stack, so a room closed during the keep-alive or the
    // dispatch is not deleted until this method has returned.
    CHandlerScope scope(*this);
    // The timer's message comes only while no posted message waits: in a
    // busy room the packages' notifications never let it, and the server
    // drops a silent user. So the package path sends it too once it is due.
    if (::GetTickCount() - m_dwKeepAliveSent >= m_nKeepAliveMs)
        SendKeepAlive();
    // The session may have the room closed while it handles the package; nothing of the room is
    // touched after this call.
    return m_pSession->Dispatch(package, length, fromServer, roomId);
}

CZSocket* CDlgRoom::RelayTarget(int32_t type, BOOL fromServer)
{
    return m_bClosed || !m_pSession ? nullptr : m_pSession->RelayTarget(type, fromServer);
}

int CDlgRoom::CloseSocket(CZSocket* socket)
{
    // Null is refused first: an unset member is null too and would otherwise match it. Both
    // members are then checked separately, so a socket held in both is forgotten in both.
    if (!socket || (socket != m_pGameSocket && socket != m_pServerSocket))
        return 0;
    socket->Shutdown();
    if (socket == m_pGameSocket)
        m_pGameSocket = nullptr;
    if (socket == m_pServerSocket) {
        m_pServerSocket = nullptr;
        if (m_pSession)
            m_pSession->SetServerSocket(nullptr);
    }
    return 1;
}

// Ends the room's work while the window itself stays until it is released. The leave request goes
// out before the session loses its socket, since afterwards there would be nothing to send it on.
void CDlgRoom::LeaveRoom()
{
    DestroyFindSeat();
    m_bClosed = TRUE;
    if (m_pSession) {
        m_pSession->SendLeaveRoom();
        m_pSession->SetServerSocket(nullptr);
    }
    m_pServerSocket = nullptr;
    m_pGameSocket = nullptr;
    // The table view asks the game record: it goes first.
    m_pTableView.reset();
    m_pGame = nullptr;
    if (m_pGroupBar)
        m_pGroupBar->Release();
    m_pSkin = m_pSkin2 = nullptr;
    TerminateGame();
    // The panels' rows point at the user records: the panels go first.
    CloseChatRoom(static_cast<uint32_t>(-1), FALSE);
    m_users.clear();
}

void CDlgRoom::OnDestroy()
{
    // Waiting answers own memory through their lParam, and a destroyed window would not receive
    // them. It comes first, while m_hWnd is still valid.
    DropPendingProfileAnswers(m_hWnd);
    CDialog::OnDestroy();
    // Repeats what LeaveRoom does, for a window destroyed without it; panels again go before the
    // records.
    CloseChatRoom(static_cast<uint32_t>(-1), FALSE);
    m_users.clear();
    if (::IsWindow(m_chatTabs))
        m_chatTabs.DestroyWindow();
}

// Null for an unknown id. The pointer survives the adding and removing of other users, but not the
// removal or replacement of this one.
stRoomUser* CDlgRoom::FindUserRecord(uint32_t userId)
{
    // A list's users arrive in the order of their ids, each looked up right
    // after it was added: the last one needs no search.
    if (!m_users.empty() && m_users.rbegin()->first == userId)
        return &m_users.rbegin()->second;
    const auto found = m_users.find(userId);
    return found == m_users.end() ? nullptr : &found->second;
}

const stRoomUser* CDlgRoom::FindUser(uint32_t userId) const
{
    const auto found = m_users.find(userId);
    return found == m_users.end() ? nullptr : &found->second;
}

// The pointers lead into m_users, in ascending id order. Use them at once: removing a user leaves
// its pointer dangling.
std::vector<const stRoomUser*> CDlgRoom::GetUsers() const
{
    std::vector<const stRoomUser*> users;
    users.reserve(m_users.size());
    for (const auto& [id, user] : m_users)
        users.push_back(&user);
    return users;
}

void CDlgRoom::ForEachUser(const std::function<void(const stRoomUser&)>& visit) const
{
    for (const auto& [id, user] : m_users)
        visit(user);
}

// Null until the own record has been added and again after it is removed, so callers must test it.
const stRoomUser* CDlgRoom::GetOwnUser() const
{
    return FindUser(static_cast<uint32_t>(g_CurrentUser.nUserId));
}

std::string CDlgRoom::GetUserDisplayName(uint32_t userId) const
{
    const stRoomUser* user = FindUser(userId);
    return user ? UserDisplayName(*user, HidesIdentities(), static_cast<uint32_t>(g_CurrentUser.nUserId))
                : std::string();
}

void CDlgRoom::AddUser(stRoomUser&& user, BOOL showRow)
{
    // Copied out first, as the record is moved from below.
    const uint32_t id = user.dwUserId;
    // Lists arrive in the order of their ids: a user past the last is new,
    // and the hint at the end makes each insertion constant time (a wrong
    // hint only costs the usual search).
    const bool pastTheLast = m_users.empty() || m_users.rbegin()->first < id;
    // With users 5 and 9 present, 12 is past the last and needs no lookup, 7 is looked up and
    // simply inserted, and 9 is removed first. Without the removal emplace_hint would keep the old
    // record, and panel rows and the seat mark would stay tied to it.
    if (!pastTheLast && m_users.count(id))
        RemoveUser(id);
    m_users.emplace_hint(m_users.end(), id, std::move(user));
    if (showRow)
        RefreshUserRow(id);
}

// Undoes everything that refers to the record, then erases it. An unknown id does nothing.
void CDlgRoom::RemoveUser(uint32_t userId)
{
    const auto found = m_users.find(userId);
    if (found == m_users.end())
        return;
    const int16_t table = found->second.nTable;
    // Needs the table and seat still in the record, so it comes before the table is reset.
    ClearSeatMark(found->second);
    if (m_pTableView && table >= 0) {
        // Takes the user off the table before its state is worked out again, so that the leaver no
        // longer counts.
        found->second.nTable = -1;
        SetTableStateOf(table);
    }
    for (auto& [chatId, panel] : m_chatRooms)
        panel->RemoveMember(userId);
    m_users.erase(userId);
}

// Rebuilds only the list of the room's own panel; the records in m_users stay.
void CDlgRoom::ClearRoomChatUsers()
{
    if (m_pRoomChat)
        m_pRoomChat->RebuildMembers();
}

void CDlgRoom::RefreshUserRow(uint32_t userId)
{
    if (m_pRoomChat)
        m_pRoomChat->AddMember(userId);
}

// Moves a user to a new state and place. Going from table 3 seat 1 to table 5 seat 0, the old mark
// is cleared, the leaving is reported, the record takes 5 and 0, the new mark is set, and tables 3
// and 5 are updated in that order. A change from ready to playing on the same seat reports no
// leaving.
void CDlgRoom::OnUserStateChanged(uint32_t userId, int32_t state, int16_t table, int16_t seat, BOOL listFlag)
{
    stRoomUser* user = FindUserRecord(userId);
    if (!user)
        return;
    // Kept here because OnUserLeftTable may already clear the table in the record, and the old
    // table must still be updated below.
    const int16_t oldTable = user->nTable;
    const bool wasSeated = IsSeatedAt(*user);
    ClearSeatMark(*user);
    // The own game client hears of a player who leaves its table.
    if ((wasSeated && (table != user->nTable || seat != user->nSeat)) || state == USER_IDLE)
        OnUserLeftTable(userId);
    user->nState = state;
    if (state == USER_IDLE) {
        // An idle user has no place, whatever table and seat came with the call.
        user->nTable = user->nSeat = -1;
    } else {
        user->nTable = table;
        user->nSeat = seat;
    }
    if (listFlag)
        RefreshUserRow(userId);
    MarkSeat(*user);
    // The table left behind may now be free.
    if (oldTable >= 0 && oldTable != user->nTable)
        SetTableStateOf(oldTable);
    UpdateTableState(*user);
    OnGameStateChange(userId, state);
}

// Like OnUserStateChanged, but without a new place: the user keeps table and seat unless the state
// is idle. The row is always refreshed, and OnGameStateChange is not called.
void CDlgRoom::OnUserStateNotice(uint32_t userId, int32_t state)
{
    stRoomUser* user = FindUserRecord(userId);
    if (!user)
        return;
    const int16_t oldTable = user->nTable;
    ClearSeatMark(*user);
    if (state == USER_IDLE)
        OnUserLeftTable(userId);
    user->nState = state;
    if (state == USER_IDLE)
        user->nTable = user->nSeat = -1;
    MarkSeat(*user);
    if (oldTable >= 0 && oldTable != user->nTable)
        SetTableStateOf(oldTable);
    UpdateTableState(*user);
    RefreshUserRow(userId);
}

// A line for a chat that has no open panel is dropped. A sender who is no longer in the room gets
// an empty name, and a target of 0 means the line is addressed to nobody in particular.
void CDlgRoom::OnReceiveChat(const stChatLine& line)
{
    CDlgChatGroup* panel = FindChatPanel(line.dwChatId);
    if (!panel)
        return;
    panel->AppendChatLine(GetUserDisplayName(line.dwSender), GetUserDisplayName(line.dwTarget), line.strText,
                          line.nHeight, line.nRed, line.nGreen, line.nBlue, line.dwTarget != 0);
}

void CDlgRoom::ShowSystemLine(uint32_t chatId, const std::string& text)
{
    if (CDlgChatGroup* panel = FindChatPanel(chatId))
        panel->AppendText(text);
}

void CDlgRoom::ShowNoticeBox(const std::string& text)
{
    SkinMessageBoxId(text, kCaptionMainTitle, m_hWnd, MB_OK, 0);
}

void CDlgRoom::ShowNoticeLine(const std::string& text)
{
    if (m_pRoomChat)
        m_pRoomChat->AppendText(text);
}

void CDlgRoom::ShowRoomSystemMessage(const std::string& text)
{
    if (m_pRoomChat)
        m_pRoomChat->AppendSystemLine(text);
}

BOOL CDlgRoom::OnRoomOptions(CPackage& package)
{
    // Read into a local first, so a package that throws halfway leaves m_options unchanged.
    stRoomOptions options;
    try {
        options = ReadRoomOptions(package);
    } catch (const char*) {
        return FALSE;
    }
    m_options = options;
    // A base of 0 or less keeps the one from the room record. A positive one makes GetWealthBase
    // positive and so IsWealthRoom true.
    if (options.nCoinBase > 0 && m_pRoomInfo)
        m_pRoomInfo->nBaseMoney = options.nCoinBase;
    if (options.nPracticeMarker > 0)
        SwitchToPracticeCoins();
    return TRUE;
}

void CDlgRoom::SwitchToPracticeCoins()
{
    if (m_bPractice)
        return;
    // Set before the columns are rebuilt, so a panel that asks IsPracticeRoom meanwhile gets the
    // new answer. Nothing here sets it back.
    m_bPractice = TRUE;
    for (auto& [id, panel] : m_chatRooms)
        panel->BuildColumns();
}

void CDlgRoom::ShowInLobby()
{
    if (!m_pHub)
        return;
    m_pHub->SelectRoomTab(m_nRoomId);
    m_pHub->BringToFront();
}

void CDlgRoom::OnConnectionLost()
{
    char text[512];
    // Cuts an overlong path to the buffer and always ends the text with a zero.
    snprintf(text, sizeof text, kConnectionLost, m_strRoomPath.c_str());
    stRoomCloseRequest request;
    request.bForce = TRUE;
    request.nNotice = CLOSE_AND_OFFER_REENTRY;
    request.strMessage = text;
    // The request gets its own copy of the record, because it is handled after this call and may
    // outlive the room. A room set up without KeepRoomInfo falls back to the record it was given.
    if (m_pOpenedRoomInfo)
        request.pRoomInfo = std::make_shared<stRoomInfo>(*m_pOpenedRoomInfo);
    else if (m_pRoomInfo)
        request.pRoomInfo = std::make_shared<stRoomInfo>(*m_pRoomInfo);
    request.pGame = m_pGame;
    RequestClose(request);
}

// The caller need not fill in the room id: it is overwritten in a copy. The request is only
// posted, so the room still exists when this returns.
void CDlgRoom::RequestClose(const stRoomCloseRequest& request)
{
    stRoomCloseRequest own = request;
    own.nRoomId = m_nRoomId;
    PostRoomCloseRequest(m_pHub ? m_pHub->GetOwnerWindow() : nullptr, own);
}

BOOL CDlgRoom::CanLeave() const
{
    // A player at a table whose game client still runs stays.
    const stRoomUser* own = GetOwnUser();
    // All four conditions must hold to keep the player: a known own record, a state other than
    // idle, a server connection and a running game. After the connection is lost, even a running
    // game no longer holds the room.
    return !(own && own->nState != USER_IDLE && m_pServerSocket && IsGameRunning());
}

int32_t CDlgRoom::GetWealthBase() const
{
    return m_pRoomInfo ? m_pRoomInfo->nBaseMoney : 0;
}

int16_t CDlgRoom::GetColumnFlags() const
{
    return m_pRoomInfo ? m_pRoomInfo->nColumnFlags : 0;
}

CDlgUserTip* CDlgRoom::GetUserTip()
{
    return GetLobbyUserTip();
}

// Rooms without a game record, such as chat rooms opened without one, use the default key.
int CDlgRoom::GetAudioKey() const
{
    return m_pGame ? static_cast<int>(m_pGame->GetAudioKey()) : kDefaultAudioKey;
}

int CDlgRoom::GetVolumeSensitivity() const
{
    return m_pGame ? m_pGame->GetVolumeSensitivity() : kDefaultSensitivity;
}

int CDlgRoom::GetMicActiveType() const
{
    const CSetting* setting = m_pHub ? m_pHub->GetSetting() : nullptr;
    return setting ? setting->MicActiveType : 0;
}

HIMAGELIST CDlgRoom::GetSmallFaceImages() const
{
    return m_pHub ? m_pHub->GetUserFaces(TRUE) : nullptr;
}

HIMAGELIST CDlgRoom::GetFaceImages() const
{
    return m_pHub ? m_pHub->GetUserFaces(FALSE) : nullptr;
}
