// Seat requests, the find-seat search and the joins.
#include <gtest/gtest.h>

#include <map>

#include "TableTestLayouts.h"
#include "room/table/core/SeatSearch.h"

namespace {

// Checks the seat decisions without a window: what a click on a seat leads to, which place a
// search yields and where a join puts the user. Two sources feed them: the table set, which knows
// who is on which seat, and the user records with table, seat and state. Room::Seat writes both,
// and some tests then change one alone so that the two disagree. Tables and seats count from 0.
constexpr int32_t kMe = 1000;

// Room records of the users the tests seat.
struct Room
{
    stHallLayout layout = MakeTestLayout(4);
    CTableSet tables{layout};
    std::map<int32_t, stSeatedUser> users;

    explicit Room(int tableCount) { tables.SetTableCount(tableCount); }

    void Seat(int32_t user, int table, int seat, int32_t state)
    {
        tables.SetSeatUser(table, seat, user, 0, "u", 0, 0, false);
        users[user] = stSeatedUser{table, seat, state};
    }
    void Fill(int table, int32_t state)
    {
        // Ids follow from the place, 2000 + table * 10 + seat, so table 2 gets 2020 to 2023 and no
        // two seats share a record.
        for (int seat = 0; seat < 4; ++seat)
            Seat(2000 + table * 10 + seat, table, seat, state);
    }
    FindSeatedUser Finder() const
    {
        // The lambda keeps this, so the Room must outlive the finder. An unknown user gives false
        // and leaves facts untouched.
        return [this](int32_t user, stSeatedUser& facts) {
            auto found = users.find(user);
            if (found == users.end())
                return false;
            facts = found->second;
            return true;
        };
    }
    stSeatedUser Me() const
    {
        auto found = users.find(kMe);
        return found == users.end() ? stSeatedUser{-1, -1, 1} : found->second;
    }
};

TEST(DecideSit, SeatsByWhoSitsThere)
{
    Room room(6);
    room.Seat(kMe, 4, 1, 3);
    room.Seat(3001, 2, 0, 3);  // waiting
    room.Seat(3002, 2, 1, 5);  // playing
    room.tables.SetSeatUser(2, 2, 3003, 0, "gone", 0, 0, false);  // not in the records
    // An empty seat and a playing user's seat (state 5) lead to a request, a waiting user's seat
    // (state 3) does not. User 3003 is on a seat but has no record, and that seat is treated like
    // an empty one. The tables are 0 to 5, so 9 does not exist.
    struct Case
    {
        int table, seat;
        enSitAction action;
    } cases[] = {
        {3, 0, SIT_ASK_ROOM},     {4, 1, SIT_NOTHING},       // own seat
        {2, 0, SIT_NOTHING},      {2, 1, SIT_ASK_ROOM},      // watch a player
        {2, 2, SIT_ASK_ROOM},     {9, 0, SIT_NOTHING},       // no such table
        {3, 9, SIT_ASK_ROOM},     // a number without layout: nobody sits there
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.action, DecideSit(room.tables, c.table, c.seat, kMe, room.Me(), room.Finder()))
            << c.table << "/" << c.seat;
}

TEST(DecideSit, TheUsersOwnPlaceBringsTheGameForward)
{
    Room room(6);
    room.Seat(kMe, 4, 1, 4);
    // The table set still has kMe on seat 1 while this copy of the record will say seat 2. With
    // both in agreement, as in the test above, the same click does nothing.
    stSeatedUser stale = room.Me();
    stale.nSeat = 2;  // the records moved on since the seat was drawn
    EXPECT_EQ(SIT_ACTIVATE_GAME, DecideSit(room.tables, 4, 1, kMe, stale, room.Finder()));
}

TEST(FindFreeSeat, ExactlyOneEmptySeatContinuesAfterTheLastFoundAndWraps)
{
    Room room(6);
    for (int table : {1, 4})
        for (int seat : {0, 1, 3})
            room.Seat(2000 + table * 10 + seat, table, seat, 3);
    const stSeatCriteria one{true, false, false, false};
    stFoundSeat found = FindFreeSeat(room.tables, -1, kMe, -1, one);
    EXPECT_EQ(1, found.nTable);
    EXPECT_EQ(2, found.nPosition);
    found = FindFreeSeat(room.tables, found.nTable, kMe, -1, one);
    EXPECT_EQ(4, found.nTable);
    found = FindFreeSeat(room.tables, found.nTable, kMe, -1, one);
    EXPECT_EQ(1, found.nTable);
}

TEST(FindFreeSeat, CriteriaAndSkippedTables)
{
    Room room(5);
    room.Fill(0, 5);                   // full
    room.Seat(2010, 1, 3, 3);          // three empty
    room.Seat(2020, 2, 3, 3);
    room.Seat(2021, 2, 2, 3);          // two empty: 1 and 0
    room.Fill(3, 3);
    room.tables.ClearSeat(3, 2);       // one empty
    // Seat and Fill put the state into the user records, so the table's own state is set here.
    // Table 3 alone has a single empty seat, and because it is playing the first case finds
    // nothing.
    room.tables.Find(3)->nState = TABLE_PLAYING;
    struct Case
    {
        const char* name;
        stSeatCriteria criteria;
        int table, position;
    } cases[] = {
        {"one (only at a playing table)", {true, false, false, false}, -1, -1},
        {"two", {false, true, false, false}, 2, 0},
        {"occupied", {false, false, true, false}, 1, 2},
        {"empty table", {false, false, false, true}, 4, 0},
        {"all four", {true, true, true, true}, 2, 0},
    };
    // With all four flags the answer is table 2, although table 1 comes earlier and satisfies the
    // third flag by itself. The flags are therefore not a plain "any of these" test per table.
    for (const Case& c : cases) {
        const stFoundSeat found = FindFreeSeat(room.tables, -1, kMe, -1, c.criteria);
        EXPECT_EQ(c.table, found.nTable) << c.name;
        EXPECT_EQ(c.position, found.nPosition) << c.name;
    }
    // The user's own table is skipped.
    room.Seat(kMe, 2, 0, 3);
    EXPECT_EQ(1, FindFreeSeat(room.tables, -1, kMe, 2, {false, false, true, false}).nTable);
}

TEST(FindFreeSeat, NothingWhenTheOnlyMatchIsTheUsersTable)
{
    Room room(3);
    room.Fill(0, 3);
    room.Fill(2, 3);
    room.Seat(kMe, 1, 0, 3);
    EXPECT_EQ(-1, FindFreeSeat(room.tables, -1, kMe, 1, {false, false, true, false}).nTable);
    // Starting behind table 1, the search meets the full tables 2 and 0. The three empty seats of
    // table 1 do not count, as the user sits there.
    EXPECT_EQ(-1, FindFreeSeat(room.tables, 1, kMe, 1, {true, true, true, true}).nTable);
}

TEST(Join, InviterTable)
{
    Room room(3);
    room.Fill(2, 3);
    room.Seat(kMe, 0, 0, 3);
    EXPECT_EQ(JOIN_ALREADY_THERE, JoinInviterTable(room.tables, 0, 0).outcome);
    EXPECT_EQ(JOIN_NO_TABLE, JoinInviterTable(room.tables, 7, 0).outcome);
    EXPECT_EQ(JOIN_TABLE_FULL, JoinInviterTable(room.tables, 2, 0).outcome);
    // The inviter's table comes before the user's own in the arguments. An empty table gives seat
    // 3, the highest number, not seat 0.
    const stJoin join = JoinInviterTable(room.tables, 1, 0);
    EXPECT_EQ(JOIN_SIT, join.outcome);
    EXPECT_EQ(1, join.nTable);
    EXPECT_EQ(3, join.nSeat);
}

TEST(Join, UserTable)
{
    Room room(4);
    room.Fill(1, 3);
    room.Seat(3001, 2, 1, 3);
    room.Seat(kMe, 3, 0, 3);
    // At the full table 1 the state decides: 5 and 2 lead to that user's own seat 2, while 3 is
    // refused. At table 2 seat 1 is taken, and the highest free seat, 3, is given.
    struct Case
    {
        stSeatedUser user;
        int loginTable;
        enJoinOutcome outcome;
        int table, seat;
    } cases[] = {
        {{3, 2, 5}, 3, JOIN_ALREADY_THERE, 3, -1},
        {{1, 2, 5}, 3, JOIN_SIT, 1, 2},     // playing: watch
        {{1, 2, 2}, 3, JOIN_SIT, 1, 2},     // watching: watch too
        {{1, 2, 3}, 3, JOIN_USER_TABLE_FULL, 1, -1},
        {{2, 1, 4}, 3, JOIN_SIT, 2, 3},
        {{-1, -1, 1}, -1, JOIN_NOTHING, -1, -1},  // both idle
    };
    for (const Case& c : cases) {
        const stJoin join = JoinUserTable(room.tables, c.user, c.loginTable);
        EXPECT_EQ(c.outcome, join.outcome) << c.user.nTable << "/" << c.user.nState;
        if (c.outcome != JOIN_NOTHING) {
            EXPECT_EQ(c.table, join.nTable);
            EXPECT_EQ(c.seat, join.nSeat);
        }
    }
}

}  // namespace
