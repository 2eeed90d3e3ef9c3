/*
 * Reads the user id and identity code from the record behind a list row; a row without a record
 * returns false and leaves both outputs untouched.
 */
#include "room/users/RoomUserRows.h"

#include "room/users/RoomUser.h"

bool ReadRoomUserRow(LPARAM itemData, uint32_t& userId, int32_t& identity)
{
    const auto* user = reinterpret_cast<const stRoomUser*>(itemData);
    if (!user)
        return false;
    userId = user->dwUserId;
    identity = user->nMemberLevel;
    return true;
}
