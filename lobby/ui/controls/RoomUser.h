// The room client's user record as far as the toolkit and the table view
// read it: the user lists sort by its user id and identity code; the table
// view reads where the user sits, the state and the scores. The room owns
// every record; a list only points at them.
#pragma once

#include <cstdint>

struct stRoomUser
{
    uint32_t dwUserId = 0;  // first field
    int32_t nState = 0;     // 1 idle, 2 watching, 3 waiting, 4 ready, 5 playing
    int32_t nIdentity = 0;  // larger is a higher identity
    int16_t nTable = -1;    // -1: no table
    int16_t nSeat = -1;     // -1: no seat
    int32_t nScore = 0;
    int32_t nGameCoin = 0;
};
