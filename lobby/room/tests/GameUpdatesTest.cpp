// The server's score, result, coin and balance updates in the game
// client's forms: field order, the optional tail, what each applies to the
// users, and cut packages.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ArrivedPackage.h"
#include "net/wire/Package.h"
#include "room/core/GameUpdates.h"
#include "room/core/RoomPackageType.h"

namespace {

using Arrived = ArrivedPackage;

// The fields after the header, read back as int32 (strings as their
// length word and bytes are not used here).
std::vector<int32_t> Ints(const CPackage& package)
{
    // The header takes 9 bytes, and the division drops a rest shorter than one integer: a 41-byte
    // package gives (41 - 9) / 4 = 8 values. The bytes are copied with memcpy because offset 9 is
    // not aligned for an int32.
    std::vector<int32_t> values((package.GetLength() - 9) / 4);
    std::memcpy(values.data(), package.GetBuffer() + 9, values.size() * 4);
    return values;
}

// Collects the updates a converter reports, in the order they come. The sink holds a pointer to
// this object, so the object must stay in place for as long as the sink is used.
struct Applied
{
    std::vector<stUserUpdate> updates;
    UserUpdateSink Sink()
    {
        return [this](const stUserUpdate& update) { updates.push_back(update); };
    }
};

}  // namespace

TEST(GameUpdates, ScoreUpdateKeepsResultsAndReordersItsCoinTail)
{
    CPackage score(RPK_SCORE_UPDATE, 1024);
    // A leading 3, a count of 1, then one record of seven fields: user 7, score 150, result 2 and
    // the counters 9, 8, 7, 6. Of the record only the id and the result go on to the game client.
    score.WriteInt(3).WriteInt(1).WriteInt(7).WriteInt(150).WriteInt(2).WriteInt(9).WriteInt(8).WriteInt(7).WriteInt(6);
    // The tail holds one entry: user 7, 900 game coins, coin value 5. The converted package swaps
    // the last two, giving 7, 5, 900.
    score.WriteInt(1).WriteInt(7).WriteInt(900).WriteInt(5);
    Applied applied;
    CPackage out(RPK_GAME_SCORE_UPDATE, 1024);
    // The package's first integer, 3, comes back as the return value. In the output its place is
    // taken by the fourth argument, here 1.
    EXPECT_EQ(3, ConvertTableUpdate(RPK_SCORE_UPDATE, *Arrived(score), out, 1, applied.Sink()));
    // Same room, n, (id, result); m, (id, coin value, game coins).
    EXPECT_EQ((std::vector<int32_t>{1, 1, 7, 2, 1, 7, 5, 900}), Ints(out));
    // The record and the tail entry each report an update of their own, so user 7 appears twice:
    // first the statistics, then the coins.
    ASSERT_EQ(2u, applied.updates.size());
    const stUserUpdate& stats = applied.updates[0];
    EXPECT_TRUE(stats.bStats);
    EXPECT_FALSE(stats.bCoins);
    EXPECT_EQ((std::vector<int32_t>{150, 9, 8, 7, 6}),
              (std::vector<int32_t>{stats.nScore, stats.nWin, stats.nDraw, stats.nLose, stats.nBreak}));
    EXPECT_TRUE(applied.updates[1].bCoins);
    EXPECT_EQ(900, applied.updates[1].nGameCoin);
}

TEST(GameUpdates, AnUpdateEndingAfterItsRecordsHasNoTail)
{
    CPackage score(RPK_SCORE_UPDATE, 1024);
    score.WriteInt(3).WriteInt(1).WriteInt(7).WriteInt(150).WriteInt(2).WriteInt(9).WriteInt(8).WriteInt(7).WriteInt(6);
    Applied applied;
    CPackage out(RPK_GAME_SCORE_UPDATE, 1024);
    ConvertTableUpdate(RPK_SCORE_UPDATE, *Arrived(score), out, 0, applied.Sink());
    // The output ends after the result. No zero count is written in place of the absent tail.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 7, 2}), Ints(out));
}

TEST(GameUpdates, ResultUpdateTakesItsFieldsInTheGameClientsOrder)
{
    CPackage result(RPK_RESULT_UPDATE, 1024);
    result.WriteInt(3).WriteInt(1).WriteInt(7).WriteString("ab").WriteString("c");
    // The values arrive as 11, 22, score 150, coins 900 and leave as 11, 150, 22, 900, so the
    // score moves between the two others. The counters 9, 8, 7, 6 follow them in the arriving
    // package only.
    result.WriteInt(11).WriteInt(22).WriteInt(150).WriteInt(900).WriteInt(9).WriteInt(8).WriteInt(7).WriteInt(6);
    result.WriteInt(1).WriteInt(4).WriteInt(5);
    Applied applied;
    CPackage out(RPK_GAME_RESULT_UPDATE, 1024);
    ConvertTableUpdate(RPK_RESULT_UPDATE, *Arrived(result), out, 1, applied.Sink());
    // The two strings make the later fields start at varying offsets, so the output is read field
    // by field here and not through Ints.
    CPackage read(const_cast<uint8_t*>(out.GetBuffer()));
    int32_t same = 0, count = 0, id = 0, value1 = 0, score = 0, value2 = 0, coins = 0, tail = 0, first = 0, second = 0;
    std::string text1, text2;
    read.ReadInt(same).ReadInt(count).ReadInt(id).ReadString(text1).ReadString(text2);
    read.ReadInt(value1).ReadInt(score).ReadInt(value2).ReadInt(coins).ReadInt(tail).ReadInt(first).ReadInt(second);
    EXPECT_EQ((std::vector<int32_t>{1, 1, 7, 11, 150, 22, 900, 1, 4, 5}),
              (std::vector<int32_t>{same, count, id, value1, score, value2, coins, tail, first, second}));
    EXPECT_EQ("ab", text1);
    EXPECT_EQ("c", text2);
    // Nothing may follow the tail, which shows that the four counters were left out of the output.
    EXPECT_EQ(read.GetLength(), read.GetPosition());
    // Unlike a score update, one result record reports statistics and coins together in a single
    // update.
    ASSERT_EQ(1u, applied.updates.size());
    EXPECT_TRUE(applied.updates[0].bStats && applied.updates[0].bCoins);
    EXPECT_EQ(900, applied.updates[0].nGameCoin);
}

TEST(GameUpdates, CoinUpdatesAndBalancesPassTheirRecordsUnchanged)
{
    CPackage coins(RPK_COIN_UPDATE, 1024);
    // The first 2 is the value returned, the second the number of records. Each record is three
    // integers, and unlike a score update's tail their order is kept, negative value included.
    coins.WriteInt(2).WriteInt(2).WriteInt(7).WriteInt(900).WriteInt(5).WriteInt(8).WriteInt(100).WriteInt(-5);
    Applied applied;
    CPackage out(RPK_GAME_COIN_UPDATE, 1024);
    EXPECT_EQ(2, ConvertTableUpdate(RPK_COIN_UPDATE, *Arrived(coins), out, 1, applied.Sink()));
    EXPECT_EQ((std::vector<int32_t>{1, 2, 7, 900, 5, 8, 100, -5}), Ints(out));
    EXPECT_EQ(2u, applied.updates.size());

    CPackage balances(RPK_COIN_BALANCES, 1024);
    balances.WriteInt(0);
    CPackage none(RPK_GAME_COIN_BALANCES, 1024);
    ConvertCoinBalances(*Arrived(balances), none, applied.Sink());
    EXPECT_EQ(std::vector<int32_t>{0}, Ints(none)) << "an empty list still goes to the game client";
}

TEST(GameUpdates, ACutRecordKeepsTheUsersAppliedBeforeIt)
{
    // The number of integers in one record of the type, the user id among them.
    struct Case { int32_t type; int fields; };
    const Case cases[] = {{RPK_SCORE_UPDATE, 7}, {RPK_COIN_UPDATE, 3}, {RPK_COIN_BALANCES, 2}};
    for (const Case& c : cases) {
        CPackage update(c.type, 1024);
        // Balances start directly with their count; the other two types have one more integer
        // before it.
        if (c.type != RPK_COIN_BALANCES)
            update.WriteInt(3);
        update.WriteInt(2);
        // Field 0 is the id, 7 for the first record and 8 for the second, so the update that
        // remains shows which record it came from.
        for (int record = 0; record < 2; ++record)
            for (int field = 0; field < c.fields; ++field)
                update.WriteInt(field == 0 ? 7 + record : 100);
        Applied applied;
        CPackage out(RPK_GAME_SCORE_UPDATE, 1024);
        Arrived cut(update, 2);
        // Both branches of the conditional must have type void, so the table converter's result is
        // cast away.
        EXPECT_THROW(c.type == RPK_COIN_BALANCES ? ConvertCoinBalances(*cut, out, applied.Sink())
                                                 : (void)ConvertTableUpdate(c.type, *cut, out, 1, applied.Sink()),
                     const char*)
            << c.type;
        // The first record was applied before the second failed, and the exception does not take
        // it back.
        ASSERT_EQ(1u, applied.updates.size()) << c.type;
        EXPECT_EQ(7u, applied.updates[0].dwUserId);
    }
}
