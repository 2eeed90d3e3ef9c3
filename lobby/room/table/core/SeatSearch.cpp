/*
 * Turns a seat request, a seat search or a join into a small result value, and changes no table.
 * The functions read tables through CTableSet::Find, which gives null for an index without a
 * table. Callers pass seats by number, while CGameTable works with positions, so the layout
 * translates at the borders; the search result alone stays a position. The search runs criterion
 * functions that share one signature and answer with a position or -1.
 */
#include "room/table/core/SeatSearch.h"

#include <vector>

enSitAction DecideSit(const CTableSet& tables, int table, int number, int32_t loginUser,
                      const stSeatedUser& login, const FindSeatedUser& findUser)
{
    if (login.nTable == table && login.nSeat == number)
        return SIT_NOTHING;
    const CGameTable* found = tables.Find(table);
    if (!found)
        return SIT_NOTHING;
    // A seat number need not equal its position: with nIDs 0, 5, 2 the number 5 is position 1.
    const int32_t occupant = found->GetSeatUser(tables.Layout().SeatPositionOf(number));
    stSeatedUser facts;
    // An empty findUser must not be called, since std::function would throw. An occupant that the
    // records don't have, as on an empty seat, leads to the room's request.
    if (findUser && findUser(occupant, facts)) {
        // Tested before the state, so the user's own place brings the game forward in any state.
        if (occupant == loginUser)
            return SIT_ACTIVATE_GAME;
        if (facts.nState != kUserPlaying)
            return SIT_NOTHING;
    }
    return SIT_ASK_ROOM;
}

namespace {

using Criterion = int (*)(const CGameTable& table, int32_t loginUser);

// Gives the last empty position in seat-map order. With 4 seats and positions 3 and 0 taken, a
// count of 2 matches and yields 1.
int ExactlyEmpty(const CGameTable& table, int32_t loginUser, int count)
{
    if (table.IsPlaying() || table.HasUser(loginUser) || table.CountEmptySeats() != count)
        return -1;
    return table.LastEmptySeat();
}

int OneEmpty(const CGameTable& table, int32_t loginUser) { return ExactlyEmpty(table, loginUser, 1); }
int TwoEmpty(const CGameTable& table, int32_t loginUser) { return ExactlyEmpty(table, loginUser, 2); }

int OccupiedWithRoom(const CGameTable& table, int32_t)
{
    // A full table passes this check, but FindEmptySeat then gives -1, which also means no match.
    if (table.IsPlaying() || !table.HasUsers())
        return -1;
    return table.FindEmptySeat();
}

int EmptyTable(const CGameTable& table, int32_t loginUser)
{
    // The seats check comes first because back() on an empty order is undefined. For 18 seats the
    // order ends 17, 16, so the result is 16.
    if (!table.IsFreeFor(loginUser) || table.seats.empty())
        return -1;
    return SeatMapOrder(static_cast<int>(table.seats.size())).back();
}

}  // namespace

stFoundSeat FindFreeSeat(const CTableSet& tables, int lastFound, int32_t loginUser, int loginTable,
                         const stSeatCriteria& criteria)
{
    // The order of these pushes is the priority of the criteria. With none set the list stays
    // empty and nothing is found.
    std::vector<Criterion> chosen;
    if (criteria.bOneEmpty)
        chosen.push_back(OneEmpty);
    if (criteria.bTwoEmpty)
        chosen.push_back(TwoEmpty);
    if (criteria.bOccupied)
        chosen.push_back(OccupiedWithRoom);
    if (criteria.bEmptyTable)
        chosen.push_back(EmptyTable);

    const int last = tables.TableCount() - 1;
    // With 10 tables and lastFound 3 the ranges are 4..9 and 0..3, so the last found table is
    // tried again at the end. With lastFound -1 the second range is empty; with 20 the first is
    // empty and the second covers 0..9.
    const int ranges[2][2] = {{lastFound + 1, last}, {0, lastFound < last ? lastFound : last}};
    for (const auto& range : ranges)
        for (Criterion criterion : chosen)
            for (int index = range[0] < 0 ? 0 : range[0]; index <= range[1]; ++index) {
                const CGameTable* table = tables.Find(index);
                if (!table || index == loginTable)
                    continue;
                const int position = criterion(*table, loginUser);
                if (position >= 0)
                    return {index, position};
            }
    return {};
}

stJoin JoinInviterTable(const CTableSet& tables, int table, int loginTable)
{
    // Without the test for >= 0, a user at no table (-1) would match an invitation to table -1.
    if (loginTable >= 0 && loginTable == table)
        return {JOIN_ALREADY_THERE, table, -1};
    const CGameTable* found = tables.Find(table);
    if (!found)
        return {JOIN_NO_TABLE, table, -1};
    const int position = found->FindEmptySeat();
    if (position < 0)
        return {JOIN_TABLE_FULL, table, -1};
    return {JOIN_SIT, table, tables.Layout().SeatNumberAt(position)};
}

stJoin JoinUserTable(const CTableSet& tables, const stSeatedUser& user, int loginTable)
{
    if (user.nTable >= 0 && user.nTable == loginTable)
        return {JOIN_ALREADY_THERE, user.nTable, -1};
    // Playing and watching users are joined at their own seat number, which needs no translation.
    // Waiting and ready users need another, empty seat. Idle and unknown states give JOIN_NOTHING.
    switch (user.nState) {
    case 2:
    case kUserPlaying:
        return {JOIN_SIT, user.nTable, user.nSeat};
    case 3:
    case 4: {
        const CGameTable* found = tables.Find(user.nTable);
        // A table that doesn't exist is reported like a full one.
        const int position = found ? found->FindEmptySeat() : -1;
        if (position < 0)
            return {JOIN_USER_TABLE_FULL, user.nTable, -1};
        return {JOIN_SIT, user.nTable, tables.Layout().SeatNumberAt(position)};
    }
    default:
        return {};
    }
}
