// What the chat-group panels and the user tip need of their room window:
// its users, its kind and flags, the titles of its level tables, the user
// menu, the room's microphone request and the game's voice settings. The
// room window implements it; tests use doubles.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "room/session/RoomInfo.h"
#include "room/users/RoomUser.h"

class CDlgUserTip;

class IRoomPanelOwner
{
public:
    virtual ~IRoomPanelOwner() = default;

    virtual HWND GetRoomWindow() const = 0;
    // The user's record in the room's user map, or null.
    virtual const stRoomUser* FindUser(uint32_t userId) const = 0;
    // Every user of the room, in the user map's order.
    virtual std::vector<const stRoomUser*> GetUsers() const = 0;
    // The same, one by one without a list of them, and how many they are.
    virtual void ForEachUser(const std::function<void(const stRoomUser&)>& visit) const
    {
        for (const stRoomUser* user : GetUsers())
            visit(*user);
    }
    virtual size_t GetUserCount() const { return GetUsers().size(); }

    virtual enRoomKind GetRoomKind() const = 0;
    virtual bool IsPracticeRoom() const = 0;
    virtual bool HidesIdentities() const = 0;
    // The room record's wealth base; above 0 in rooms of wealth games.
    virtual int32_t GetWealthBase() const = 0;
    // The room record's member-list column flags; 0 when not given.
    virtual int16_t GetColumnFlags() const = 0;

    virtual std::string GetLevelTitle(int32_t score) const = 0;
    virtual std::string GetWealthTitle(int32_t coins) const = 0;

    // The room's menu for a member of a chat group.
    virtual void OnMemberRightClick(int groupId, uint32_t userId) = 0;
    // The lobby's one user tip, made on first use.
    virtual CDlgUserTip* GetUserTip() = 0;
    // Tells the room server the user's microphone state in the group.
    virtual void SendMicState(int groupId, int on) = 0;

    // The game's push-to-talk key (a hot-key value) and voice-activation
    // sensitivity; the user's microphone mode (1 push-to-talk).
    virtual int GetAudioKey() const = 0;
    virtual int GetVolumeSensitivity() const = 0;
    virtual int GetMicActiveType() const = 0;

    // The lobby's user faces: 16 x 16 for lists, 32 x 32 for the tip.
    virtual HIMAGELIST GetSmallFaceImages() const = 0;
    virtual HIMAGELIST GetFaceImages() const = 0;
};
