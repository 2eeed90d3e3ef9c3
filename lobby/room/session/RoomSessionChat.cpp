/*
 * Builds a typed chat line with its height, colour and chat id for the room server.
 */
#include "room/session/RoomSession.h"

#include "net/wire/Package.h"
#include "room/core/ChatRequests.h"

BOOL CRoomSession::SendRoomChat(const std::string& text, int height, BYTE red, BYTE green, BYTE blue,
                                uint32_t chatId)
{
    return SendToServer(*BuildChatLine(text, height, red, green, blue, chatId));
}
