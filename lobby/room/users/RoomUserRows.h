// How the toolkit's user lists read the room's records in their rows.
#pragma once

#include <windows.h>

#include <cstdint>

// A RowUserReader for rows whose item data are stRoomUser pointers.
bool ReadRoomUserRow(LPARAM itemData, uint32_t& userId, int32_t& identity);
