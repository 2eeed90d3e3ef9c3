/*
 * Keeps who sits at a room's tables and derives each table's state from it. SetTableCount has to
 * run first, because updates for a table that Find does not know are dropped. Seat updates name a
 * seat by number; the layout turns that into a position, the key of the table's seat map. The
 * state then follows from whether anyone is still seated and whether play was reported.
 */
#include "room/table/core/GameTable.h"

#include <algorithm>

std::vector<int> SeatMapOrder(int seatCount)
{
    std::vector<int> order;
    order.reserve(seatCount > 0 ? seatCount : 0);
    // 20 seats give 15 down to 0, then 19 down to 16, the second group being cut at the seat
    // count.
    for (int group = 0; group < seatCount; group += 16)
        for (int position = std::min(seatCount, group + 16) - 1; position >= group; --position)
            order.push_back(position);
    return order;
}

CGameTable::CGameTable(int32_t index, int seatCount) : nIndex(index)
{
    // Positions run from 0 without gaps; the at() calls in FindEmptySeat and LastEmptySeat rely on
    // it.
    for (int position = 0; position < seatCount; ++position) {
        CTableSeat& seat = seats[position];
        seat.nPosition = position;
        seat.nTable = index;
        seat.nFace = position;
    }
}

bool CGameTable::HasUsers() const
{
    return std::any_of(seats.begin(), seats.end(), [](const auto& entry) { return entry.second.IsTaken(); });
}

bool CGameTable::HasUser(int32_t user) const
{
    return std::any_of(seats.begin(), seats.end(), [user](const auto& entry) { return entry.second.nUser == user; });
}

int32_t CGameTable::GetSeatUser(int position) const
{
    auto found = seats.find(position);
    return found == seats.end() ? -1 : found->second.nUser;
}

int CGameTable::CountEmptySeats() const
{
    return static_cast<int>(
        std::count_if(seats.begin(), seats.end(), [](const auto& entry) { return !entry.second.IsTaken(); }));
}

int CGameTable::FindEmptySeat() const
{
    for (int position : SeatMapOrder(static_cast<int>(seats.size())))
        if (!seats.at(position).IsTaken())
            return position;
    return -1;
}

int CGameTable::LastEmptySeat() const
{
    int last = -1;
    // No early exit: the last empty seat met wins, so 20 empty seats give 16, not 0.
    for (int position : SeatMapOrder(static_cast<int>(seats.size())))
        if (!seats.at(position).IsTaken())
            last = position;
    return last;
}

bool CGameTable::IsFreeFor(int32_t user) const
{
    if (IsPlaying())
        return false;
    return std::none_of(seats.begin(), seats.end(),
                        [user](const auto& entry) { return entry.second.IsTaken() && entry.second.nUser != user; });
}

void CGameTable::ClearReadyMarks()
{
    for (auto& entry : seats)
        entry.second.nReady = 0;
}

int MostRoomTables(int seatCount)
{
    // Up to 16 seats the table limit holds; 17 seats give 65536 / 17 = 3855 tables. A seat count
    // of 0 never reaches the division.
    return seatCount > kMaxRoomSeats / kMaxRoomTables ? kMaxRoomSeats / seatCount : kMaxRoomTables;
}

void CTableSet::SetTableCount(int count)
{
    // Pointers obtained from Find are invalid after this.
    m_tables.clear();
    count = std::min(count, MostRoomTables(m_layout.SeatCount()));
    for (int index = 0; index < count; ++index)
        m_tables.emplace(index, CGameTable(index, m_layout.SeatCount()));
}

CGameTable* CTableSet::Find(int index)
{
    auto found = m_tables.find(index);
    return found == m_tables.end() ? nullptr : &found->second;
}

const CGameTable* CTableSet::Find(int index) const
{
    auto found = m_tables.find(index);
    return found == m_tables.end() ? nullptr : &found->second;
}

void CTableSet::SetSeatUser(int table, int number, int32_t user, int32_t face, const std::string& name,
                            int32_t ready, int32_t playing, bool update)
{
    const int position = m_layout.SeatPositionOf(number);
    CGameTable* found = Find(table);
    if (position < 0 || !found)
        return;
    // The seats were made when SetTableCount ran, so a layout that has grown since can give a
    // position this table lacks.
    auto seat = found->seats.find(position);
    if (seat == found->seats.end())
        return;
    seat->second.nUser = user;
    seat->second.nFace = face;
    seat->second.strName = name;
    seat->second.nReady = ready;
    // Without the update flag only an emptied table changes state; a user seated at a free table
    // leaves it TABLE_FREE.
    if (!found->HasUsers())
        found->nState = TABLE_FREE;
    if (update) {
        if (playing) {
            found->nState = TABLE_PLAYING;
            found->ClearReadyMarks();
        } else {
            found->nState = found->HasUsers() ? TABLE_OCCUPIED : TABLE_FREE;
        }
    }
}

void CTableSet::ClearSeat(int table, int number)
{
    const int position = m_layout.SeatPositionOf(number);
    // The face returns to the position, as at creation. With update off, a playing table keeps
    // playing until its last user leaves.
    SetSeatUser(table, number, 0, position, std::string(), 0, 0, false);
}

void CTableSet::SetTableStatus(int table, int32_t userState)
{
    CGameTable* found = Find(table);
    if (!found)
        return;
    // One seated user's state decides for the whole table. Ready marks survive this branch, but
    // not the one below.
    if (found->HasUsers() && userState != kUserPlaying) {
        found->nState = TABLE_OCCUPIED;
        return;
    }
    found->nState = found->HasUsers() ? TABLE_PLAYING : TABLE_FREE;
    found->ClearReadyMarks();
}

bool CTableSet::IsSeatTaken(int table, int number) const
{
    const CGameTable* found = Find(table);
    const int position = m_layout.SeatPositionOf(number);
    return found && position >= 0 && found->GetSeatUser(position) > 0;
}
