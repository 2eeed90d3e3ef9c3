#include "room/dialogs/core/ChatRoomRows.h"

#include "net/wire/Package.h"

bool ReadChatRoomRows(CPackage& package, const std::function<void(const stChatRoomRow&)>& apply)
{
    try {
        int32_t count = 0;
        package.ReadInt(count);
        // A count beyond the package's bytes ends in an over-read, not in a
        // long loop: every row takes at least 16 bytes.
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
