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
#include <string>

class CDlgRoom;
class CPackage;
class CZSocket;
struct stTableCondition;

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

    // The own net speed in milliseconds, measured by the probe that follows
    // a full table list; 0 until then.
    int32_t GetNetSpeed() const { return m_nNetSpeed; }
    // For tests: the clock of the probe.
    void SetTickSource(DWORD (*tickCount)()) { m_pTickCount = tickCount; }

private:
    void DispatchType(int32_t type, CPackage& package);
    BOOL Send(CZSocket* socket, CPackage& package);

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

    CDlgRoom* m_pRoom = nullptr;
    CZSocket* m_pServer = nullptr;
    int32_t m_bPasswordSent = 0;  // the last table-password prompt sent one
    DWORD m_dwProbeTime = 0;      // tick count of the last net-speed probe
    int32_t m_nNetSpeed = 0;
    DWORD (*m_pTickCount)() = ::GetTickCount;
};
