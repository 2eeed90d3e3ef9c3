// Every connection of the lobby's rooms: a hidden child window of the main
// window that owns one socket per open room to its server, the listening
// socket on which local game clients connect and the sockets accepted from
// them. It sends the enter-room request when a room connection comes up,
// registers a game client with its room (package type 901) and hands every
// package of a room to the main window.
#pragma once

#include <cstdint>
#include <vector>

#include "net/wire/RoomServices.h"
#include "Window.h"
#include "net/wire/ZSocket.h"

class CPackage;

constexpr UINT IDC_NETWORK_MANAGER = 809;
// Posted by the waiting tip of the enter-room request when it runs out,
// with the room id.
constexpr UINT WM_ENTER_ROOM_TIMEOUT = 1025;

// The listening port for game clients in network byte order, exactly as
// getsockname gives it; the room window writes it as a plain number into
// the game client's command line, so a game client swaps its two bytes
// (port 5000 is written as 34835).
extern uint16_t g_wListenPort;

class CZNetworkManager : public CWindow, public IPackageRelay
{
public:
    CZNetworkManager() = default;
    ~CZNetworkManager() override;

    // The hidden child window of the main window, control id 809.
    BOOL Create(HWND parent);
    void SetOwner(IRoomConnectionOwner* owner) { m_pOwner = owner; }
    BOOL StartListen();
    // A new connection to a room server, or null when it cannot be started.
    CZSocket* ConnectRoom(const char* host, int port, int roomId);
    // Tells the owner, then destroys the socket and its entry.
    void CloseRoomSocket(CZSocket* socket);
    BOOL SendEnterRoomRequest(CZSocket* socket);
    // How long the enter-room request waits for its user list; tests shorten it.
    void SetEnterRoomWait(int seconds) { m_nEnterRoomWaitSeconds = seconds; }
    // Destroys every socket: the lobby is closing.
    void CloseAll();

    // IPackageRelay: a room's game packages, straight to its other
    // connection.
    bool RelayNow(CZSocket& from, uint8_t* package, uint32_t length) override;
    void FlushRelayed() override { FlushQueuedSends(); }

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Once disposed, packages still in the queue are only freed.
    LRESULT OnDisposedMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    struct Entry
    {
        int roomId;  // the room of a server connection; 0 for a game client's
        CZSocket* socket;
    };

    Entry* FindEntry(CZSocket* socket);
    Entry* FindEntry(SOCKET handle);
    void OnSocketEvent(WPARAM handle, LPARAM event);
    LRESULT OnPackage(stPackageNotify* notify, uint8_t* buffer);
    void DispatchLocalPackage(CPackage& package, CZSocket* socket);
    void FlushQueuedSends();
    void OnAccept(CZSocket* socket, int error);
    void OnConnect(CZSocket* socket, int error);
    void OnClose(int roomId, CZSocket* socket);
    void OnGameClientLogin(CPackage& package, CZSocket* socket);

    IRoomConnectionOwner* m_pOwner = nullptr;
    CZSocket* m_pListenSocket = nullptr;
    std::vector<Entry> m_connections;
    int m_nEnterRoomWaitSeconds = 30;
};
