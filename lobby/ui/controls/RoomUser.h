// The room client's user record as far as the toolkit reads it: the user
// lists sort by its user id and identity code. The room owns every record;
// a list only points at them.
#pragma once

#include <cstdint>

struct stRoomUser
{
    uint32_t dwUserId = 0;  // first field
    int32_t nState = 0;
    int32_t nIdentity = 0;  // larger is a higher identity
};
