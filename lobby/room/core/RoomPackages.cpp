/*
 * Translates between the room protocol's byte streams and plain records, and decides which package
 * types to take from the game client and which notices to drop. Packages carry no field names, so
 * the order of the read and write calls is the format itself, and unused fields must still be read
 * to move the cursor on. Builders hand the new package to the caller through a unique_ptr.
 */
#include "room/core/RoomPackages.h"

#include <cstdlib>
#include <cstring>

#include "net/wire/Package.h"
#include "room/core/RoomPackageType.h"

namespace {

constexpr int32_t kRequestCapacity = 1024;
constexpr int32_t kGameNoticeMarker = 10000;
const char kOlderHallsPrefix[] = "您的大厅版本低于";

std::unique_ptr<CPackage> NewRequest(int32_t type)
{
    return std::make_unique<CPackage>(type, kRequestCapacity);
}

}  // namespace

bool IsTakenFromGameClient(int32_t type)
{
    // Types from RPK_GAME_PROTOCOL upwards are taken as a whole range; below it only the listed
    // ones are.
    if (type >= RPK_GAME_PROTOCOL)
        return true;
    switch (type) {
    case RPK_GAME_IGNORED:
    case RPK_GAME_STARTED:
    case RPK_GAME_SHOW_LOBBY:
    case RPK_COIN_EXCHANGE:
    case RPK_USER_WEB_INFO:
    case RPK_PROP_GAIN:
    case RPK_PROP_USE_ON_USERS:
    case RPK_PROP_USE_RESULT:
    case RPK_PROP_SPEND_RESULT:
        return true;
    default:
        return false;
    }
}

void ReadRoomUserRecord(CPackage& package, stRoomUser& user, stUserInfo& info)
{
    int32_t id = 0, unused = 0;
    package.ReadInt(id);
    // The information block sits between the id and the room's own numbers, so it has to be read
    // at this point.
    ReadUserInfo(package, info);
    package.ReadInt(unused).ReadInt(unused);
    package.ReadInt(user.nScore).ReadInt(user.nWin).ReadInt(user.nLose).ReadInt(user.nDraw);
    package.ReadInt(user.nBreak).ReadInt(user.nNetSpeed).ReadInt(user.nState).ReadInt(user.nStatus);
    package.ReadShort(user.nTable).ReadShort(user.nSeat);
    package.ReadString(user.strText1).ReadString(user.strText2);
    // The remaining fields are copied from the information block once all reads have succeeded. If
    // the package ends early, user may already hold some numbers but not yet this id.
    user.dwUserId = static_cast<uint32_t>(id);
    user.nGameCoin = static_cast<int32_t>(info.dwGameCoin);
    user.nFigure = info.nFigure;
    user.SetNickName(info.strNickName);
    user.SetAccount(info.strAccount);
    user.nAccountValue = user.nAccountValue2 = info.nAccountValue;
    user.nMemberLevel = info.nMemberLevel;
}

void WriteRoomUser(CPackage& package, const stRoomUser& user)
{
    package.WriteInt(static_cast<int32_t>(user.dwUserId)).WriteInt(user.nMemberLevel).WriteInt(user.nScore);
    package.WriteInt(user.nGameCoin).WriteInt(user.nAccountValue);
    package.WriteShort(user.nFigure).WriteShort(user.nSpare1).WriteShort(user.nSpare2);
    package.WriteInt(user.nWin).WriteInt(user.nDraw).WriteInt(user.nLose).WriteInt(user.nBreak);
    // Slots go out without a count in front, so the reader has to know how many there are.
    for (const stItemSlot& slot : user.items)
        package.WriteShort(slot.nId).WriteByte(slot.nValue1).WriteByte(slot.nValue2).WriteByte(slot.nValue3);
    package.WriteString(user.strNickName).WriteString(user.strAccount);
    package.WriteInt(user.nAccountValue2).WriteInt(user.nState).WriteInt(user.nStatus);
    package.WriteShort(user.nTable).WriteShort(user.nSeat);
}

stChatLine ReadChatLine(CPackage& package, bool groupLine)
{
    stChatLine line;
    int32_t sender = 0, target = 0, chatId = 0;
    uint8_t unused = 0;
    package.ReadInt(sender).ReadByte(unused).ReadInt(target).ReadString(line.strText).ReadInt(line.nHeight);
    package.ReadByte(line.nRed).ReadByte(line.nGreen).ReadByte(line.nBlue);
    // Only group lines carry a chat id at the end; for a room line it stays 0 and nothing more is
    // read.
    if (groupLine)
        package.ReadInt(chatId);
    line.dwSender = static_cast<uint32_t>(sender);
    line.dwTarget = static_cast<uint32_t>(target);
    line.dwChatId = static_cast<uint32_t>(chatId);
    return line;
}

stRoomOptions ReadRoomOptions(CPackage& package)
{
    stRoomOptions options;
    package.ReadByte(options.bHideIds).ReadInt(options.nCoinBase).ReadInt(options.nKeptValue);
    package.ReadInt(options.nPracticeMarker).ReadInt(options.nReentry);
    return options;
}

stHallNotice ReadHallNotice(CPackage& package)
{
    stHallNotice notice;
    int32_t unused = 0;
    package.ReadInt(notice.nKind).ReadInt(unused).ReadInt(notice.nImportance).ReadString(notice.strText);
    return notice;
}

bool ShouldDropHallNotice(const std::string& text, int32_t hallVersion)
{
    // Length in bytes without the closing zero. A text shorter than the prefix simply compares
    // unequal.
    const size_t prefix = sizeof kOlderHallsPrefix - 1;
    if (text.compare(0, prefix, kOlderHallsPrefix) != 0)
        return false;
    // Parsing stops at the first character that is not a digit. With 120 in the text, halls of
    // version 120 and up drop the notice while 119 keeps it.
    const long version = std::strtol(text.c_str() + prefix, nullptr, 10);
    return hallVersion >= version;
}

std::unique_ptr<CPackage> BuildBareRequest(int32_t type)
{
    return NewRequest(type);
}

std::unique_ptr<CPackage> BuildGroupQuit(uint32_t chatId)
{
    auto package = NewRequest(RPK_GROUP_QUIT);
    package->WriteInt(static_cast<int32_t>(chatId));
    return package;
}

std::unique_ptr<CPackage> BuildGameNotice(int32_t importance, const std::string& text)
{
    // The layout differs from what ReadHallNotice takes: importance, a fixed marker, then the
    // text.
    auto package = NewRequest(RPK_HALL_VERSION);
    package->WriteInt(importance).WriteInt(kGameNoticeMarker).WriteString(text);
    return package;
}
