// The room protocol of one open room: every package of the room's two
// connections (its room server and its game client) arrives here and goes
// to its handler by type; game-protocol packages are relayed between the
// two; the room's own requests are built here. Owned by the room window.
//
// A package that ends before its fields is dropped where the reader stops:
// what earlier records of it changed stays, the connection stays open.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CDlgRoom;
class CPackage;
class CZSocket;
struct stTableCondition;
struct stRoomUser;
struct stUserUpdate;
struct stProfileAnswer;

class CRoomSession
{
public:
    CRoomSession() = default;
    virtual ~CRoomSession();

    void SetRoomWindow(CDlgRoom* room) { m_pRoom = room; }
    void SetServerSocket(CZSocket* socket) { m_pServer = socket; }
    CZSocket* GetServerSocket() const { return m_pServer; }
    // The room window's game-client connection, or null.
    CZSocket* GetGameSocket() const;

    // One package of the room's connections; always 1.
    int Dispatch(CPackage& package, int length, BOOL fromServer, int roomId);
    // Where a game package goes unread, as Dispatch would send it: the game
    // client's or the server's open connection; null for every other
    // package and for chat lines to the server, which pass the filter.
    CZSocket* RelayTarget(int32_t type, BOOL fromServer) const;

    BOOL SendToGame(CPackage& package);
    BOOL RelayToServer(CPackage& package);
    // Sends a package another part of the lobby built.
    BOOL SendToServer(CPackage& package);
    BOOL SendKeepAlive();
    void SendLeaveRoom();
    // Leaves a chat room as the room closes them all.
    BOOL SendGroupQuit(uint32_t chatId);
    // The seat request: table and seat cut to 16 bits, the table password
    // (empty for none), the stake.
    BOOL SendSitDown(int table, int seat, const std::string& password, int32_t stake);
    BOOL SendTableCondition(const stTableCondition& condition);
    // A typed chat line (RoomSessionChat.cpp): 27 in the room's own chat
    // (chat id 0), 28 in a chat room; FALSE without a server connection.
    BOOL SendRoomChat(const std::string& text, int height, BYTE red, BYTE green, BYTE blue, uint32_t chatId);

    // The own net speed in milliseconds, measured by the probe that follows
    // a full table list; 0 until then.
    int32_t GetNetSpeed() const { return m_nNetSpeed; }
    // For tests: the clock of the probe.
    void SetTickSource(DWORD (*tickCount)()) { m_pTickCount = tickCount; }

    // The game client: the room's data when it connects (1001, or 1025
    // with the again flag; 1026), the users of the own table (1501, 913),
    // a user joining or leaving it (905 and 913, 904), bring forward (908)
    // and hide (911). Nothing goes without a game-client connection.
    BOOL SendRoomDataToGame(int again);
    BOOL SendTableUsersToGame();
    void SendUserJoinedTableToGame(uint32_t userId);
    void SendUserLeftTableToGame(uint32_t userId);
    BOOL SendBringToFront();
    BOOL SendHideGame();
    // Appends the user's id and avatar figure; FALSE, nothing written, for
    // a figure number the catalogue lacks.
    BOOL WriteUserFigure(CPackage& package, const stRoomUser* user);
    // The web profile a game client asked for (915), once it came.
    BOOL SendUserWebInfo(const stProfileAnswer& answer);

    // Chat rooms of the room (RoomSessionChatRooms.cpp): the own user's
    // microphone (125), creating (129), leaving (131), removing a member
    // (132) and joining (134); FALSE without a server connection.
    BOOL SendMicState(int chatId, uint8_t state);
    BOOL SendCreateGroup(uint8_t voice, const std::string& name, const std::string& password);
    BOOL SendLeaveGroup(int chatId);
    BOOL SendKickFromGroup(int chatId, int userId);
    BOOL SendJoinGroup(int chatId, const std::string& password);

    // Invitations (RoomSessionInvites.cpp): to the own table (111) and into
    // a chat room (113), and the answers to an inviter (112, 114).
    BOOL SendTableInvite(int inviteeId, int table);
    BOOL SendGroupInvite(int inviteeId, int chatId, const std::string& name);
    BOOL SendTableInviteReply(int inviterId, uint8_t timedOut);
    BOOL SendGroupInviteReply(int inviterId, uint8_t timedOut);
    // How long an invitation question waits for the user; tests shorten it.
    static constexpr int kInviteSeconds = 15;
    void SetInviteSeconds(int seconds) { m_nInviteSeconds = seconds; }

private:
    void DispatchType(int32_t type, CPackage& package, int roomId);
    BOOL Send(CZSocket* socket, CPackage& package);
    // A package of one connection relayed to the other: queued there and
    // sent once its receive's packages are handled.
    void Forward(CZSocket* socket, CPackage& package);
    // The room is open, its server connected, and a game chat line passes
    // the filter (which answers a refused one itself).
    BOOL MayRelayToServer(CPackage& package);

    void OnEnterRoomAck(CPackage& package);
    void OnEnterRoomReply(CPackage& package);
    void OnUserList(CPackage& package, int32_t count, BOOL afterReply);
    void OnUserLeft(CPackage& package);
    void OnUserWatching(CPackage& package);
    void OnUserSeated(CPackage& package);
    void OnUserStoodUp(CPackage& package);
    void OnUserState(CPackage& package);
    void OnChat(CPackage& package, BOOL groupLine);
    void OnNoticeBox(CPackage& package);
    void OnNoticeLine(CPackage& package);
    BOOL OnRoomOptions(CPackage& package);
    BOOL OnCloseRoom(CPackage& package);
    void OnIgnored116(CPackage& package);
    BOOL OnWealthTooLow(CPackage& package);
    BOOL OnNoticePackage(CPackage& package);
    void OnHallNotice(CPackage& package);
    void OnGameStarted();
    void OnGameShowLobby();
    void OnTableList(CPackage& package);
    void OnTablePassword(CPackage& package);
    BOOL OnNetSpeed(CPackage& package);
    void OnStartGame(CPackage& package);
    void OnCoinBalances(CPackage& package);
    void OnTableUpdate(int32_t type, CPackage& package, int roomId);
    // A game client's chat line (1013): FALSE when it may not go on.
    BOOL PassesChatFilter(CPackage& package);
    void OnUserWebInfoRequest(CPackage& package, int roomId);
    void ApplyUserUpdate(const stUserUpdate& update);
    // Chat rooms and invitations from the server.
    BOOL DispatchChatRoomType(int32_t type, CPackage& package);
    void OnGroupList(CPackage& package);
    void OnGroupEntered(CPackage& package);
    void OnMicState(CPackage& package);
    void OnGroupCreated(CPackage& package);
    void OnGroupMemberLeft(CPackage& package);
    void OnGroupRemoved(CPackage& package);
    void OnJoinGroupReply(CPackage& package);
    // Asks the user about the inviter's invitation, one question per
    // inviter: Yes accepts, No or the countdown refuses (1 when it ran out);
    // an inviter not in the room, or already asked, is ignored.
    void AskInvitation(int32_t inviterId, std::set<int32_t>& pending, const char* caption,
                       const std::function<std::string(const stRoomUser&)>& question,
                       const std::function<void(uint8_t)>& refuse, const std::function<void()>& accept);
    void OnTableInvite(CPackage& package);
    void OnGroupInvite(CPackage& package);
    void OnInviteReply(CPackage& package, BOOL table);
    // The figure records of the users (913), counted.
    std::unique_ptr<CPackage> BuildFigures(const std::vector<const stRoomUser*>& users);

    CDlgRoom* m_pRoom = nullptr;
    CZSocket* m_pServer = nullptr;
    int32_t m_bPasswordSent = 0;  // the last table-password prompt sent one
    DWORD m_dwProbeTime = 0;      // tick count of the last net-speed probe
    int32_t m_nNetSpeed = 0;
    DWORD (*m_pTickCount)() = ::GetTickCount;
    int32_t m_nQueriedUser = 0;   // of the last profile question
    // Inviters whose question is open: one question per inviter.
    std::set<int32_t> m_pendingTableInvites;
    std::set<int32_t> m_pendingGroupInvites;
    int m_nInviteSeconds = kInviteSeconds;
};
