// What the voice group list needs of its room window: the room's kind and
// users, the chat rooms the user is in, and the join request. The room
// window implements it; tests use doubles.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "room/panels/RoomPanelOwner.h"

class IVoiceGroupListOwner
{
public:
    virtual ~IVoiceGroupListOwner() = default;

    virtual enRoomKind GetRoomKind() const = 0;
    // The user's record in the room's user map, or null.
    virtual const stRoomUser* FindUser(uint32_t userId) const = 0;
    // Whether the user has the chat room open in a tab of the room.
    virtual bool IsInChatRoom(int chatRoomId) const = 0;
    // Shows the chat room's tab.
    virtual void SelectChatRoom(int chatRoomId) = 0;
    // TRUE, after telling the user, when the room holds its most chat rooms.
    virtual bool CheckChatRoomLimit() = 0;
    // Asks the room server to let the user into the chat room.
    virtual void SendJoinGroup(int chatRoomId, const std::string& password) = 0;
    // Runs the list's double click, whose messages are modal: a room closed
    // meanwhile deletes the list only after the click has returned.
    virtual void KeepOpenDuring(const std::function<void()>& modalStep) { modalStep(); }
};
