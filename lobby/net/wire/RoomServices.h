// What the room connection manager asks of the hall client's main window
// and of the room windows of the room client. Those implement the
// interfaces; tests use stand-ins.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

class CPackage;
class CZSocket;

class IRoomWindow
{
public:
    virtual ~IRoomWindow() = default;

    virtual HWND GetRoomWindowHandle() const = 0;
    // The room's display name.
    virtual std::string GetRoomName() const = 0;
    // True while the room has started its game client and no game-client
    // connection is attached yet: the only time a registration is taken.
    virtual BOOL IsWaitingForGameClient() const = 0;
    // After the game client registered: closes the waiting tip and has the
    // room data sent to the game client.
    virtual void OnGameConnected() = 0;
    virtual void SendTableUsersToGame() = 0;
    // The connection a package of the type goes on to unread (a game
    // package between the room server and the game client), or null when
    // the room is to handle it.
    virtual CZSocket* RelayTarget(int32_t, BOOL) { return nullptr; }
};

class IRoomConnectionOwner
{
public:
    virtual ~IRoomConnectionOwner() = default;

    virtual HWND GetOwnerWindow() const = 0;
    // A package of a room: to the room window of the room id, if any.
    virtual int OnRoomPackage(CPackage& package, uint32_t length, int roomId, BOOL fromServer) = 0;
    // Before the socket is destroyed: every room forgets it.
    virtual void DropRoomSocket(CZSocket* socket) = 0;
    // Makes the socket the game-client connection of its room's window.
    virtual void AttachGameSocket(CZSocket* socket) = 0;
    virtual IRoomWindow* FindRoomWindow(int roomId) = 0;
    // With force 1: closes the room window, its tab and both its sockets.
    virtual int CloseRoom(int roomId, int force) = 0;
    // After a room connection ended; the socket only identifies it.
    virtual void OnRoomConnectionClosed(int roomId, CZSocket* socket) = 0;
};
