// The room window as the owner of its voice group list: the list's
// questions answered by the room, its join request sent by the room's
// protocol object.
#pragma once

#include "room/dialogs/VoiceGroupListOwner.h"

class CDlgRoom;

class CRoomVoiceListOwner : public IVoiceGroupListOwner
{
public:
    explicit CRoomVoiceListOwner(CDlgRoom& room) : m_room(room) {}

    enRoomKind GetRoomKind() const override;
    const stRoomUser* FindUser(uint32_t userId) const override;
    bool IsInChatRoom(int chatRoomId) const override;
    void SelectChatRoom(int chatRoomId) override;
    bool CheckChatRoomLimit() override;
    void SendJoinGroup(int chatRoomId, const std::string& password) override;
    void KeepOpenDuring(const std::function<void()>& modalStep) override;

private:
    CDlgRoom& m_room;
};
