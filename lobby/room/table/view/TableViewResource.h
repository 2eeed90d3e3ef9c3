// Resource and command ids of the table view.
#pragma once

// The seat menu; the room handles its commands.
#define IDR_SEAT_MENU 240
#define ID_TRACK_USER 32803   // "用户追踪": removed from the seat menu
#define ID_ASK_TO_LEAVE 32789
#define ID_USER_TIP 32802
#define ID_INVITE_TO_TABLE 20000
// The occupant's lines, shown as menu items.
#define ID_SEAT_USER_NAME 9601
#define ID_SEAT_USER_LEVEL 9602
#define ID_SEAT_USER_COINS 9603
#define ID_SEAT_USER_STATE 9604
