/*
 * Sorts a room's incoming packages by type number and by the side they came from, then relays them
 * or turns their fields into calls on the room window. Dispatch is the entry: types from
 * RPK_GAME_PROTOCOL up are queued for the other connection, lower ones go through DispatchType to
 * a handler. Handlers such as OnUserSeated read all their fields before they touch the room, so a
 * package cut short throws out of the reader before anything has changed. Packages the room sends
 * itself go out at once through Send, which needs an open socket and sets the checksum.
 */
#include "room/session/RoomSession.h"

#include <memory>
#include <new>
#include <vector>

#include "net/util/UserMessage.h"
#include "net/wire/CurrentUser.h"
#include "net/wire/Package.h"
#include "net/wire/ZSocket.h"
#include "room/core/RoomPackageType.h"
#include "room/core/RoomPackages.h"
#include "room/session/RoomHub.h"
#include "room/window/DlgRoom.h"
#include "ui/dialogs/DlgHotKey.h"

namespace {

constexpr UINT kCaptionMainTitle = 102;
const char kRoomFull[] = "本房间已满，请选择其他房间";
const char kUnknownServerError[] = "服务器未知错误，请重新连接";
const char kWealthTooLow[] = "在本棋桌对局的财富值至少需要%d，您的财富值不足";
// Refusals arrive in the field that otherwise counts user records, which is why they lie below 0.
constexpr int32_t kReplyRoomFull = -2;
constexpr int32_t kReplyHallTooOld = -3;

// A null pointer and a socket object without a handle both count as closed, so callers can pass
// the result of GetGameSocket unchecked.
BOOL IsOpen(const CZSocket* socket)
{
    return socket && socket->GetHandle() != INVALID_SOCKET;
}

}  // namespace

CRoomSession::~CRoomSession() = default;

// Asked of the room window at each use and not kept here, so the session follows whatever
// connection the room has at that moment.
CZSocket* CRoomSession::GetGameSocket() const
{
    return m_pRoom ? m_pRoom->GetGameSocket() : nullptr;
}

// The result does not tell a handled package from a dropped one.
int CRoomSession::Dispatch(CPackage& package, int, BOOL fromServer, int roomId)
{
    // The package arrives with its cursor on the first field.
    const int32_t type = package.GetType();
    // A server package has no second branch: with the game's connection closed it is dropped. A
    // client package that gets no target because the server is closed reaches MayRelayToServer and
    // fails there too.
    if (type >= RPK_GAME_PROTOCOL) {
        // Chat lines to the server have no target of their own: they pass the filter first.
        if (CZSocket* target = RelayTarget(type, fromServer))
            Forward(target, package);
        else if (!fromServer && MayRelayToServer(package))
            Forward(m_pServer, package);
        return 1;
    }
    if (!fromServer) {
        // A game client sends only its own types; anything a room server
        // would send is dropped. Its prop packages go on to the server
        // unread.
        if (!IsTakenFromGameClient(type))
            return 1;
        // These types have cases in DispatchType as well, but the return below keeps the client's
        // copies from getting there: those cases serve the server's packages.
        if (type == RPK_PROP_GAIN || type == RPK_PROP_USE_ON_USERS || type == RPK_PROP_USE_RESULT ||
            type == RPK_PROP_SPEND_RESULT) {
            if (MayRelayToServer(package))
                Forward(m_pServer, package);
            return 1;
        }
    }
    // Only these two exception types are caught; anything else a handler throws leaves Dispatch.
    // The relay branches above lie outside this block, so PassesChatFilter has to catch the
    // reader's exception itself.
    try {
        DispatchType(type, package, roomId);
    } catch (const char*) {
        // Too short for its fields: dropped where the reader stopped.
    } catch (const std::bad_alloc&) {
        // More than memory holds: dropped the same way.
    }
    return 1;
}

CZSocket* CRoomSession::RelayTarget(int32_t type, BOOL fromServer) const
{
    // Only the upward direction holds RPK_GAME_CHAT back; a chat line from the server gets the
    // game's connection like any other game package.
    if (!m_pRoom || type < RPK_GAME_PROTOCOL || (!fromServer && type == RPK_GAME_CHAT))
        return nullptr;
    CZSocket* target = fromServer ? GetGameSocket() : m_pServer;
    return IsOpen(target) ? target : nullptr;
}

void CRoomSession::DispatchType(int32_t type, CPackage& package, int roomId)
{
    switch (type) {
    case RPK_ENTER_ROOM: OnEnterRoomAck(package); break;
    case RPK_ENTER_ROOM_REPLY: OnEnterRoomReply(package); break;
    case RPK_LEAVE_ROOM: OnUserLeft(package); break;
    case RPK_USER_LIST: {
        int32_t count = 0;
        package.ReadCount(count, kRoomUserRecordBytes);
        // FALSE says that this list is not part of the entry reply, so OnUserList closes the
        // status tip. A count of 0 is valid here and still means one record.
        OnUserList(package, count, FALSE);
        break;
    }
    case RPK_TABLE_LIST: OnTableList(package); break;
    case RPK_SIT_DOWN: OnUserWatching(package); break;
    case RPK_START_GAME: OnStartGame(package); break;
    case RPK_COIN_BALANCES: OnCoinBalances(package); break;
    case RPK_SCORE_UPDATE:
    case RPK_RESULT_UPDATE:
    case RPK_COIN_UPDATE: OnTableUpdate(type, package, roomId); break;
    case RPK_USER_SEATED: OnUserSeated(package); break;
    case RPK_ROOM_CHAT: OnChat(package, FALSE); break;
    case RPK_GROUP_CHAT: OnChat(package, TRUE); break;
    case RPK_KEEP_ALIVE: break;
    case RPK_USER_STOOD_UP: OnUserStoodUp(package); break;
    case RPK_USER_STATE: OnUserState(package); break;
    case RPK_NOTICE_BOX: OnNoticeBox(package); break;
    case RPK_NOTICE_CHAT: OnNoticeLine(package); break;
    case RPK_TABLE_PASSWORD: OnTablePassword(package); break;
    case RPK_NET_SPEED: OnNetSpeed(package); break;
    case RPK_ROOM_OPTIONS: OnRoomOptions(package); break;
    case RPK_CLOSE_ROOM: OnCloseRoom(package); break;
    case RPK_IGNORED_116: OnIgnored116(package); break;
    case RPK_WEALTH_TOO_LOW: OnWealthTooLow(package); break;
    case RPK_HALL_VERSION: OnNoticePackage(package); break;
    case RPK_GAME_IGNORED: break;
    case RPK_GAME_STARTED:
        // The status tip closes even without a room window; only the start guard needs one.
        OnGameStarted();
        if (m_pRoom)
            m_pRoom->StopStartGuard();
        break;
    case RPK_GAME_SHOW_LOBBY: OnGameShowLobby(); break;
    case RPK_COIN_EXCHANGE:
        // The game client asks for the exchange; its fields are not read.
        if (m_pRoom)
            m_pRoom->OpenCoinExchange();
        break;
    case RPK_USER_WEB_INFO: OnUserWebInfoRequest(package, roomId); break;
    case RPK_PROP_RECORDS:
    case RPK_PROP_GAIN:
    case RPK_PROP_ADD:
    case RPK_PROP_USE_ON_USERS:
    case RPK_PROP_ADD_FOR_GAME:
    case RPK_PROP_REMOVE:
    case RPK_PROP_REMOVE_FOR_GAME:
    case RPK_PROP_USE_RESULT:
    case RPK_PROP_SPEND_RESULT:
    case RPK_PROP_LIST:
    case RPK_PROP_GAIN_RESULT:
        if (m_pRoom)
            m_pRoom->OnPropPackage(type, package);
        break;
    default:
        // Chat rooms and invitations; anything else is dropped.
        DispatchChatRoomType(type, package);
        break;
    }
}

// The checksum is set here, once the package is complete, so the methods that build packages need
// not do it. FALSE comes back before any byte is sent when the socket is null or closed.
BOOL CRoomSession::Send(CZSocket* socket, CPackage& package)
{
    if (!IsOpen(socket))
        return FALSE;
    package.SetChecksum();
    return socket->SendData(package.GetBuffer(), static_cast<int>(package.GetLength()));
}

BOOL CRoomSession::SendToGame(CPackage& package)
{
    if (!m_pRoom)
        return FALSE;
    return Send(GetGameSocket(), package);
}

// Gives no result: a package for a closed connection is dropped and the side that sent it is not
// told.
void CRoomSession::Forward(CZSocket* socket, CPackage& package)
{
    // Relayed packages wait for the end of the receive that brought them,
    // so that one send carries them all, in order.
    if (!IsOpen(socket))
        return;
    package.SetChecksum();
    socket->QueueData(package.GetBuffer(), static_cast<int>(package.GetLength()));
}

// The connection is checked before the filter, so a line that could not be sent anyway draws no
// refusal text. The filter reads through the package and moves its cursor: call this once per
// package. Sending is not disturbed by that, since it takes the whole buffer.
BOOL CRoomSession::MayRelayToServer(CPackage& package)
{
    if (!m_pRoom || !IsOpen(m_pServer))
        return FALSE;
    return package.GetType() != RPK_GAME_CHAT || PassesChatFilter(package);
}

// Sends at once, while Dispatch queues the client's packages through Forward.
BOOL CRoomSession::RelayToServer(CPackage& package)
{
    return MayRelayToServer(package) && Send(m_pServer, package);
}

// Needs no room window and skips the chat filter, unlike RelayToServer.
BOOL CRoomSession::SendToServer(CPackage& package)
{
    return Send(m_pServer, package);
}

BOOL CRoomSession::SendKeepAlive()
{
    return SendToServer(*BuildBareRequest(RPK_KEEP_ALIVE));
}

void CRoomSession::SendLeaveRoom()
{
    // The result is dropped: with the server connection closed nothing goes out and the caller is
    // not told.
    SendToServer(*BuildBareRequest(RPK_LEAVE_ROOM));
}

BOOL CRoomSession::SendGroupQuit(uint32_t chatId)
{
    return SendToServer(*BuildGroupQuit(chatId));
}

void CRoomSession::OnEnterRoomAck(CPackage& package)
{
    int32_t unused = 0;
    package.ReadInt(unused);
}

void CRoomSession::OnEnterRoomReply(CPackage& package)
{
    int32_t result = 0;  // the count of the user records that follow, or a refusal below 0
    package.ReadCount(result, kRoomUserRecordBytes);
    // A result of 5 means that five user records follow, and 0 means one record, as in
    // RPK_USER_LIST. TRUE marks the list as part of the entry reply.
    if (result >= 0) {
        OnUserList(package, result, TRUE);
        return;
    }
    // Closed before the room check, so that the tip goes away even when the room window is gone.
    CloseStatusTip();
    if (!m_pRoom)
        return;
    stRoomCloseRequest request;
    request.nRoomId = m_pRoom->GetRoomId();
    request.bForce = FALSE;
    // A result of -3 asks about an upgrade and carries no message, -2 shows kRoomFull, and another
    // negative value such as -1 shows kUnknownServerError.
    if (result == kReplyHallTooOld) {
        request.nNotice = CLOSE_AND_ASK_UPGRADE;
    } else {
        request.nNotice = CLOSE_WITH_MESSAGE;
        request.strMessage = result == kReplyRoomFull ? kRoomFull : kUnknownServerError;
    }
    m_pRoom->RequestClose(request);
}

void CRoomSession::OnUserList(CPackage& package, int32_t count, BOOL afterReply)
{
    // Count 0: one record follows, a single change.
    const bool singleChange = count == 0;
    // Raised to 1 so that the loop reads the one record. singleChange keeps the difference: only a
    // count sent as 0 can reach NotifyRoomWebPage below, a list sent with count 1 cannot.
    if (singleChange)
        count = 1;
    // A list of several users is shown once, by the rebuild after its last
    // record; a cut list shows the users read before the cut.
    const BOOL showEachRow = count == 1;
    // The ids of users whose rows were held back, needed only when the list is cut before its end.
    std::vector<uint32_t> added;
    if (!showEachRow)
        added.reserve(static_cast<size_t>(count));
    uint32_t lastId = 0;
    try {
        for (int32_t i = 0; i < count; ++i) {
            stRoomUser user;
            stUserInfo info;
            ReadRoomUserRecord(package, user, info);
            // Without a room the remaining records are still read, so a cut list throws in that
            // case too.
            if (!m_pRoom)
                continue;
            // The id, state, table and seat are copied before the record is moved into AddUser,
            // because user must not be read after the move.
            lastId = user.dwUserId;
            const int32_t state = user.nState;
            const int16_t table = user.nTable, seat = user.nSeat;
            m_pRoom->AddUser(std::move(user), showEachRow);
            if (!showEachRow)
                added.push_back(lastId);
            m_pRoom->OnUserStateChanged(lastId, state, table, seat, FALSE);
            // The own record refreshes the lobby's only when the coins moved.
            if (lastId == static_cast<uint32_t>(g_CurrentUser.nUserId) &&
                info.dwGameCoin != g_CurrentUser.info.dwGameCoin) {
                g_CurrentUser.info = info;
                // The new values are stored in a practice room too; only the refresh of the hub's
                // panel is left out there.
                if (!m_pRoom->IsPracticeRoom() && m_pRoom->GetHub())
                    m_pRoom->GetHub()->RefreshUserInfoPanel();
            }
        }
    } catch (const char*) {
        // The calls after the loop are not reached for a cut list, so the held-back rows are
        // refreshed one by one. The exception then goes on to Dispatch, which drops the rest of
        // the package.
        if (m_pRoom)
            for (uint32_t id : added)
                m_pRoom->RefreshUserRow(id);
        throw;
    }
    if (!m_pRoom || count < 1)
        return;
    if (count == 1) {
        m_pRoom->RefreshUserRow(lastId);
        // After the entry reply the tip stays open; the same list sent as RPK_USER_LIST closes it.
        if (!afterReply)
            CloseStatusTip();
        if (singleChange && lastId == static_cast<uint32_t>(g_CurrentUser.nUserId))
            m_pRoom->NotifyRoomWebPage();
        return;
    }
    // A list of several users ends with this one call in place of a RefreshUserRow for each of
    // them.
    m_pRoom->ClearRoomChatUsers();
    if (!afterReply)
        CloseStatusTip();
}

void CRoomSession::OnUserLeft(CPackage& package)
{
    int32_t userId = 0;
    package.ReadInt(userId);
    if (m_pRoom)
        m_pRoom->RemoveUser(static_cast<uint32_t>(userId));
}

// The package has no state field: its type alone stands for USER_WATCHING, as RPK_USER_SEATED
// stands for USER_WAITING and RPK_USER_STOOD_UP for USER_IDLE.
void CRoomSession::OnUserWatching(CPackage& package)
{
    int32_t userId = 0;
    int16_t table = 0, seat = 0;
    package.ReadInt(userId).ReadShort(table).ReadShort(seat);
    if (m_pRoom)
        m_pRoom->OnUserStateChanged(static_cast<uint32_t>(userId), USER_WATCHING, table, seat, TRUE);
}

void CRoomSession::OnUserSeated(CPackage& package)
{
    int32_t userId = 0, stake = 0;
    int16_t table = 0, seat = 0;
    uint8_t playing = 0, unused = 0;
    package.ReadInt(userId).ReadShort(table).ReadShort(seat).ReadByte(playing).ReadInt(stake).ReadByte(unused);
    if (!m_pRoom)
        return;
    // The table's values are set before the user's state here, and after it in OnUserStoodUp.
    // OnUserStateChanged therefore runs with the new values on seating and with the old ones on
    // standing up; swapping the calls changes what it sees.
    m_pRoom->SetTableValues(table, playing, stake);
    m_bPasswordSent = 0;
    m_pRoom->OnUserStateChanged(static_cast<uint32_t>(userId), USER_WAITING, table, seat, TRUE);
}

void CRoomSession::OnUserStoodUp(CPackage& package)
{
    int32_t userId = 0, stake = 0;
    int16_t table = 0, seat = 0;
    uint8_t playing = 0;
    package.ReadInt(userId).ReadShort(table).ReadShort(seat).ReadByte(playing).ReadInt(stake);
    if (!m_pRoom)
        return;
    m_pRoom->OnUserStateChanged(static_cast<uint32_t>(userId), USER_IDLE, table, seat, TRUE);
    m_pRoom->SetTableValues(table, playing, stake);
}

void CRoomSession::OnUserState(CPackage& package)
{
    int32_t userId = 0, state = 0;
    package.ReadInt(userId).ReadInt(state);
    // This package names no table or seat, so it goes to OnUserStateNotice and not to
    // OnUserStateChanged.
    if (m_pRoom)
        m_pRoom->OnUserStateNotice(static_cast<uint32_t>(userId), state);
}

void CRoomSession::OnChat(CPackage& package, BOOL groupLine)
{
    // The flag only tells ReadChatLine which of the two forms to read; after that both kinds take
    // the same path.
    const stChatLine line = ReadChatLine(package, groupLine != FALSE);
    if (m_pRoom)
        m_pRoom->OnReceiveChat(line);
}

void CRoomSession::OnNoticeBox(CPackage& package)
{
    std::string text;
    package.ReadString(text);
    if (m_pRoom)
        m_pRoom->ShowNoticeBox(text);
}

void CRoomSession::OnNoticeLine(CPackage& package)
{
    std::string text;
    package.ReadString(text);
    if (m_pRoom)
        m_pRoom->ShowNoticeLine(text);
}

BOOL CRoomSession::OnRoomOptions(CPackage& package)
{
    return m_pRoom ? m_pRoom->OnRoomOptions(package) : FALSE;
}

BOOL CRoomSession::OnCloseRoom(CPackage& package)
{
    std::string message;
    package.ReadString(message);
    stRoomCloseRequest request;
    request.bForce = TRUE;
    request.nNotice = CLOSE_WITH_MESSAGE;
    request.strMessage = message;
    // A close request needs a room whose window still exists. Otherwise the server's message is
    // shown here, without an owner window, so that it is not lost.
    if (m_pRoom && m_pRoom->GetHub() && ::IsWindow(m_pRoom->GetRoomWindowHandle())) {
        request.nRoomId = m_pRoom->GetRoomId();
        m_pRoom->RequestClose(request);
    } else {
        SkinMessageBoxId(message, kCaptionMainTitle, nullptr, MB_OK, 0);
    }
    return TRUE;
}

void CRoomSession::OnIgnored116(CPackage& package)
{
    int32_t first = 0, second = 0;
    package.ReadInt(first).ReadInt(second);
}

BOOL CRoomSession::OnWealthTooLow(CPackage& package)
{
    if (!m_pRoom)
        return FALSE;
    int32_t least = 0;
    package.ReadInt(least);
    char text[128];
    // With least at 5000 the text names 5000 in place of %d; snprintf keeps the result inside the
    // 128 bytes.
    snprintf(text, sizeof text, kWealthTooLow, least);
    IRoomHub* hub = m_pRoom->GetHub();
    SkinMessageBoxId(text, kCaptionMainTitle, hub ? hub->GetOwnerWindow() : nullptr, MB_OK, 0);
    return TRUE;
}

// One package type serves two receivers, told apart by its first number: the hall's own notices,
// and everything else for the hub.
BOOL CRoomSession::OnNoticePackage(CPackage& package)
{
    int32_t noticeClass = 0;
    package.ReadInt(noticeClass);
    if (noticeClass == kNoticeClassHall) {
        OnHallNotice(package);
        return TRUE;
    }
    IRoomHub* hub = m_pRoom ? m_pRoom->GetHub() : nullptr;
    if (!hub)
        return FALSE;
    // The match settings read the package again from its first field.
    CPackage fromStart(const_cast<uint8_t*>(package.GetBuffer()));
    // fromStart is a local object, so the reference the hub gets is good only during this call.
    hub->OnMatchServerPackage(fromStart);
    return TRUE;
}

void CRoomSession::OnHallNotice(CPackage& package)
{
    const stHallNotice notice = ReadHallNotice(package);
    if (!m_pRoom)
        return;
    const bool popup = notice.nKind == kNoticePopup || notice.nKind == kNoticePopupAndGame;
    // While g_bBossHidden is set, a popup notice becomes a system line in the room, so no box
    // appears.
    if (!popup || g_bBossHidden) {
        m_pRoom->ShowRoomSystemMessage(notice.strText);
        return;
    }
    // Checked after the branch above, so it holds for popups only: a line shown in the room is not
    // tested for version or emptiness.
    if (ShouldDropHallNotice(notice.strText, g_HallRecord.nVersion) || notice.strText.empty())
        return;
    if (IRoomHub* hub = m_pRoom->GetHub())
        hub->ShowNotice(notice.strText, notice.nImportance);
    // Only the kind meant for both goes on to the game client, and the package is not built when
    // the room has no game connection.
    if (notice.nKind == kNoticePopupAndGame && GetGameSocket())
        SendToGame(*BuildGameNotice(notice.nImportance, notice.strText));
}

void CRoomSession::OnGameStarted()
{
    CloseStatusTip();
}

void CRoomSession::OnGameShowLobby()
{
    if (m_pRoom)
        m_pRoom->ShowInLobby();
}
