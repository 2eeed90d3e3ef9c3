// The room-user record: names cut to their fields, game statistics and the
// display name of chat lines.
#include <gtest/gtest.h>

#include "room/users/RoomUser.h"

namespace {

TEST(RoomUser, NewRecordHasNoTableSeatOrNumbers)
{
    const stRoomUser user;
    EXPECT_EQ(-1, user.nTable);
    EXPECT_EQ(-1, user.nSeat);
    EXPECT_EQ(0, user.nState);
    EXPECT_EQ(0, user.nMemberLevel);
    EXPECT_EQ(0, user.items[3].nId);
    EXPECT_TRUE(user.strNickName.empty());
}

TEST(RoomUser, NamesAreCutWithoutSplittingACharacter)
{
    stRoomUser user;
    // 253 single bytes then a double-byte character: 255 bytes, cut to 253.
    const std::string name = std::string(253, 'a') + "张";
    user.SetNickName(name);
    EXPECT_EQ(std::string(253, 'a'), user.strNickName);
    user.SetAccount(std::string(300, 'b'));
    EXPECT_EQ(254u, user.strAccount.size());
    user.SetNickName("张三");
    EXPECT_EQ("张三", user.strNickName);
    // A name that fills the field stays whole, a lead byte at its end too.
    const std::string full = std::string(253, 'a') + "\xB3";
    user.SetNickName(full);
    EXPECT_EQ(full, user.strNickName);
}

TEST(RoomUser, TotalsAndRates)
{
    struct Case
    {
        int32_t win, lose, draw, breaks;
        int64_t total, winRate, breakRate;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 0},
        {3, 1, 0, 0, 4, 75, 0},
        {1, 1, 1, 1, 4, 25, 25},
        {-10, 2, 0, 0, 0, 0, 0},             // negative total shows 0
        {INT32_MAX, INT32_MAX, 0, 0, 2 * int64_t{INT32_MAX}, 50, 0},
    };
    for (const Case& c : cases) {
        stRoomUser user;
        user.nWin = c.win;
        user.nLose = c.lose;
        user.nDraw = c.draw;
        user.nBreak = c.breaks;
        const int64_t total = TotalGames(user);
        EXPECT_EQ(c.total, total) << c.win;
        EXPECT_EQ(c.winRate, PercentOf(user.nWin, total)) << c.win;
        EXPECT_EQ(c.breakRate, PercentOf(user.nBreak, total)) << c.win;
    }
}

TEST(RoomUser, DisplayNameHidesOthersIdsAbove1000)
{
    stRoomUser user;
    user.SetNickName("小明");
    struct Case
    {
        uint32_t id;
        bool hide;
        uint32_t own;
        const char* shown;
    } cases[] = {
        {1234, true, 7, "小明[0]"},
        {1234, false, 7, "小明[1234]"},
        {1234, true, 1234, "小明[1234]"},  // the user's own id
        {1000, true, 7, "小明[1000]"},     // administrators stay
        {2, true, 7, "小明[2]"},
    };
    for (const Case& c : cases) {
        user.dwUserId = c.id;
        EXPECT_EQ(c.shown, UserDisplayName(user, c.hide, c.own)) << c.id;
    }
}

}  // namespace
