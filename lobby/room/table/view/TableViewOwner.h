// What the table view needs of the room window that owns it: the room's
// user records and kind, the game's record, and the room's own actions
// that a seat leads to. The room window implements it; tests give a double.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <string>

#include "room/users/RoomUser.h"

class CGameRegistry;

class ITableViewOwner
{
public:
    virtual ~ITableViewOwner() = default;

    // The room's record of the user; null when the room has none.
    virtual const stRoomUser* FindRoomUser(uint32_t userId) = 0;
    // A room of a wealth game (its wealth base is above 0).
    virtual bool IsWealthRoom() = 0;
    // The record of the room's game: installed, version, upgrade.
    virtual CGameRegistry& GetGameRecord() = 0;
    // The lobby's 32 x 32 user faces.
    virtual HIMAGELIST GetFaceImageList() = 0;

    // The room's sit-down request (it may first settle the stake).
    virtual void RequestSitDown(int table, int seat, const std::string& password) = 0;
    // Starts the room's game client or brings it forward.
    virtual BOOL StartOrActivateGame() = 0;
    // Downloads and installs the game; the lobby keeps the view's download
    // event set meanwhile and calls SitAfterDownload when it has finished.
    virtual void DownloadAndInstall(int table, int seat) = 0;
    // Runs a step of the view that waits for the player (the upgrade and
    // stake questions, the seat menu): a room closed meanwhile deletes the
    // view only after the step has returned.
    virtual void KeepOpenDuring(const std::function<void()>& modalStep) { modalStep(); }

    // The user of the seat menu becomes the room's selected user.
    virtual void SelectUser(uint32_t userId) = 0;
    virtual std::string GetUserDisplayName(uint32_t userId) = 0;
    virtual std::string GetLevelTitle(int32_t score) = 0;
    virtual std::string GetWealthTitle(int32_t coins) = 0;
};
