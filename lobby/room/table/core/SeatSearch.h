// How the user comes to a seat: the checks of a seat request, the search
// for a free seat by the find-seat dialog's criteria, and the joins at an
// inviter's or another user's table. Each function decides; the table view
// acts (asks the room, shows the message). No Win32 here, so it is also
// built natively.
#pragma once

#include <cstdint>
#include <functional>

#include "room/table/core/GameTable.h"

// What the room knows of a user, as far as seats are concerned.
struct stSeatedUser
{
    int32_t nTable = -1;  // -1: no table
    int32_t nSeat = -1;   // the seat's number; -1: none
    int32_t nState = 0;   // 1 idle, 2 watching, 3 waiting, 4 ready, 5 playing
};

// The room's user records: true and the user's facts when it has the user.
using FindSeatedUser = std::function<bool(int32_t user, stSeatedUser& facts)>;

enum enSitAction
{
    SIT_NOTHING,        // the own seat, a taken seat or no such table
    SIT_ACTIVATE_GAME,  // the user's own place: bring the game forward
    SIT_ASK_ROOM,       // the room's sit-down request (a playing occupant: watching)
};

// The request for a seat by number, once the game is ready: nothing on the
// user's own seat, the game for a seat that the records give the user,
// nothing on a seat of someone not playing, otherwise the room's request.
enSitAction DecideSit(const CTableSet& tables, int table, int number, int32_t loginUser,
                      const stSeatedUser& login, const FindSeatedUser& findUser);

// The find-seat dialog's criteria; all four when it chose none.
struct stSeatCriteria
{
    bool bOneEmpty = false;   // exactly one empty seat
    bool bTwoEmpty = false;   // exactly two empty seats
    bool bOccupied = false;   // a free seat at a table with players
    bool bEmptyTable = false; // nobody but the user
};

struct stFoundSeat
{
    int nTable = -1;     // -1: nothing found
    int nPosition = -1;  // the seat's position at that table
};

// Searches the tables after lastFound, then from the first up to it; in
// each range the chosen criteria in turn, each over the tables in order.
// Playing tables and the user's own table are never chosen.
stFoundSeat FindFreeSeat(const CTableSet& tables, int lastFound, int32_t loginUser, int loginTable,
                         const stSeatCriteria& criteria);

enum enJoinOutcome
{
    JOIN_NOTHING,
    JOIN_SIT,              // ask for nSeat (a number)
    JOIN_ALREADY_THERE,    // "您已经在这个桌子上!"
    JOIN_NO_TABLE,         // "找不到邀请人的桌子!"
    JOIN_TABLE_FULL,       // "这个桌子已经满了!"
    JOIN_USER_TABLE_FULL,  // "该用户所在的游戏桌已经满员"
};

struct stJoin
{
    enJoinOutcome outcome = JOIN_NOTHING;
    int nTable = -1;
    int nSeat = -1;  // a seat number
};

// An accepted invitation to the table.
stJoin JoinInviterTable(const CTableSet& tables, int table, int loginTable);
// Following another user: watch where the user plays or watches, take a
// free seat where the user waits or is ready.
stJoin JoinUserTable(const CTableSet& tables, const stSeatedUser& user, int loginTable);
