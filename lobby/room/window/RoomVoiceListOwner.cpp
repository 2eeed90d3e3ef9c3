/*
 * Passes what the voice group list asks for on to the room window, converting ids and BOOL results
 * on the way. The room is held by reference and must outlive this object.
 */
#include "room/window/RoomVoiceListOwner.h"

#include "room/session/RoomSession.h"
#include "room/window/DlgRoom.h"

enRoomKind CRoomVoiceListOwner::GetRoomKind() const
{
    return m_room.GetRoomKind();
}

const stRoomUser* CRoomVoiceListOwner::FindUser(uint32_t userId) const
{
    return m_room.FindUser(userId);
}

bool CRoomVoiceListOwner::IsInChatRoom(int chatRoomId) const
{
    // Being in a chat room means that the room window has a panel for its id.
    return m_room.FindChatPanel(static_cast<uint32_t>(chatRoomId)) != nullptr;
}

void CRoomVoiceListOwner::SelectChatRoom(int chatRoomId)
{
    m_room.SelectChatRoom(static_cast<uint32_t>(chatRoomId));
}

bool CRoomVoiceListOwner::CheckChatRoomLimit()
{
    return m_room.CheckChatRoomLimit() != FALSE;
}

void CRoomVoiceListOwner::KeepOpenDuring(const std::function<void()>& modalStep)
{
    m_room.KeepOpenDuring(modalStep);
}

void CRoomVoiceListOwner::SendJoinGroup(int chatRoomId, const std::string& password)
{
    // Without a session the join request is dropped, and the caller is not told.
    if (CRoomSession* session = m_room.GetSession())
        session->SendJoinGroup(chatRoomId, password);
}
