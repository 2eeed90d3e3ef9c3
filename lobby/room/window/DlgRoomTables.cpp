// The tables of a table room: the table view as the room's body, the seat
// marks of its users, the seat request with its stake and the table
// password, and the table-join conditions.
#include "room/window/DlgRoom.h"

#include <cstring>

#include "net/util/UserMessage.h"
#include "net/wire/CurrentUser.h"
#include "room/session/RoomInfo.h"
#include "room/session/RoomSession.h"
#include "room/table/view/TableView.h"
#include "room/window/DlgChipSet.h"
#include "store/GameRegistry.h"
#include "store/Setting.h"
#include "store/TableCondition.h"
#include "ui/dialogs/DlgPassword.h"

namespace {

constexpr UINT kCaptionMainTitle = 102;
const char kSendingRequest[] = "正在发送游戏请求,请稍候....";
const char kSendFailed[] = "连接网络失败";
const char kStakeQuestion[] = "本桌设置“%s 为 %d 游戏币”, 您确定要进入游戏么?";
const char kStakeCaption[] = "进入游戏";
constexpr int kSendingTipSeconds = 30;
// This game settles its stakes itself.
const char kOwnStakeGame[] = "snk2";

// The states that show on the table view. MarkSeat, ClearSeatMark and SetTableStateOf share this
// test, so a mark is set and cleared under the same condition.
bool IsSeatedState(int32_t state)
{
    return state == USER_WAITING || state == USER_READY || state == USER_PLAYING;
}

}  // namespace

// Each failure leaves m_pTableView null, and the methods below that can run without tables test
// for that. The view needs its window before Init reads the layout from the game folder.
BOOL CDlgRoom::CreateTableView()
{
    if (!m_pGame)
        return FALSE;
    m_pTableView = MakeWindow<CTableView>();
    if (!m_pTableView->Create(m_hWnd)) {
        m_pTableView.reset();
        return FALSE;
    }
    m_pTableView->SetRoom(this);
    // A layout that cannot be read has been shown to the user.
    if (!m_pTableView->Init(m_strGameFolder)) {
        m_pTableView.reset();
        return FALSE;
    }
    m_pTableView->ShowWindow(SW_SHOW);
    return TRUE;
}

// Without a view the count is dropped, not kept for a view created later.
void CDlgRoom::SetTableCount(int count)
{
    if (!m_pTableView)
        return;
    m_pTableView->ClearTables();
    m_pTableView->SetTableCount(count);
    m_pTableView->Invalidate();
}

// Without a view the limit is worked out for a layout of 0 seats.
int CDlgRoom::MostTables() const
{
    return MostRoomTables(m_pTableView ? m_pTableView->GetLayout().SeatCount() : 0);
}

// The stake is stored before the view is looked at, so GetTableStake knows it even when there is
// no view or the view has no such table.
void CDlgRoom::SetTableValues(int16_t table, uint8_t locked, int32_t stake)
{
    // The game client is told the own table's stake.
    m_tableStakes[table] = stake;
    CGameTable* found = m_pTableView ? m_pTableView->FindTable(table) : nullptr;
    if (!found)
        return;
    found->bLocked = locked;
    found->nChipValue = stake;
    m_pTableView->Invalidate();
}

// A waiting user is marked with both flags false; ready and playing each set their own.
void CDlgRoom::MarkSeat(const stRoomUser& user)
{
    if (!m_pTableView || user.nTable < 0 || !IsSeatedState(user.nState))
        return;
    m_pTableView->SetSeatUser(user.nTable, user.nSeat, static_cast<int32_t>(user.dwUserId), user.nFigure,
                              user.strNickName, user.nState == USER_READY, user.nState == USER_PLAYING, FALSE);
}

// Reads table, seat and state from the record, so it has to run before they change; afterwards it
// would clear another seat or none.
void CDlgRoom::ClearSeatMark(const stRoomUser& user)
{
    if (m_pTableView && user.nTable >= 0 && IsSeatedState(user.nState))
        m_pTableView->ClearSeat(user.nTable, user.nSeat);
}

bool CDlgRoom::IsSeatedAt(const stRoomUser& user)
{
    return user.nTable >= 0 && IsSeatedState(user.nState);
}

void CDlgRoom::OnUserLeftTable(uint32_t userId)
{
    if (m_nRoomKind != ROOM_TABLES)
        return;
    stRoomUser* user = FindUserRecord(userId);
    const stRoomUser* own = GetOwnUser();
    if (!user || !own)
        return;
    // Compared before the reset below, which would make the tables differ and leave the game
    // client untold.
    if (user->nTable >= 0 && user->nTable == own->nTable && m_pSession)
        m_pSession->SendUserLeftTableToGame(userId);
    // From here on ClearSeatMark and UpdateTableState do nothing for this user, since both need a
    // table of 0 or more. The state itself is left as it was.
    user->nTable = user->nSeat = -1;
}

void CDlgRoom::UpdateTableState(const stRoomUser& user)
{
    if (user.nTable >= 0)
        SetTableStateOf(user.nTable);
}

// Works the table's state out anew from all users of the room: the numerically highest seated
// state wins, so the result depends on the order of the USER_ values. A table with nobody seated
// becomes USER_IDLE.
void CDlgRoom::SetTableStateOf(int table)
{
    if (!m_pTableView)
        return;
    int32_t highest = USER_IDLE;
    for (const auto& [id, user] : m_users)
        if (user.nTable == table && IsSeatedState(user.nState) && user.nState > highest)
            highest = user.nState;
    m_pTableView->SetTableStatus(table, highest);
    m_pTableView->Invalidate();
}

// The password goes out in a new seat request for the same table and seat, with a stake of 0.
// FALSE means the player cancelled.
BOOL CDlgRoom::AskTablePassword(int table, int seat, const std::string& prompt)
{
    CDlgPassword dialog(prompt, m_hWnd);
    dialog.m_pControlSkin = m_pSkin;
    dialog.m_pFrameSkin = m_pSkin2;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // A password that cannot go out is not told: the next prompt says so.
    if (m_pSession)
        m_pSession->SendSitDown(table, seat, dialog.m_strPassword, 0);
    return TRUE;
}

// Needs the table view, which DecideStake has tested. The dialog works on the caller's stake
// through the pointer, starting from the room's coin base; FALSE means it was cancelled.
BOOL CDlgRoom::ChooseStake(int32_t& stake)
{
    std::vector<int32_t> multiples = m_pTableView->GetLayout().chipMultiples;
    CDlgChipSet dialog(m_hWnd);
    dialog.m_pControlSkin = m_pSkin;
    dialog.m_pFrameSkin = m_pSkin2;
    dialog.SetChips(&stake, multiples, m_pTableView->GetLayout().strChipHint);
    return dialog.DoModal() == IDOK;
}

// Sets the stake to send with a seat request; FALSE means the player backed out and nothing may be
// sent. The room's coin base holds unless a case below replaces it.
BOOL CDlgRoom::DecideStake(int table, int seat, int32_t& stake)
{
    stake = m_options.nCoinBase;
    if (!m_pTableView || (m_pRoomInfo && _stricmp(m_pRoomInfo->szGameKey, kOwnStakeGame) == 0))
        return TRUE;
    const stHallLayout& layout = m_pTableView->GetLayout();
    if (layout.chipMultiples.size() == 1) {
        // A single multiple leaves nothing to choose: a coin base of 100 and a multiple of 5 give
        // 500.
        stake = layout.chipMultiples[0] * stake;
        return TRUE;
    }
    const CGameTable* found = m_pTableView->FindTable(table);
    // No multiples, an unknown table or a table without a stake of its own: the coin base stands
    // and nothing is asked.
    if (layout.chipMultiples.size() < 2 || !found || found->nChipValue <= 0)
        return TRUE;
    // A taken seat plays for the table's stake, a free one for nothing.
    if (!found->HasUsers())
        return ChooseStake(stake);
    // No question for a table in play or a seat already taken: the request goes out with the coin
    // base.
    if (found->nState == TABLE_PLAYING || m_pTableView->IsSeatTaken(table, seat))
        return TRUE;
    char question[256];
    snprintf(question, sizeof question, kStakeQuestion, layout.strChipName.c_str(), found->nChipValue);
    if (SkinMessageBox(question, kStakeCaption, m_hWnd, MB_OKCANCEL, 0) != IDOK)
        return FALSE;
    // Taken as it is, not multiplied: a table at 200 asks about 200 and sends 200.
    stake = found->nChipValue;
    return TRUE;
}

// Settles the stake first, since that may take dialogs, and shows the sending tip after them. A
// player who backs out of the stake ends the request without a message.
void CDlgRoom::RequestSitDown(int table, int seat, const std::string& password)
{
    if (m_nRoomKind == ROOM_CHAT || !m_pSession)
        return;
    int32_t stake = 0;
    if (!DecideStake(table, seat, stake))
        return;
    ::ShowStatusTip(kSendingRequest, kSendingTipSeconds, nullptr, 0, 0);
    // The tip is closed here on failure; after a successful send it stays up, as the server's
    // answer is still to come.
    if (!m_pSession->SendSitDown(table, seat, password, stake)) {
        SkinMessageBoxId(kSendFailed, kCaptionMainTitle, m_hWnd, MB_OK, 0);
        CloseStatusTip();
    }
}

void CDlgRoom::DownloadAndInstall(int table, int seat)
{
    // The installer comes through the lobby's game tree.
    if (m_pHub && m_pRoomInfo && m_pTableView)
        m_pHub->DownloadRoomGame(m_pRoomInfo, &m_pTableView->DownloadLink(), table, seat);
}

void CDlgRoom::SendTableConditions()
{
    if (!m_pSession)
        return;
    CTableCondition conditions;
    conditions.SetGameName(m_pRoomInfo ? m_pRoomInfo->szGameKey : "");
    conditions.Load(std::to_string(g_CurrentUser.nUserId));
    // A copy, so the two flags set below do not reach the loaded conditions. Without a setting the
    // flags stay as they were loaded.
    stTableCondition record = *conditions.GetCondition();
    if (const CSetting* setting = m_pHub ? m_pHub->GetSetting() : nullptr) {
        record.nCanWatch = setting->GetTableCondition()->nCanWatch;
        record.nCanInvite = setting->GetTableCondition()->nCanInvite;
    }
    m_pSession->SendTableCondition(record);
}
