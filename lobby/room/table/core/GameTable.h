// The tables of a table room and their seats, as the room's packages fill
// them and the table view draws them. Tables are numbered from 0 (shown as
// index + 1); a seat is kept by its position, the index of its layout in
// HallConfig.xml, while the packages name it by its number (the layout's
// nID). No Win32 here, so it is also built natively.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "room/table/core/HallLayout.h"

enum enTableState
{
    TABLE_FREE = 0,
    TABLE_OCCUPIED = 1,
    TABLE_PLAYING = 2,  // shows the in-play picture
};

// The room's user state that means playing.
constexpr int32_t kUserPlaying = 5;

struct CTableSeat
{
    int32_t nPosition = 0;
    int32_t nTable = 0;
    int32_t nFace = 0;    // in the lobby's face list; the position at creation
    int32_t nUser = -1;   // occupied only when above 0
    std::string strName;
    int32_t nReady = 0;   // non-zero: the ready mark shows

    bool IsTaken() const { return nUser > 0; }
};

// The order of every walk over a table's seats: positions in groups of 16,
// the groups ascending, each group from its highest position down (for up
// to 16 seats simply from the last seat to the first).
std::vector<int> SeatMapOrder(int seatCount);

class CGameTable
{
public:
    CGameTable(int32_t index, int seatCount);

    int32_t nIndex;
    int32_t nState = TABLE_FREE;
    uint8_t bLocked = 0;      // the table has a password
    int32_t nChipValue = 0;   // what the table plays for in wealth games
    std::map<int, CTableSeat> seats;  // by position

    bool HasUsers() const;
    bool HasUser(int32_t user) const;
    bool IsPlaying() const { return nState == TABLE_PLAYING; }
    // The occupant of the position; -1 when the position has no seat.
    int32_t GetSeatUser(int position) const;
    int CountEmptySeats() const;
    // The first empty seat in seat-map order; -1 when the table is full.
    int FindEmptySeat() const;
    // The last empty seat in seat-map order; -1 when the table is full.
    int LastEmptySeat() const;
    // Not playing and no seat holds anyone but that user.
    bool IsFreeFor(int32_t user) const;
    void ClearReadyMarks();
};

// What one room builds: every table of a full table list gets all its
// seats at once. A room's hall shows a few hundred tables of a few seats;
// the wire numbers tables and seats in 16 bits.
constexpr int kMaxRoomTables = 4096;
constexpr int kMaxRoomSeats = kMaxRoomTables * 16;

// The most tables a room builds when each has that many seats.
int MostRoomTables(int seatCount);

class CTableSet
{
public:
    // The layout must outlive the set; its seats give each table's seats.
    explicit CTableSet(const stHallLayout& layout) : m_layout(layout) {}

    // Drops every table and makes tables 0 .. count - 1, no more than
    // MostRoomTables for the layout's seats.
    void SetTableCount(int count);
    int TableCount() const { return static_cast<int>(m_tables.size()); }
    CGameTable* Find(int index);
    const CGameTable* Find(int index) const;

    // Puts a user on the seat with that number (user 0: nobody). With the
    // update flag, playing makes the table play and drops its ready marks,
    // otherwise the table is occupied or free by its users. Unknown tables
    // and numbers are ignored.
    void SetSeatUser(int table, int number, int32_t user, int32_t face, const std::string& name, int32_t ready,
                     int32_t playing, bool update);
    void ClearSeat(int table, int number);
    // The table's state after a seated user's state changed to userState.
    void SetTableStatus(int table, int32_t userState);
    // The table exists, the number has a layout and its seat is taken.
    bool IsSeatTaken(int table, int number) const;

    const std::map<int, CGameTable>& Tables() const { return m_tables; }
    const stHallLayout& Layout() const { return m_layout; }

private:
    const stHallLayout& m_layout;
    std::map<int, CGameTable> m_tables;
};
