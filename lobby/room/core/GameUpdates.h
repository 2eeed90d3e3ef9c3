// The server's score, result and coin updates of a table (types 73, 74,
// 83) turned into the game client's forms (906, 912, 907), and the coin
// balances (121) into 992. Each record read is handed to the caller, which
// applies it to the room's users. Readers throw the package reader's C
// string when the package ends early; what was handed over before stays.
// No Win32 here.
#pragma once

#include <cstdint>
#include <functional>

class CPackage;

// One user's new values from an update; the flags say which it carries.
struct stUserUpdate
{
    uint32_t dwUserId = 0;
    bool bStats = false;  // score, wins, draws, losses, disconnects
    bool bCoins = false;  // game coins
    int32_t nScore = 0;
    int32_t nGameCoin = 0;
    int32_t nWin = 0;
    int32_t nDraw = 0;
    int32_t nLose = 0;
    int32_t nBreak = 0;
};
using UserUpdateSink = std::function<void(const stUserUpdate&)>;

// Reads the update of the type (73, 74 or 83) at the cursor of `in` and
// writes the game client's package into `out` (same-room flag first).
// Returns the update's table.
int32_t ConvertTableUpdate(int32_t type, CPackage& in, CPackage& out, int32_t sameRoom, const UserUpdateSink& apply);

// Copies the pairs of a coin-balance package (121) into the 992 package.
void ConvertCoinBalances(CPackage& in, CPackage& out, const UserUpdateSink& apply);
