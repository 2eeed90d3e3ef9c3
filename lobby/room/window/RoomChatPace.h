// The lobby-wide pace of room chat: at most one line per period leaves the
// lobby, from whichever room. The main window's timer allows the next line
// every period; each line that passes the other rules uses the turn up.
#pragma once

// The pace's period in the lobby (the main window's timer).
constexpr unsigned kRoomChatPeriodMs = 5000;

bool MaySpeakInRooms();
void AllowNextRoomChatLine();
void UseRoomChatTurn();
