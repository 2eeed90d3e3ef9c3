// Tables and seats: the seat-map order, users taking and leaving seats,
// and the table state that the users' states give.
#include <gtest/gtest.h>

#include "TableTestLayouts.h"
#include "room/table/core/GameTable.h"

namespace {

// Hit testing and the empty-seat searches depend on this order, so a change here changes which
// seat they pick.
TEST(SeatMapOrder, GroupsOfSixteenEachFromItsHighestPosition)
{
    EXPECT_EQ((std::vector<int>{3, 2, 1, 0}), SeatMapOrder(4));
    EXPECT_EQ((std::vector<int>{}), SeatMapOrder(0));
    // Two groups: positions 15 down to 0, then the rest, 17 and 16.
    std::vector<int> eighteen = SeatMapOrder(18);
    ASSERT_EQ(18u, eighteen.size());
    EXPECT_EQ(15, eighteen.front());
    EXPECT_EQ(0, eighteen[15]);
    EXPECT_EQ(17, eighteen[16]);
    EXPECT_EQ(16, eighteen[17]);
}

TEST(TableSet, TablesHaveOneSeatPerLayout)
{
    stHallLayout layout = MakeTestLayout(4);
    CTableSet tables(layout);
    tables.SetTableCount(12);
    ASSERT_EQ(12, tables.TableCount());
    const CGameTable* table = tables.Find(11);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(4u, table->seats.size());
    // A seat nobody has used shows its own position as face and has user -1.
    EXPECT_EQ(2, table->seats.at(2).nFace);
    EXPECT_EQ(-1, table->seats.at(2).nUser);
    EXPECT_EQ(nullptr, tables.Find(12));
    tables.SetTableCount(0);
    EXPECT_EQ(0, tables.TableCount());
}

// A room builds no more seats than kMaxRoomSeats: the tables of a list
// are bounded by the seats each one has.
TEST(TableSet, WhatARoomBuildsIsBounded)
{
    // Two bounds apply: at most 4096 tables, even without seats, and at most 65536 seats. For 17
    // seats, 65536 / 17 rounds down to 3855; for 256 it gives 256.
    const struct
    {
        int seats;
        int mostTables;
    } cases[] = {{0, 4096}, {4, 4096}, {16, 4096}, {17, 3855}, {256, 256}};
    for (const auto& c : cases)
        EXPECT_EQ(c.mostTables, MostRoomTables(c.seats)) << c.seats;

    stHallLayout layout = MakeTestLayout(kMaxTableSeats);
    CTableSet tables(layout);
    tables.SetTableCount(256);
    EXPECT_EQ(256, tables.TableCount());
    // A count above the bound is cut to it, not refused, so index 256 has no table.
    tables.SetTableCount(257);
    EXPECT_EQ(256, tables.TableCount());
    EXPECT_EQ(nullptr, tables.Find(256));
}

// SetSeatUser, IsSeatTaken and ClearSeat take the seat's number, while GetSeatUser and the seats
// map take the position. Number 7 at position 1 shows up any mix of the two.
TEST(TableSet, SeatUsersByNumber)
{
    stHallLayout layout = MakeTestLayout(4);
    layout.seats[1].nID = 7;  // a file that numbers its seats otherwise
    CTableSet tables(layout);
    tables.SetTableCount(2);

    tables.SetSeatUser(1, 7, 1001, 12, "alice", 1, 0, false);
    const CGameTable& table = *tables.Find(1);
    EXPECT_EQ(1001, table.GetSeatUser(1));
    EXPECT_EQ("alice", table.seats.at(1).strName);
    EXPECT_EQ(12, table.seats.at(1).nFace);
    EXPECT_TRUE(tables.IsSeatTaken(1, 7));
    // Number 1 belongs to no seat here, although position 1 is taken.
    EXPECT_FALSE(tables.IsSeatTaken(1, 1));
    EXPECT_EQ(TABLE_FREE, table.nState);  // states come from the users' states

    // Numbers without a layout and unknown tables change nothing.
    tables.SetSeatUser(1, 1, 1002, 0, "bob", 0, 0, false);
    tables.SetSeatUser(5, 7, 1002, 0, "bob", 0, 0, false);
    EXPECT_EQ(1001, table.GetSeatUser(1));
    EXPECT_FALSE(tables.IsSeatTaken(5, 7));

    tables.ClearSeat(1, 7);
    EXPECT_FALSE(tables.IsSeatTaken(1, 7));
    // A cleared seat holds user 0, not the initial -1, so code that tests for an empty seat must
    // accept both. The face returns to the position and the name is emptied.
    EXPECT_EQ(0, table.GetSeatUser(1));
    EXPECT_EQ(1, table.seats.at(1).nFace);
    EXPECT_TRUE(table.seats.at(1).strName.empty());
}

// With the last argument true, SetSeatUser also works out the table's state; the test above passes
// false and the table stays free.
TEST(TableSet, UpdateFlagSetsTheStateFromTheSeats)
{
    stHallLayout layout = MakeTestLayout(2);
    CTableSet tables(layout);
    tables.SetTableCount(1);
    tables.SetSeatUser(0, 0, 1001, 0, "a", 1, 0, true);
    EXPECT_EQ(TABLE_OCCUPIED, tables.Find(0)->nState);
    tables.SetSeatUser(0, 1, 1002, 0, "b", 1, 1, true);
    EXPECT_EQ(TABLE_PLAYING, tables.Find(0)->nState);
    // The first seat was set before play began, yet its ready mark is 0 once the table plays.
    EXPECT_EQ(0, tables.Find(0)->seats.at(0).nReady);
    // ClearSeat takes no flag, but the table must not stay in play after its last user has left.
    tables.ClearSeat(0, 0);
    tables.ClearSeat(0, 1);
    EXPECT_EQ(TABLE_FREE, tables.Find(0)->nState);  // nobody left
}

// Waiting and ready users make the table occupied and keep the ready mark; a playing user starts
// play and clears it. At a table without users the reported state doesn't count: the table becomes
// free.
TEST(TableSet, TableStatusFromAUsersState)
{
    struct Case
    {
        bool seated;
        int32_t userState;
        int32_t tableState;
        int32_t readyAfter;
    } cases[] = {
        {true, 3, TABLE_OCCUPIED, 1},
        {true, 4, TABLE_OCCUPIED, 1},
        {true, 5, TABLE_PLAYING, 0},
        {false, 5, TABLE_FREE, 0},
        {false, 3, TABLE_FREE, 0},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that no state or ready mark carries over.
        stHallLayout layout = MakeTestLayout(2);
        CTableSet tables(layout);
        tables.SetTableCount(1);
        // The cases without a user set a ready mark by hand, to show that it is cleared.
        if (c.seated)
            tables.SetSeatUser(0, 1, 1001, 0, "a", 1, 0, false);
        else
            tables.Find(0)->seats.at(1).nReady = 1;
        tables.SetTableStatus(0, c.userState);
        tables.SetTableStatus(3, c.userState);  // no such table: ignored
        EXPECT_EQ(c.tableState, tables.Find(0)->nState) << c.userState << " seated " << c.seated;
        EXPECT_EQ(c.readyAfter, tables.Find(0)->seats.at(1).nReady) << c.userState << " seated " << c.seated;
    }
}

TEST(GameTable, EmptySeatsInSeatMapOrder)
{
    CGameTable table(0, 4);
    // On an empty table the order is 3, 2, 1, 0, so the first empty seat is 3 and the last is 0.
    EXPECT_EQ(3, table.FindEmptySeat());
    EXPECT_EQ(0, table.LastEmptySeat());
    // With 3 and 0 taken, 2 and 1 remain: the search from the front gives 2, from the back 1.
    table.seats.at(3).nUser = 5;
    table.seats.at(0).nUser = 6;
    EXPECT_EQ(2, table.CountEmptySeats());
    EXPECT_EQ(2, table.FindEmptySeat());
    EXPECT_EQ(1, table.LastEmptySeat());
    EXPECT_TRUE(table.HasUsers());
    EXPECT_FALSE(table.IsFreeFor(5));
    // User 0 counts as an empty seat, which leaves user 5 alone, and a table is free for the one
    // user who sits there.
    table.seats.at(0).nUser = 0;
    EXPECT_TRUE(table.IsFreeFor(5));
    table.nState = TABLE_PLAYING;
    EXPECT_FALSE(table.IsFreeFor(5));
    // Full table: both searches must report -1, which the criteria of the seat search take as no
    // match.
    for (auto& entry : table.seats)
        entry.second.nUser = 9;
    EXPECT_EQ(-1, table.FindEmptySeat());
    EXPECT_EQ(-1, table.LastEmptySeat());
    // Positions run from 0 to 3, so 4 is outside and gives -1 instead of adding a seat.
    EXPECT_EQ(-1, table.GetSeatUser(4));
}

}  // namespace
