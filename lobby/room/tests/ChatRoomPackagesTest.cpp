// The chat-room and invitation packages: what the readers take, what the
// requests carry, and the invitation texts.
#include <gtest/gtest.h>

#include <vector>

#include "net/wire/Package.h"
#include "room/core/ChatRoomPackages.h"
#include "room/core/RoomPackageType.h"

namespace {

// A built package as the room receives it: the cursor on the first field.
struct Received
{
    // Copies the built package without its last cut bytes. At least the four length bytes must
    // remain, because the body rewrites them.
    explicit Received(const CPackage& built, size_t cut = 0)
        : bytes(built.GetBuffer(), built.GetBuffer() + built.GetLength() - cut)
    {
        // The length field must match the shortened buffer, or the package would still announce
        // the bytes cut off. It is stored low byte first: a length of 300 (0x12C) becomes 2C 01 00
        // 00.
        const auto length = static_cast<uint32_t>(bytes.size());
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<uint8_t>(length >> (8 * i));
    }
    std::vector<uint8_t> bytes;
};

stRoomUser User(uint32_t id, const std::string& nickname, int32_t wins, int32_t losses, int32_t draws,
                int32_t breaks)
{
    stRoomUser user;
    user.dwUserId = id;
    user.SetNickName(nickname);
    // The score is fixed because the expected invitation texts contain 150.
    user.nScore = 150;
    user.nWin = wins;
    user.nLose = losses;
    user.nDraw = draws;
    user.nBreak = breaks;
    return user;
}

}  // namespace

TEST(ChatRoomPackages, AChatRoomEnteredHandsOverItsMembersUntilACut)
{
    CPackage built(RPK_CHATROOM_OPEN, 256);
    // Head (id, name, voice, administrator), then the member count 2 with 7 and 8; the next line
    // adds the holder count 1 with 7.
    built.WriteInt(17).WriteString("语音群").WriteByte(1).WriteInt(7).WriteInt(2).WriteInt(7).WriteInt(8);
    built.WriteInt(1).WriteInt(7);
    // A cut of 4 removes the only holder. A cut of 10 removes the holder, the holder count and two
    // bytes of member 8, so just member 7 is still complete.
    struct
    {
        size_t cut;
        std::vector<int32_t> members, holders;
    } cases[] = {{0, {7, 8}, {7}}, {4, {7, 8}, {}}, {10, {7}, {}}};
    for (const auto& c : cases) {
        Received received(built, c.cut);
        CPackage package(received.bytes.data());
        stChatRoomHead head;
        std::vector<int32_t> members, holders;
        // The reader hands over each entry as soon as it is read, so what arrived before the cut
        // is kept although the call ends in an exception.
        auto read = [&] {
            ReadChatRoomEntered(
                package, [&](const stChatRoomHead& h) { head = h; }, [&](int32_t m) { members.push_back(m); },
                [&](int32_t h) { holders.push_back(h); });
        };
        if (c.cut)
            EXPECT_THROW(read(), const char*) << c.cut;
        else
            read();
        // The head is expected in the cut cases too, since it lies before each of the cuts.
        EXPECT_EQ(17, head.nId);
        EXPECT_EQ("语音群", head.strName);
        EXPECT_EQ(1, head.bVoice);
        EXPECT_EQ(7, head.nAdminId);
        EXPECT_EQ(c.members, members) << c.cut;
        EXPECT_EQ(c.holders, holders) << c.cut;
    }
}

TEST(ChatRoomPackages, RefusalsCarryOnlyTheirFields)
{
    // A failed creation has only the result and the name. Reading the further fields of a success
    // would run past the end and throw.
    CPackage failed(RPK_GROUP_CREATE, 64);
    failed.WriteByte(1).WriteString("大群");
    Received created(failed);
    CPackage createPackage(created.bytes.data());
    const stChatRoomCreated create = ReadChatRoomCreated(createPackage);
    EXPECT_EQ(1, create.nResult);
    EXPECT_EQ("大群", create.strName);

    CPackage refused(RPK_GROUP_JOIN, 64);
    refused.WriteByte(kJoinWrongPassword).WriteInt(17);
    Received joined(refused);
    CPackage joinPackage(joined.bytes.data());
    const stChatRoomJoined join = ReadChatRoomJoined(joinPackage);
    EXPECT_EQ(kJoinWrongPassword, join.nResult);
    EXPECT_EQ(17, join.nId);
    // The position counts from the start of the header, so equality with the buffer size means
    // that the reader took every byte.
    EXPECT_EQ(joined.bytes.size(), joinPackage.GetPosition());
}

TEST(ChatRoomPackages, RequestsCarryTheirFieldsInOrder)
{
    struct
    {
        // The packages are move-only, so the cases stand in a plain array and the loop below takes
        // them by reference.
        std::unique_ptr<CPackage> package;
        int32_t type;
        // The expected bytes after the header: integers are four bytes, low byte first, and a
        // string is a two-byte length and its characters without a terminator. "ab" is 2, 0, 'a',
        // 'b', an empty password 0, 0, and table -1 four times 0xFF.
        std::vector<uint8_t> body;
    } cases[] = {
        {BuildJoinChatRoom(17, ""), RPK_GROUP_JOIN, {17, 0, 0, 0, 0, 0}},
        {BuildJoinChatRoom(17, "ab"), RPK_GROUP_JOIN, {17, 0, 0, 0, 2, 0, 'a', 'b'}},
        {BuildMicState(17, 1), RPK_MIC_STATE, {17, 0, 0, 0, 1}},
        {BuildCreateChatRoom(1, "a", ""), RPK_GROUP_CREATE, {1, 0, 'a', 1, 0, 0}},
        {BuildLeaveChatRoom(17), RPK_GROUP_LEAVE, {17, 0, 0, 0}},
        {BuildKickFromChatRoom(17, 8), RPK_GROUP_KICK, {17, 0, 0, 0, 8, 0, 0, 0}},
        {BuildTableInvite(8, -1), RPK_TABLE_INVITE, {8, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {BuildChatRoomInvite(8, 17, "a"), RPK_GROUP_INVITE, {8, 0, 0, 0, 17, 0, 0, 0, 1, 0, 'a'}},
        {BuildInviteReply(RPK_GROUP_INVITE_REPLY, 7, 1), RPK_GROUP_INVITE_REPLY, {7, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.type, c.package->GetType());
        const uint8_t* buffer = c.package->GetBuffer();
        EXPECT_EQ(c.body, std::vector<uint8_t>(buffer + CPackage::HEADER_SIZE, buffer + c.package->GetLength()))
            << c.type;
    }
}

TEST(ChatRoomPackages, TheDisconnectRateIsAWholePercentOfAllGames)
{
    struct
    {
        // The fraction is dropped: 2 breaks in 3 games are 66.67 percent and give 66. No games, a
        // negative break count or a negative total give 0 instead of a division by zero or a
        // negative rate.
        int32_t wins, losses, draws, breaks, rate;
    } cases[] = {{0, 0, 0, 0, 0}, {2, 1, 0, 1, 25}, {1, 0, 0, 2, 66}, {5, 0, 0, -1, 0}, {-9, 0, 0, 2, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.rate, DisconnectRate(User(7, "甲", c.wins, c.losses, c.draws, c.breaks)))
            << c.wins << " " << c.losses << " " << c.breaks;
}

TEST(ChatRoomPackages, InvitationTextsNameTheUserWithItsId)
{
    // Two wins, one loss and one break make the rate of 25 in both texts. The table number is
    // passed from 0 and shown from 1, and an empty level leaves its label with nothing behind it.
    const stRoomUser inviter = User(7, "小明", 2, 1, 0, 1);
    EXPECT_EQ("小明[7](积分:150，等级:高手，胜局:2，负局1，断线率25)\n邀请您到第1桌进行游戏。是否接受邀请? ",
              TableInviteQuestion(inviter, "高手", 0));
    EXPECT_EQ("小明[7](积分:150，等级:，胜局:2，负局1，断线率25)\n邀请您加入聊天房间: 闲聊。是否接受邀请? ",
              ChatRoomInviteQuestion(inviter, "", "闲聊"));
    // The first flag chooses between table and chat-room wording, the last one between no answer
    // in time and a refusal.
    EXPECT_EQ("小明[7]没有回复您的邀请!", InviteReplyText(true, inviter, true));
    EXPECT_EQ("小明[7]拒绝了您的邀请!", InviteReplyText(true, inviter, false));
    EXPECT_EQ("小明[7]没有回复您的聊天房间邀请!", InviteReplyText(false, inviter, true));
    EXPECT_EQ("小明[7]拒绝了您的聊天房间邀请!", InviteReplyText(false, inviter, false));
    EXPECT_STREQ("邀请超时", InviteReplyCaption(true));
    EXPECT_STREQ("拒绝邀请", InviteReplyCaption(false));
}
