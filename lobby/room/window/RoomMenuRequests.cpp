/*
 * Sends the user menu's requests, each as one package handed to the given session, and reports
 * whether the session accepted it. Fields are written without names, so the order of the writes is
 * the message format.
 */
#include "room/window/RoomMenuRequests.h"

#include "net/wire/Package.h"
#include "room/core/RoomPackageType.h"
#include "room/session/RoomSession.h"

namespace {

constexpr uint32_t kRequestCapacity = 1024;

}  // namespace

bool SendTableInvitation(CRoomSession& session, uint32_t invitee, int16_t table)
{
    // Ids are unsigned but written as signed 32-bit values with the same bits: 4294967295 goes out
    // as -1.
    CPackage package(RPK_TABLE_INVITE, kRequestCapacity);
    package.WriteInt(static_cast<int32_t>(invitee)).WriteInt(table);
    return session.SendToServer(package) != FALSE;
}

bool SendChatRoomInvitation(CRoomSession& session, uint32_t invitee, uint32_t chatId, const std::string& name)
{
    CPackage package(RPK_GROUP_INVITE, kRequestCapacity);
    package.WriteInt(static_cast<int32_t>(invitee)).WriteInt(static_cast<int32_t>(chatId)).WriteString(name);
    return session.SendToServer(package) != FALSE;
}

bool SendChatRoomKick(CRoomSession& session, uint32_t chatId, uint32_t userId)
{
    // The chat room leads here, while the invitation puts the user first; both are uint32_t, so
    // the compiler accepts swapped arguments.
    CPackage package(RPK_GROUP_KICK, kRequestCapacity);
    package.WriteInt(static_cast<int32_t>(chatId)).WriteInt(static_cast<int32_t>(userId));
    return session.SendToServer(package) != FALSE;
}
