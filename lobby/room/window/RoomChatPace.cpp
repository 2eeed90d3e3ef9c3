#include "room/window/RoomChatPace.h"

namespace {

// Open at start: the first line need not wait for the timer.
bool g_bMaySpeak = true;

}  // namespace

bool MaySpeakInRooms()
{
    return g_bMaySpeak;
}

void AllowNextRoomChatLine()
{
    g_bMaySpeak = true;
}

void UseRoomChatTurn()
{
    g_bMaySpeak = false;
}
