// The room protocol's readers on any bytes a room server may send. The
// first byte picks the reader, the rest is the package body:
//   0 a user list (count, then records), 1 a room chat line, 2 a chat-room
//   line, 3 the room options, 4 an administrator notice.
// Rules: a reader either completes or throws the package reader's C
// string; it never reads past the package; names stay within their fields
// and whole characters.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/wire/Package.h"
#include "room/fuzz/ReceivedBody.h"
#include "room/core/RoomPackages.h"

namespace {

void CheckUser(const stRoomUser& user)
{
    if (user.strNickName.size() > stRoomUser::kMaxNameBytes || user.strAccount.size() > stRoomUser::kMaxNameBytes)
        std::abort();
}

void ReadUserList(CPackage& package)
{
    int32_t count = 0;
    package.ReadInt(count);
    if (count == 0)
        count = 1;
    for (int32_t i = 0; i < count; ++i) {
        stRoomUser user;
        stUserInfo info;
        ReadRoomUserRecord(package, user, info);
        CheckUser(user);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    ReadReceivedPackage(data, size, [&](CPackage& package) {
        switch (data[0] % 5) {
        case 0:
            ReadUserList(package);
            break;
        case 1:
        case 2:
            ReadChatLine(package, data[0] % 5 == 2);
            break;
        case 3:
            ReadRoomOptions(package);
            break;
        default:
            ShouldDropHallNotice(ReadHallNotice(package).strText, 5);
            break;
        }
    });
    return 0;
}
