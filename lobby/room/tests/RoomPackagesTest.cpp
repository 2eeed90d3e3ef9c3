// The room protocol's fields: user records, chat lines, room options and
// notices as the room reads them, cut packages, the game client's room-user
// record, and which types a game client may send.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ArrivedPackage.h"
#include "net/wire/Package.h"
#include "room/core/RoomPackageType.h"
#include "room/core/RoomPackages.h"

namespace {

using Received = ArrivedPackage;

// Fields carry no tags on the wire, so the order and width of these writes alone give them their
// meaning and must match ReadRoomUserRecord. The two unused integers still take up 8 bytes.
void WriteUserRecord(CPackage& package, int32_t id, const std::string& nickname, uint32_t coins)
{
    package.WriteInt(id);
    package.WriteInt(static_cast<int32_t>(coins)).WriteInt(9).WriteShort(3);  // coins, picture, figure
    package.WriteString(nickname).WriteString("acct" + std::to_string(id));
    package.WriteInt(41).WriteInt(2).WriteInt(1700000000);  // account value, level, expiry
    package.WriteInt(-7).WriteInt(-8);                      // not used by the lobby
    package.WriteInt(150).WriteInt(10).WriteInt(4).WriteInt(2).WriteInt(1);  // score, W, L, D, breaks
    package.WriteInt(35).WriteInt(3).WriteInt(6);                            // net speed, state, status
    package.WriteShort(12).WriteShort(1);                                    // table, seat
    package.WriteString("t1").WriteString("t2");
}

TEST(RoomPackages, UserRecordFillsTheRoomUserAndTheInfoBlock)
{
    CPackage built(RPK_USER_LIST, 1024);
    WriteUserRecord(built, 1234, "小明", 5000);
    Received received(built);
    stRoomUser user;
    stUserInfo info;
    ReadRoomUserRecord(*received, user, info);
    EXPECT_EQ(1234u, user.dwUserId);
    EXPECT_EQ("小明", user.strNickName);
    EXPECT_EQ("acct1234", user.strAccount);
    EXPECT_EQ(5000, user.nGameCoin);
    EXPECT_EQ(3, user.nFigure);
    EXPECT_EQ(41, user.nAccountValue);
    // The account value is sent once and fills two fields of the user.
    EXPECT_EQ(41, user.nAccountValue2);
    EXPECT_EQ(2, user.nMemberLevel);
    EXPECT_EQ(150, user.nScore);
    EXPECT_EQ(10, user.nWin);
    EXPECT_EQ(4, user.nLose);
    EXPECT_EQ(2, user.nDraw);
    EXPECT_EQ(1, user.nBreak);
    EXPECT_EQ(35, user.nNetSpeed);
    EXPECT_EQ(3, user.nState);
    EXPECT_EQ(6, user.nStatus);
    EXPECT_EQ(12, user.nTable);
    EXPECT_EQ(1, user.nSeat);
    EXPECT_EQ("t2", user.strText2);
    EXPECT_EQ(9u, info.dwPicture);
    EXPECT_EQ(1700000000, info.nMemberExpiry);
    // The reader must end exactly at the package's end, skipped fields included; in a list of
    // users, a leftover byte would shift the following record.
    EXPECT_EQ(built.GetLength(), received.operator*().GetPosition());
}

TEST(RoomPackages, LongNamesAreCutWithoutSplittingACharacter)
{
    CPackage built(RPK_USER_LIST, 1024);
    // The first Chinese character would straddle the name's length limit. It is dropped whole,
    // leaving 253 bytes and not 253 plus half a character.
    WriteUserRecord(built, 1, std::string(253, 'a') + "张三", 0);
    Received received(built);
    stRoomUser user;
    stUserInfo info;
    ReadRoomUserRecord(*received, user, info);
    EXPECT_EQ(std::string(253, 'a'), user.strNickName);
    EXPECT_EQ(std::string(253, 'a') + "张三", info.strNickName) << "the block keeps what came";
}

TEST(RoomPackages, EveryCutOfAUserRecordIsAnOverRead)
{
    CPackage built(RPK_USER_LIST, 1024);
    WriteUserRecord(built, 1, "甲", 1);
    // Cuts are taken from the body alone, so the header stays whole even when cut equals body and
    // no field is left.
    const uint32_t body = built.GetLength() - CPackage::HEADER_SIZE;
    // Starts at one missing byte, which already damages the last string: no trailing field of the
    // record is optional.
    for (uint32_t cut = 1; cut <= body; ++cut) {
        Received received(built, cut);
        stRoomUser user;
        stUserInfo info;
        EXPECT_ANY_THROW(ReadRoomUserRecord(*received, user, info)) << "cut " << cut;
    }
}

TEST(RoomPackages, ChatLinesOfTheRoomAndOfAChatRoom)
{
    struct Case
    {
        bool group;
        // A room line carries no chat-room id and is expected to read as 0.
        uint32_t chatId;
    } cases[] = {{false, 0}, {true, 17}};
    for (const Case& c : cases) {
        CPackage built(c.group ? RPK_GROUP_CHAT : RPK_ROOM_CHAT, 1024);
        // Sender, a byte, target, text and height, followed by the three colour bytes; a group
        // line adds its chat-room id after them.
        built.WriteInt(2).WriteByte(0).WriteInt(0).WriteString("你好/:)").WriteInt(240);
        built.WriteByte(200).WriteByte(10).WriteByte(20);
        if (c.group)
            built.WriteInt(17);
        Received received(built);
        const stChatLine line = ReadChatLine(*received, c.group);
        EXPECT_EQ(2u, line.dwSender);
        EXPECT_EQ(0u, line.dwTarget);
        EXPECT_EQ("你好/:)", line.strText);
        EXPECT_EQ(240, line.nHeight);
        EXPECT_EQ(200, line.nRed);
        EXPECT_EQ(20, line.nBlue);
        EXPECT_EQ(c.chatId, line.dwChatId);
        // A group line without its chat-room id is cut.
        Received cut(built, c.group ? 1 : 1);
        // One missing byte hits the id's integer in a group line and the last colour byte in a
        // room line, so both must throw.
        EXPECT_ANY_THROW(ReadChatLine(*cut, c.group));
    }
}

TEST(RoomPackages, RoomOptionsAndTheirDefaults)
{
    // The value that holds until the server sends its options.
    EXPECT_EQ(180, stRoomOptions().nReentry);
    CPackage built(RPK_ROOM_OPTIONS, 1024);
    built.WriteByte(1).WriteInt(50).WriteInt(7).WriteInt(1).WriteInt(0);
    Received received(built);
    const stRoomOptions options = ReadRoomOptions(*received);
    EXPECT_EQ(1, options.bHideIds);
    EXPECT_EQ(50, options.nCoinBase);
    EXPECT_EQ(7, options.nKeptValue);
    EXPECT_EQ(1, options.nPracticeMarker);
    // A 0 that was sent replaces the default of 180; it is not taken for a missing value.
    EXPECT_EQ(0, options.nReentry);
    // Two bytes short leaves half of the last integer. The reader throws and does not fall back on
    // the default for that field.
    Received cut(built, 2);
    EXPECT_ANY_THROW(ReadRoomOptions(*cut));
}

TEST(RoomPackages, HallNoticeAfterItsClass)
{
    CPackage built(RPK_HALL_VERSION, 1024);
    // The kind is the first integer and the importance the third; the 99 between them must not end
    // up in either.
    built.WriteInt(103).WriteInt(99).WriteInt(2).WriteString("维护通知");
    Received received(built);
    const stHallNotice notice = ReadHallNotice(*received);
    EXPECT_EQ(103, notice.nKind);
    EXPECT_EQ(2, notice.nImportance);
    EXPECT_EQ("维护通知", notice.strText);
}

// A notice is dropped when the number after the phrase is not above the hall's own version: at
// version 5, a 5 or a 4 goes and a 6 stays. Without a number it counts as 0, so version 0 drops it
// and version -1 keeps it. Texts without the phrase stay.
TEST(RoomPackages, NoticesForOlderHallsAreDroppedByNewerOnes)
{
    struct Case
    {
        const char* text;
        int32_t version;
        bool dropped;
    } cases[] = {
        {"您的大厅版本低于5", 5, true},
        {"您的大厅版本低于6", 5, false},
        {"您的大厅版本低于4，请升级", 5, true},
        {"您的大厅版本低于", 0, true},       // no number counts as 0
        {"您的大厅版本低于abc", -1, false},
        {"系统维护", 5, false},
        {"", 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.dropped, ShouldDropHallNotice(c.text, c.version)) << c.text;
}

TEST(RoomPackages, TypesAGameClientMaySend)
{
    // Plain numbers instead of the enum's names pin the wire values. Close neighbours differ: 602
    // is taken and 601 is not, 1000 is taken and 999 is not.
    for (int32_t type : {902, 909, 910, 914, 915, 602, 604, 608, 609, 1000, 1013, 1200})
        EXPECT_TRUE(IsTakenFromGameClient(type)) << type;
    for (int32_t type : {1, 2, 3, 6, 27, 40, 64, 105, 110, 500, 601, 901, 904, 999, -1})
        EXPECT_FALSE(IsTakenFromGameClient(type)) << type;
}

TEST(RoomPackages, RequestsOfTheRoom)
{
    auto keepAlive = BuildBareRequest(RPK_KEEP_ALIVE);
    // The checksum is a separate step after building; the byte comparison below needs it in place.
    keepAlive->SetChecksum();
    // Length 9 and type 40 as little-endian integers, then the checksum byte: 9 ^ 40 = 33.
    const std::vector<uint8_t> expected = {9, 0, 0, 0, 40, 0, 0, 0, 9 ^ 40};
    EXPECT_EQ(expected, std::vector<uint8_t>(keepAlive->GetBuffer(), keepAlive->GetBuffer() + 9));
    EXPECT_EQ(9u, keepAlive->GetLength());

    auto quit = BuildGroupQuit(17);
    // 9 header bytes and a 4-byte id. The body starts at index 9, where the id's low byte stands.
    EXPECT_EQ(13u, quit->GetLength());
    EXPECT_EQ(17, quit->GetBuffer()[9]);

    auto notice = BuildGameNotice(3, "公告");
    Received received(*notice);
    int32_t importance = 0, marker = 0;
    std::string text;
    (*received).ReadInt(importance).ReadInt(marker).ReadString(text);
    EXPECT_EQ(3, importance);
    // The caller passes importance and text; the builder adds this value between them.
    EXPECT_EQ(10000, marker);
    EXPECT_EQ("公告", text);
}

TEST(RoomPackages, TheGameClientsRoomUserRecord)
{
    stRoomUser user;
    // Four different counts, so that two swapped fields cannot go unnoticed.
    user.dwUserId = 8;
    user.nWin = 1;
    user.nLose = 2;
    user.nDraw = 3;
    user.nBreak = 4;
    user.SetNickName("乙");
    CPackage built(RPK_GAME_USER_JOINED, 1024);
    WriteRoomUser(built, user);
    Received received(built);
    CPackage& in = *received;
    int32_t id, level, score, coins, value, win, draw, lose, breaks;
    int16_t figure, spare1, spare2;
    in.ReadInt(id).ReadInt(level).ReadInt(score).ReadInt(coins).ReadInt(value);
    in.ReadShort(figure).ReadShort(spare1).ReadShort(spare2);
    in.ReadInt(win).ReadInt(draw).ReadInt(lose).ReadInt(breaks);
    EXPECT_EQ(8, id);
    // The game client's record puts draws before losses, unlike the lobby's user record, hence 1,
    // 3, 2, 4.
    EXPECT_EQ((std::vector<int32_t>{1, 3, 2, 4}), (std::vector<int32_t>{win, draw, lose, breaks}));
    EXPECT_EQ(0, spare1 | spare2);
    // Four item slots of 5 bytes each go out as zeros. They must still be written, because the
    // nickname follows 20 bytes later.
    for (int slot = 0; slot < 4; ++slot) {
        int16_t itemId;
        uint8_t a, b, c;
        in.ReadShort(itemId).ReadByte(a).ReadByte(b).ReadByte(c);
        EXPECT_EQ(0, itemId | a | b | c);
    }
    std::string nickname, account;
    int32_t value2, state, status;
    int16_t table, seat;
    in.ReadString(nickname).ReadString(account).ReadInt(value2).ReadInt(state).ReadInt(status);
    in.ReadShort(table).ReadShort(seat);
    EXPECT_EQ("乙", nickname);
    // The test set neither table nor seat, so a user who is not seated goes out as -1, not as
    // table 0.
    EXPECT_EQ(-1, table);
    EXPECT_EQ(-1, seat);
    EXPECT_EQ(built.GetLength(), in.GetPosition());
}

}  // namespace
