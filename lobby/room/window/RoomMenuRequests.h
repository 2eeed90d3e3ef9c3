// The invitations and the chat-room removal that the user menu sends: the
// table invitation (111: the invitee and the own table), the chat-room
// invitation (113: the invitee, the chat room's id and name) and the
// removal of a member from a chat room (132: the chat room and the user).
#pragma once

#include <cstdint>
#include <string>

class CRoomSession;

bool SendTableInvitation(CRoomSession& session, uint32_t invitee, int16_t table);
bool SendChatRoomInvitation(CRoomSession& session, uint32_t invitee, uint32_t chatId, const std::string& name);
bool SendChatRoomKick(CRoomSession& session, uint32_t chatId, uint32_t userId);
