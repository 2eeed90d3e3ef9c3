// The room protocol's side of the game client: the room data it gets when
// it connects, the users of the own table, the server's start order, the
// score, result, coin and balance updates passed on in the client's forms,
// the boss key, and the filter on the chat the client sends upward.
#include "room/session/RoomSession.h"

#include <memory>
#include <string>
#include <vector>

#include "hall/web/AccountWebInterface.h"
#include "net/util/ForbiddenWords.h"
#include "net/wire/CurrentUser.h"
#include "net/wire/Package.h"
#include "net/wire/ZSocket.h"
#include "room/core/GameUpdates.h"
#include "room/core/RoomPackageType.h"
#include "room/core/RoomPackages.h"
#include "room/session/ProfileQuery.h"
#include "room/window/DlgRoom.h"
#include "store/FigureList.h"

namespace {

constexpr int32_t kCapacity = 1024;
const char kChatRefused[] = "【系统消息】您的发言违反了规定，无法被发送";

// The opening fields of the room data, the same for the game client and the server. The fields
// carry no names, so their order is the format.
void WriteRoomDataHead(CPackage& package, const CDlgRoom& room, const stRoomUser& own)
{
    package.WriteInt(static_cast<int32_t>(own.dwUserId)).WriteString(room.GetRoomName());
    package.WriteShort(own.nTable).WriteShort(own.nSeat).WriteInt(own.nState);
}

}  // namespace

BOOL CRoomSession::WriteUserFigure(CPackage& package, const stRoomUser* user)
{
    // The figure is looked up before the first write, so a null user or an unknown figure leaves
    // the package as it was. BuildFigures relies on this to keep its count true.
    const stFigureInfo* figure = user ? GetFigureList().GetFigure(user->nFigure) : nullptr;
    if (!figure)
        return FALSE;
    package.WriteInt(static_cast<int32_t>(user->dwUserId));
    WriteFigureInfo(package, *figure);
    return TRUE;
}

BOOL CRoomSession::SendRoomDataToGame(int again)
{
    const stRoomUser* own = m_pRoom ? m_pRoom->GetOwnUser() : nullptr;
    // A table below 0 means that the own user sits at none, and then neither side gets anything.
    if (!own || own->nTable < 0)
        return FALSE;
    const int32_t type = again ? RPK_GAME_ROOM_DATA_AGAIN : RPK_GAME_ROOM_DATA;
    if (GetGameSocket()) {
        CPackage data(type, kCapacity);
        WriteRoomDataHead(data, *m_pRoom, *own);
        // The client's form goes on with the levels, the stake of the own table, the props and the
        // wealth levels, in this order.
        WriteLevelList(data, m_pRoom->GetLevels());
        data.WriteInt(m_pRoom->GetTableStake(own->nTable));
        WritePropList(data, m_pRoom->GetPropList().m_arrProps);
        WriteLevelList(data, m_pRoom->GetWealthLevels());
        SendToGame(data);
        CPackage catalogues(RPK_GAME_CATALOGUES, kCapacity);
        WritePropPackageList(catalogues, m_pRoom->GetPropPackages().m_arrPackages);
        WriteStorePropList(catalogues, m_pRoom->GetStoreProps().m_arrProps);
        SendToGame(catalogues);
    }
    // The server gets the same package type with the head alone. RelayToServer checks that its
    // connection is open, so a pointer test is enough here.
    if (m_pServer) {
        CPackage data(type, kCapacity);
        WriteRoomDataHead(data, *m_pRoom, *own);
        RelayToServer(data);
    }
    // The props go only with the first room data, not when it is sent again.
    if (!again)
        m_pRoom->SendPropsToGame();
    // TRUE says that the own user has a table, not that a package went out: the results of the
    // sends are not looked at.
    return TRUE;
}

BOOL CRoomSession::SendTableUsersToGame()
{
    const stRoomUser* own = m_pRoom ? m_pRoom->GetOwnUser() : nullptr;
    if (!own || !GetGameSocket())
        return FALSE;
    // Sitting at no table counts as success with nothing to send, while a missing own record or
    // game connection gives FALSE.
    if (own->nTable < 0)
        return TRUE;
    std::vector<const stRoomUser*> atTable;
    for (const stRoomUser* user : m_pRoom->GetUsers())
        if (user->nTable == own->nTable)
            atTable.push_back(user);
    CPackage users(RPK_GAME_TABLE_USERS, kCapacity);
    // The count stands before the records and is cut to 16 bits. Count and records both come from
    // atTable, so they agree.
    users.WriteShort(static_cast<int16_t>(atTable.size()));
    for (const stRoomUser* user : atTable)
        WriteRoomUser(users, *user);
    // The figures follow only when the user list was sent.
    return SendToGame(users) && SendToGame(*BuildFigures(atTable));
}

std::unique_ptr<CPackage> CRoomSession::BuildFigures(const std::vector<const stRoomUser*>& users)
{
    // Users whose figure the catalogue lacks are neither written nor counted.
    int32_t count = 0;
    // The count has to precede the records, so the users are walked twice with the same figure
    // test. Of four users with one unknown figure, the count is 3 and three records follow.
    for (const stRoomUser* user : users)
        count += GetFigureList().GetFigure(user->nFigure) ? 1 : 0;
    auto figures = std::make_unique<CPackage>(RPK_GAME_USER, kCapacity);
    figures->WriteInt(count);
    for (const stRoomUser* user : users)
        WriteUserFigure(*figures, user);
    return figures;
}

void CRoomSession::SendUserJoinedTableToGame(uint32_t userId)
{
    const stRoomUser* user = m_pRoom ? m_pRoom->FindUser(userId) : nullptr;
    if (!user || !GetGameSocket())
        return;
    CPackage joined(RPK_GAME_USER_JOINED, kCapacity);
    WriteRoomUser(joined, *user);
    SendToGame(joined);
    // If the catalogue lacks this user's figure, the package still goes out, with a count of 0.
    SendToGame(*BuildFigures({user}));
}

// Sends the id alone without looking the user up, so it also works once the user's record is gone
// from the room.
void CRoomSession::SendUserLeftTableToGame(uint32_t userId)
{
    if (!GetGameSocket())
        return;
    CPackage left(RPK_GAME_USER_LEFT, kCapacity);
    left.WriteInt(static_cast<int32_t>(userId));
    SendToGame(left);
}

BOOL CRoomSession::SendBringToFront()
{
    if (!GetGameSocket())
        return FALSE;
    CPackage forward(RPK_GAME_BRING_FORWARD, kCapacity);
    forward.WriteInt(1);
    return SendToGame(forward);
}

BOOL CRoomSession::SendHideGame()
{
    if (!GetGameSocket())
        return FALSE;
    CPackage hide(RPK_GAME_HIDE, kCapacity);
    return SendToGame(hide);
}

void CRoomSession::OnStartGame(CPackage& package)
{
    int32_t userId = 0, state = 0;
    package.ReadInt(userId).ReadInt(state);
    if (m_pRoom)
        m_pRoom->StartGame(userId, state);
}

// Needs m_pRoom to be set; both callers check it before they start converting.
void CRoomSession::ApplyUserUpdate(const stUserUpdate& update)
{
    stRoomUser* user = m_pRoom->FindUserRecord(update.dwUserId);
    if (!user)
        return;
    // An update may carry the statistics, the coins or both. The flags keep values it does not
    // carry from overwriting the user's present ones.
    if (update.bStats) {
        user->nScore = update.nScore;
        user->nWin = update.nWin;
        user->nDraw = update.nDraw;
        user->nLose = update.nLose;
        user->nBreak = update.nBreak;
    }
    if (update.bCoins)
        user->nGameCoin = update.nGameCoin;
    m_pRoom->RefreshUserRow(update.dwUserId);
}

void CRoomSession::OnCoinBalances(CPackage& package)
{
    CPackage balances(RPK_GAME_COIN_BALANCES, kCapacity);
    if (!m_pRoom)
        return;
    // One pass does two jobs: it fills the client's package and applies each update to the room's
    // users. It must therefore run even when no game client is connected.
    ConvertCoinBalances(package, balances, [this](const stUserUpdate& update) { ApplyUserUpdate(update); });
    if (GetGameSocket())
        SendToGame(balances);
}

void CRoomSession::OnTableUpdate(int32_t type, CPackage& package, int roomId)
{
    if (!m_pRoom)
        return;
    // Whatever is neither a score nor a result update is taken as a coin update, which holds
    // because DispatchType sends only these three types here.
    const int32_t gameType = type == RPK_SCORE_UPDATE    ? RPK_GAME_SCORE_UPDATE
                             : type == RPK_RESULT_UPDATE ? RPK_GAME_RESULT_UPDATE
                                                         : RPK_GAME_COIN_UPDATE;
    CPackage converted(gameType, kCapacity);
    const int32_t sameRoom = roomId == m_pRoom->GetRoomId() ? 1 : 0;
    // The updates are applied to the room's users whatever table they are for; the table number
    // that comes back only decides whether the game client is told.
    const int32_t table = ConvertTableUpdate(type, package, converted, sameRoom,
                                             [this](const stUserUpdate& update) { ApplyUserUpdate(update); });
    // Only the game client of the table the update is for hears of it.
    const stRoomUser* own = m_pRoom->GetOwnUser();
    // The test for table >= 0 matters when the own user sits nowhere: without it a table of -1
    // would match an own table of -1.
    if (own && table >= 0 && table == own->nTable && GetGameSocket())
        SendToGame(converted);
}

BOOL CRoomSession::PassesChatFilter(CPackage& package)
{
    uint8_t unused = 0;
    int32_t alsoUnused = 0;
    std::string text;
    // Caught here because Dispatch runs the filter outside its own try block.
    try {
        package.ReadByte(unused).ReadInt(alsoUnused).ReadString(text);
    } catch (const char*) {
        return FALSE;  // a line cut before its text goes nowhere
    }
    if (IsTextAllowed(text.c_str()))
        return TRUE;
    CPackage refused(RPK_GAME_SYSTEM_TEXT, kCapacity);
    // The client that sent the refused line gets this text in its place, and the server sees
    // nothing of it.
    refused.WriteString(kChatRefused);
    SendToGame(refused);
    return FALSE;
}

void CRoomSession::OnUserWebInfoRequest(CPackage& package, int roomId)
{
    int32_t userId = 0;
    package.ReadInt(userId);
    if (!m_pRoom)
        return;
    // A newer question replaces the id of the one before, so only the last one is remembered.
    m_nQueriedUser = userId;
    StartProfileQuery(m_pRoom->GetRoomWindowHandle(), roomId, userId, GetAccountServiceBase(), g_CurrentUser.strTicket);
}

BOOL CRoomSession::SendUserWebInfo(const stProfileAnswer& answer)
{
    CPackage info(RPK_USER_WEB_INFO, kCapacity);
    CFigureList& figures = GetFigureList();
    const stFigureInfo* figure = answer.bFound ? figures.GetFigure(answer.nHeadId) : nullptr;
    // A profile that was found but names an unknown figure is shown with figure 0.
    if (answer.bFound && !figure)
        figure = figures.GetFigure(0);
    // The first byte tells the client what follows: 1 stands alone, for a profile not found or no
    // figure at all, and 0 is followed by the profile and its figure.
    if (!figure) {
        info.WriteByte(1);
    } else {
        info.WriteByte(0).WriteInt(answer.nUserId).WriteString(answer.strNickName);
        info.WriteInt(answer.nGender).WriteInt(answer.nVip);
        WriteFigureInfo(info, *figure);
    }
    return SendToGame(info);
}
