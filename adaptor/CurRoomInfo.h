// The current room's identity, shared by every process that loads
// LumogameAdaptor. Game clients call these two exports.
#pragma once

#include <cstdint>

struct stCurRoomInfo
{
    int32_t first;
    int32_t second;
    char name[32]; // zero-terminated, at most 31 characters
};
static_assert(sizeof(stCurRoomInfo) == 40, "the shared record is 40 bytes");

extern "C" {
// 1 when the name is missing or 32 characters or longer (nothing stored), else 0.
int32_t __stdcall SetCurRoomInfo(int32_t first, int32_t second, const char* name);
// Copies the record; name must hold 32 bytes. Returns 0.
int32_t __stdcall GetCurRoomInfo(int32_t* first, int32_t* second, char* name);
}
