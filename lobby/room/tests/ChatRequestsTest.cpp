// What a typed line or a user-menu command sends: chat lines of the room and
// of a chat room, administrators' commands read from "//" lines, the request
// to leave a table and the negative-score card.
#include <gtest/gtest.h>

#include <string>

#include "ArrivedPackage.h"
#include "net/wire/Package.h"
#include "room/core/ChatRequests.h"
#include "room/core/RoomPackageType.h"

namespace {

using Received = ArrivedPackage;

// True when the package holds no further byte.
bool AtEnd(CPackage& package)
{
    // The end is found by trying to read one more byte: the package throws a const char* when
    // nothing is left. A byte that is there gets consumed, so this must be the last check on a
    // package.
    uint8_t extra = 0;
    try {
        package.ReadByte(extra);
    } catch (const char*) {
        return true;
    }
    return false;
}

TEST(ChatRequests, RoomLineAndChatRoomLineCarryTextFormatAndChatId)
{
    // Chat id 0 makes a line for the room, another id a line for that chat room; the fields up to
    // the colours are the same.
    for (const uint32_t chatId : {0u, 17u}) {
        Received line(*BuildChatLine("大家好", 240, 1, 2, 3, chatId));
        EXPECT_EQ(chatId == 0 ? RPK_ROOM_CHAT : RPK_GROUP_CHAT, (*line).GetType());
        // zero and target start with values other than the expected 0, so a read that left them
        // untouched would show.
        uint8_t zero = 9, red = 0, green = 0, blue = 0;
        int32_t target = -1, height = 0, id = 0;
        std::string text;
        (*line).ReadByte(zero).ReadInt(target).ReadString(text).ReadInt(height);
        (*line).ReadByte(red).ReadByte(green).ReadByte(blue);
        EXPECT_EQ(0, zero);
        EXPECT_EQ(0, target) << "to everybody";
        EXPECT_EQ("大家好", text);
        EXPECT_EQ(240, height);
        EXPECT_EQ((std::vector<int>{1, 2, 3}), (std::vector<int>{red, green, blue}));
        // Only the chat-room line ends in its id. A room line that carried an id of 0 would fail
        // the AtEnd check below.
        if (chatId != 0) {
            (*line).ReadInt(id);
            EXPECT_EQ(17, id);
        }
        EXPECT_TRUE(AtEnd(*line)) << chatId;
    }
}

TEST(ChatRequests, AdminCommandsReadWordNameAndValue)
{
    // The piece after the last space is the value once a name stands before it: "//UnSeal 小 明 x"
    // keeps "小 明" as the name and reads "x" as 0. Without a value the result is 5. The word
    // ignores case, but must follow "//" directly and be followed by a space, after which even an
    // empty name makes a command.
    const struct {
        const char* line;
        bool command;
        int32_t code;
        const char* target;
        int32_t value;
    } cases[] = {
        {"//KICK 小明 30", true, ADMIN_KICK, "小明", 30},
        {"//seal 小明", true, ADMIN_SEAL, "小明", 5},
        {"//UnSeal 小 明 x", true, ADMIN_UNSEAL, "小 明", 0},
        {"//stats 小明", true, ADMIN_STATS, "小明", 5},
        {"//kick", false, 0, "", 0},
        {"//kickx 小明", false, 0, "", 0},
        {"// kick 小明", false, 0, "", 0},
        {"//ｋick 小明", false, 0, "", 0},
        {"//kick ", true, ADMIN_KICK, "", 5},
    };
    for (const auto& c : cases) {
        stAdminCommand command;
        EXPECT_EQ(c.command, ParseAdminCommand(c.line, command)) << c.line;
        // For a refused line only the return value counts; the code, name and value in those rows
        // are fillers.
        if (!c.command)
            continue;
        EXPECT_EQ(c.code, command.nCode) << c.line;
        EXPECT_EQ(c.target, command.strTarget) << c.line;
        EXPECT_EQ(c.value, command.nValue) << c.line;
    }
}

TEST(ChatRequests, AdminPackageHasAValueForKickAndSealOnly)
{
    for (const int32_t code : {ADMIN_KICK, ADMIN_SEAL, ADMIN_UNSEAL, ADMIN_STATS}) {
        stAdminCommand command;
        command.nCode = code;
        command.strTarget = "小明";
        // The value is set for each of the four codes, so the AtEnd check shows that unseal and
        // stats leave it out.
        command.nValue = 30;
        Received sent(*BuildAdminCommand(command));
        EXPECT_EQ(RPK_HALL_VERSION, (*sent).GetType());
        int32_t kind = 0, read = 0, value = 0;
        std::string target;
        (*sent).ReadInt(kind).ReadInt(read).ReadString(target);
        EXPECT_EQ(102, kind);
        EXPECT_EQ(code, read);
        EXPECT_EQ("小明", target);
        if (code == ADMIN_KICK || code == ADMIN_SEAL) {
            (*sent).ReadInt(value);
            EXPECT_EQ(30, value);
        }
        EXPECT_TRUE(AtEnd(*sent)) << code;
    }
}

TEST(ChatRequests, LeaveRequestAndNegativeScoreCardNameTheUser)
{
    Received leave(*BuildAskToLeave(4242));
    int32_t user = 0;
    (*leave).ReadInt(user);
    EXPECT_EQ(RPK_ASK_TO_LEAVE, (*leave).GetType());
    EXPECT_EQ(4242, user);
    EXPECT_TRUE(AtEnd(*leave));

    Received card(*BuildNegativeScoreClear(4242));
    std::string code;
    // Item code, count and kind come before the user id, which is the last field of the card's
    // package.
    int32_t count = 0, kind = 0;
    (*card).ReadString(code).ReadInt(count).ReadInt(kind).ReadInt(user);
    EXPECT_EQ(RPK_PROP_USE_ON_USERS, (*card).GetType());
    EXPECT_EQ("hallffql", code);
    EXPECT_EQ(1, count);
    EXPECT_EQ(1, kind);
    EXPECT_EQ(4242, user);
    EXPECT_TRUE(AtEnd(*card));
}

}  // namespace
