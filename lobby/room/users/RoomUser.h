// One user of a room, as the room window keeps it in its user map (user id
// to record): where the user sits, the state, balances, game statistics
// and names. The room owns every record; lists and panels point at them.
// No Win32 here.
#pragma once

#include <cstdint>
#include <string>

// User states; the room's lists and the user tip name them.
enum enUserState
{
    USER_IDLE = 1,      // in the room without a table
    USER_WATCHING = 2,  // watching at a table seat
    USER_WAITING = 3,   // seated, waiting for players
    USER_READY = 4,     // seated and ready
    USER_PLAYING = 5,
};

// One item slot handed to the game client; always zero in the lobby.
struct stItemSlot
{
    int16_t nId = 0;
    uint8_t nValue1 = 0;
    uint8_t nValue2 = 0;
    uint8_t nValue3 = 0;
};

struct stRoomUser
{
    // Nickname and account name fields hold at most this many bytes.
    static constexpr size_t kMaxNameBytes = 254;

    uint32_t dwUserId = 0;  // key of the user map
    int16_t nTable = -1;    // -1: no table
    int16_t nSeat = -1;     // -1: no seat
    int32_t nStatus = 0;    // kept and given to the game client
    int32_t nState = 0;     // enUserState
    int32_t nMemberLevel = 0;  // 0 ordinary, 1-3 members: the identity code user lists rank by
    int32_t nScore = 0;
    int32_t nGameCoin = 0;  // practice coins in practice-coin rooms
    int32_t nAccountValue = 0;
    int16_t nFigure = 0;    // the user's face and figure number
    int16_t nSpare1 = 0;
    int16_t nSpare2 = 0;
    int32_t nBreak = 0;     // games left by a broken connection
    int32_t nWin = 0;
    int32_t nLose = 0;
    int32_t nDraw = 0;
    stItemSlot items[4];
    std::string strNickName;  // at most kMaxNameBytes
    std::string strAccount;   // at most kMaxNameBytes
    int32_t nAccountValue2 = 0;  // a second copy for the game client
    int32_t nNetSpeed = 0;    // milliseconds
    std::string strText1;     // kept, not shown
    std::string strText2;

    // The names cut to their fields' size without splitting a character.
    void SetNickName(const std::string& name);
    void SetAccount(const std::string& name);
};

// Games played: wins, losses, draws and disconnects; 0 when negative.
// Summed wide: the server's counters may be any int32 values.
int64_t TotalGames(const stRoomUser& user);
// part x 100 / total in whole percent; 0 when the total is 0 or below.
int64_t PercentOf(int64_t part, int64_t total);

// "<nickname>[<id>]" as chat lines name a user; in a room that hides ids,
// another user's id above 1000 shows as 0 (administrators are never
// hidden).
std::string UserDisplayName(const stRoomUser& user, bool hideIdentities, uint32_t loginUserId);
