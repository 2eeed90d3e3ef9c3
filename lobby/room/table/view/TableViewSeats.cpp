// Taking seats: the checks before the room's sit-down request, the seat
// search, the joins, and the seat menu.
#include "room/table/view/TableView.h"

#include "net/util/UserMessage.h"
#include "room/table/core/SeatTexts.h"
#include "room/table/view/TableViewResource.h"
#include "store/GameRegistry.h"
#include "ui/controls/SkinMenu.h"

namespace {

constexpr UINT kCaptionMainTitle = 102;
// Seconds the join messages stay before they close themselves.
constexpr int kJoinMessageSeconds = 10;
// Seconds too, for the message SitAfterDownload shows when it can't sit the player down.
constexpr int kDownloadMessageSeconds = 15;

// The braces fill stSeatedUser by position, so its first three fields have to stay in the order
// table, seat, state.
stSeatedUser SeatedUserOf(const stRoomUser& user) { return {user.nTable, user.nSeat, user.nState}; }

}  // namespace

// The record is looked up afresh on each call, so the answer follows the room's data. With no room
// or no record for the login user, it is a default stSeatedUser.
stSeatedUser CTableView::LoginSeat()
{
    const stRoomUser* login = m_pRoom ? m_pRoom->FindRoomUser(static_cast<uint32_t>(LoginUserId())) : nullptr;
    return login ? SeatedUserOf(*login) : stSeatedUser();
}

void CTableView::ShowMessage(const std::string& text, HWND owner, int seconds)
{
    SkinMessageBoxId(text, kCaptionMainTitle, owner, MB_OK, seconds);
}

// ---- the game ---------------------------------------------------------------

BOOL CTableView::IsGameBusy() const
{
    // The zero timeout makes this a poll that returns at once. A set event means a download is
    // running; with no event, only the upgrade process is asked.
    if (m_hDownloadEvent && ::WaitForSingleObject(m_hDownloadEvent, 0) == WAIT_OBJECT_0)
        return TRUE;
    DWORD exitCode = 0;
    return m_hUpgradeProcess && ::GetExitCodeProcess(m_hUpgradeProcess, &exitCode) && exitCode == STILL_ACTIVE;
}

// Only signals the existing event. Without one the state is dropped, and the result is TRUE all
// the same.
BOOL CTableView::SetDownloadEvent(BOOL running)
{
    if (m_hDownloadEvent) {
        if (running)
            ::SetEvent(m_hDownloadEvent);
        else
            ::ResetEvent(m_hDownloadEvent);
    }
    return TRUE;
}

// The view takes over the handle: a different one held before is closed here, so the caller must
// not close what it passes. Passing the same handle again keeps it open, and null just lets the
// old one go.
BOOL CTableView::SetUpgradeProcess(HANDLE process)
{
    if (m_hUpgradeProcess && m_hUpgradeProcess != process)
        ::CloseHandle(m_hUpgradeProcess);
    m_hUpgradeProcess = process;
    return TRUE;
}

// TRUE only when the game is installed and needs no upgrade. Each other path ends the sit attempt,
// even after a download or upgrade has been started.
BOOL CTableView::CheckGameReady(int table, int seat)
{
    if (!m_pRoom)
        return FALSE;
    CGameRegistry& game = m_pRoom->GetGameRecord();
    if (!game.IsInstalled()) {
        // The seat goes along so that SitAfterDownload can be called with it; the password does
        // not.
        m_pRoom->DownloadAndInstall(table, seat);
        return FALSE;
    }
    game.GetVersion();
    if (!game.NeedUpgrade())
        return TRUE;
    if (SkinMessageBoxId("该游戏已有新的版本,是否升级当前版本?", kCaptionMainTitle, m_hWnd, MB_YESNO, 0) != IDYES)
        return FALSE;
    // A missing agent has been reported by the record itself.
    if (HANDLE process = game.StartUpgrade())
        SetUpgradeProcess(process);
    // FALSE even when the upgrade has started: table and seat are not kept here, so the player has
    // to ask for the seat again.
    return FALSE;
}

void CTableView::RequestSit(int table, int seat, const std::string& password)
{
    // The step captures its arguments by reference, so the owner must run it before KeepOpenDuring
    // returns, not store it.
    if (m_pRoom)
        m_pRoom->KeepOpenDuring([&] { SitIfReady(table, seat, password); });
}

void CTableView::SitIfReady(int table, int seat, const std::string& password)
{
    // Busy is tested first, so a second click during a download or upgrade asks nothing and starts
    // nothing. CheckGameReady also fails without a room, which is why m_pRoom is used unchecked
    // below.
    if (IsGameBusy() || !CheckGameReady(table, seat))
        return;
    // Ids of 0 or below count as no user, and facts is left untouched when no record is found.
    const FindSeatedUser findUser = [this](int32_t user, stSeatedUser& facts) {
        const stRoomUser* record = user > 0 ? m_pRoom->FindRoomUser(static_cast<uint32_t>(user)) : nullptr;
        if (record)
            facts = SeatedUserOf(*record);
        return record != nullptr;
    };
    switch (DecideSit(m_tables, table, seat, LoginUserId(), LoginSeat(), findUser)) {
    case SIT_ACTIVATE_GAME:
        m_pRoom->StartOrActivateGame();
        break;
    case SIT_ASK_ROOM:
        m_pRoom->RequestSitDown(table, seat, password);
        break;
    case SIT_NOTHING:
        break;
    }
}

// Goes through all of RequestSit's checks again, so the download event must be reset before this
// call; while it is set, SitIfReady returns without a word. The seat may have been taken during
// the download, in which case the player is asked to choose again.
void CTableView::SitAfterDownload(int table, int seat)
{
    if (table >= 0 && seat >= 0 && !IsSeatTaken(table, seat))
        RequestSit(table, seat, std::string());
    else
        ShowMessage("初始化完毕,请重新选择桌子坐下", nullptr, kDownloadMessageSeconds);
}

// ---- the seat search --------------------------------------------------------

BOOL CTableView::FindFreeSeat(BOOL oneEmpty, BOOL twoEmpty, BOOL occupied, BOOL emptyTable)
{
    const stSeatCriteria criteria{oneEmpty != FALSE, twoEmpty != FALSE, occupied != FALSE, emptyTable != FALSE};
    // The last found table is handed in along with the criteria, so it must survive between
    // searches. The :: picks the free function, which the member of the same name would hide.
    const stFoundSeat found =
        ::FindFreeSeat(m_tables, m_nLastFoundTable, LoginUserId(), LoginSeat().nTable, criteria);
    if (found.nTable < 0) {
        // Also makes SitAtFoundSeat ask for a search first, instead of using an older result.
        m_nLastFoundTable = -1;
        ShowMessage("没有找到符合要求的座位", nullptr, 0);
        return FALSE;
    }
    m_nLastFoundTable = found.nTable;
    m_nFoundSeat = found.nPosition;
    m_nFocusStep = 0;
    // The seat is already stored, so the search counts as successful even when there is no grid or
    // window to scroll and mark it in.
    if (m_grid.nColumns <= 0 || !m_hWnd)
        return TRUE;
    const RECT client = GetClientRect();
    const stSearchFocus focus = FocusOnSeat(m_grid, m_layout, found.nTable, found.nPosition, client.bottom);
    m_nFocusX = focus.x;
    m_nFocusY = focus.y;
    ScrollTo(focus.scrollPos);
    Repaint();
    SetTimer(kFocusTimer, kFocusPeriod);
    return TRUE;
}

void CTableView::SitAtFoundSeat()
{
    if (m_nLastFoundTable < 0) {
        ShowMessage("请先查找位置", nullptr, 0);
        return;
    }
    if (LoginSeat().nTable == m_nLastFoundTable)
        return;
    // m_nFoundSeat is a position in the layout, while RequestSit takes a seat number: the two must
    // not be mixed.
    RequestSit(m_nLastFoundTable, m_layout.SeatNumberAt(m_nFoundSeat), std::string());
}

void CTableView::JoinInviterTable(int table, const std::string& password)
{
    const stJoin join = ::JoinInviterTable(m_tables, table, LoginSeat().nTable);
    switch (join.outcome) {
    case JOIN_ALREADY_THERE:
        ShowMessage("您已经在这个桌子上!", m_hWnd, kJoinMessageSeconds);
        break;
    case JOIN_NO_TABLE:
        ShowMessage("找不到邀请人的桌子!", nullptr, 0);
        break;
    case JOIN_TABLE_FULL:
        ShowMessage("这个桌子已经满了!", nullptr, 0);
        break;
    case JOIN_SIT:
        RequestSit(join.nTable, join.nSeat, password);
        break;
    default:
        break;
    }
}

void CTableView::JoinUserTable(const stRoomUser& user)
{
    const stJoin join = ::JoinUserTable(m_tables, SeatedUserOf(user), LoginSeat().nTable);
    switch (join.outcome) {
    case JOIN_ALREADY_THERE:
        ShowMessage("您已经在这个桌子上!", m_hWnd, kJoinMessageSeconds);
        break;
    case JOIN_USER_TABLE_FULL:
        SkinMessageBox("该用户所在的游戏桌已经满员", "无法加入", m_hWnd, MB_OK, kJoinMessageSeconds);
        break;
    case JOIN_SIT:
        RequestSit(join.nTable, join.nSeat, std::string());
        break;
    default:
        break;
    }
}

// ---- the seat menu ----------------------------------------------------------

void CTableView::OnRButtonUp(POINT point)
{
    ::SetFocus(m_hWnd);
    // A negative code means there is nothing here to open a menu for.
    const stSeatHit hit = HitTest(point);
    if (hit.nCode >= 0 && m_pRoom)
        m_pRoom->KeepOpenDuring([&] { ShowSeatMenu(hit, point); });
}

void CTableView::ShowSeatMenu(const stSeatHit& hit, POINT point)
{
    const CGameTable* table = m_tables.Find(hit.nTable);
    const int32_t occupantId = table ? table->GetSeatUser(hit.nPosition) : -1;
    const stRoomUser* occupant =
        m_pRoom && occupantId > 0 ? m_pRoom->FindRoomUser(static_cast<uint32_t>(occupantId)) : nullptr;
    const stRoomUser* login = m_pRoom ? m_pRoom->FindRoomUser(static_cast<uint32_t>(LoginUserId())) : nullptr;
    if (!occupant || !login)
        return;
    // Stored before the menu opens and not cleared afterwards, as the chosen command is handled
    // only after this method has returned.
    m_nMenuUser = occupantId;
    m_pRoom->SelectUser(occupant->dwUserId);

    // popup points into this menu, so it has to live until TrackSeatMenu has returned.
    CSkinMenu menu;
    if (!menu.LoadMenu(IDR_SEAT_MENU))
        return;
    // The first popup: the one that holds the menu's commands.
    CSkinMenu* popup = nullptr;
    if (!menu.FindItem(ID_ASK_TO_LEAVE, &popup) || !popup)
        return;
    popup->RemoveMenu(ID_TRACK_USER, MF_BYCOMMAND);
    const bool isSelf = occupant->dwUserId == login->dwUserId;
    // The test for table 0 or above matters: with both users at table -1 the tables would be equal
    // and the item enabled. This looks at the login user's playing state, the invitation below at
    // the occupant's.
    const bool mayAskToLeave = !isSelf && login->nTable >= 0 && occupant->nTable == login->nTable &&
                               login->nState != kUserPlaying;
    ::EnableMenuItem(*popup, ID_ASK_TO_LEAVE, MF_BYCOMMAND | (mayAskToLeave ? MF_ENABLED : MF_GRAYED));

    const uint32_t id = occupant->dwUserId;
    popup->AppendMenu(m_pRoom->GetUserDisplayName(id).c_str(), MF_OWNERDRAW, ID_SEAT_USER_NAME);
    popup->AppendMenu(MenuLevelText(m_pRoom->GetLevelTitle(occupant->nScore), occupant->nScore).c_str(),
                      MF_OWNERDRAW, ID_SEAT_USER_LEVEL);
    // Outside a wealth room MenuCoinsText gets a null pointer, not an empty title.
    std::string wealthTitle;
    if (m_pRoom->IsWealthRoom())
        wealthTitle = m_pRoom->GetWealthTitle(occupant->nGameCoin);
    popup->AppendMenu(MenuCoinsText(occupant->nGameCoin, m_pRoom->IsWealthRoom() ? &wealthTitle : nullptr).c_str(),
                      MF_OWNERDRAW, ID_SEAT_USER_COINS);
    popup->AppendMenu(MenuStateText(occupant->nState, occupant->nTable).c_str(), MF_OWNERDRAW, ID_SEAT_USER_STATE);
    if (occupant->nState != kUserPlaying && (login->nState == 3 || login->nState == 4) && !isSelf) {
        popup->AppendMenu(nullptr, MF_SEPARATOR, 0);
        popup->AppendMenu("邀请", MF_OWNERDRAW, ID_INVITE_TO_TABLE);
    }

    // Mouse points come in client coordinates, but TrackPopupMenu wants screen ones.
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    // Posted, not sent, so the parent handles the command after this step has unwound. A dismissed
    // menu gives 0 and posts nothing.
    if (const UINT command = TrackSeatMenu(*popup, screen))
        ::PostMessageA(GetParent(), WM_COMMAND, command, 0);
}

UINT CTableView::TrackSeatMenu(CSkinMenu& menu, POINT screenPoint)
{
    // TPM_RETURNCMD makes the call return the chosen id instead of a BOOL, and TPM_NONOTIFY keeps
    // the menu from sending its own notifications.
    return static_cast<UINT>(::TrackPopupMenu(menu, TPM_NONOTIFY | TPM_RETURNCMD, screenPoint.x, screenPoint.y, 0,
                                              m_hWnd, nullptr));
}
