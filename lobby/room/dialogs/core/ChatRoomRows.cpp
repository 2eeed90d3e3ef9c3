#include "room/dialogs/core/ChatRoomRows.h"

#include "net/wire/Package.h"

bool ReadChatRoomRows(CPackage& package, const std::function<void(const stChatRoomRow&)>& apply)
{
    try {
        // Every row takes at least 16 bytes: a count beyond the package's
        // bytes is an over-read at once.
        int32_t count = 0;
        package.ReadCount(count, 16);
        for (int32_t i = 0; i < count; ++i) {
            stChatRoomRow row;
            package.ReadInt(row.nId).ReadString(row.strName).ReadInt(row.nAdminId).ReadInt(row.nMemberCount);
            package.ReadByte(row.bVoice).ReadByte(row.bPassword);
            apply(row);
        }
        return true;
    } catch (const char*) {
        return false;
    }
}
