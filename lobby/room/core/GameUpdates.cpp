#include "room/core/GameUpdates.h"

#include <string>

#include "net/wire/Package.h"
#include "room/core/RoomPackageType.h"

namespace {

int32_t ReadInt(CPackage& in)
{
    int32_t value = 0;
    in.ReadInt(value);
    return value;
}

void ConvertScoreRecord(CPackage& in, CPackage& out, const UserUpdateSink& apply)
{
    stUserUpdate update;
    update.bStats = true;
    update.dwUserId = static_cast<uint32_t>(ReadInt(in));
    update.nScore = ReadInt(in);
    const int32_t result = ReadInt(in);
    update.nWin = ReadInt(in);
    update.nDraw = ReadInt(in);
    update.nLose = ReadInt(in);
    update.nBreak = ReadInt(in);
    apply(update);
    out.WriteInt(static_cast<int32_t>(update.dwUserId)).WriteInt(result);
}

void ConvertResultRecord(CPackage& in, CPackage& out, const UserUpdateSink& apply)
{
    stUserUpdate update;
    update.bStats = update.bCoins = true;
    update.dwUserId = static_cast<uint32_t>(ReadInt(in));
    std::string first, second;
    in.ReadString(first).ReadString(second);
    const int32_t value1 = ReadInt(in);
    const int32_t value2 = ReadInt(in);
    update.nScore = ReadInt(in);
    update.nGameCoin = ReadInt(in);
    update.nWin = ReadInt(in);
    update.nDraw = ReadInt(in);
    update.nLose = ReadInt(in);
    update.nBreak = ReadInt(in);
    apply(update);
    out.WriteInt(static_cast<int32_t>(update.dwUserId)).WriteString(first).WriteString(second);
    out.WriteInt(value1).WriteInt(update.nScore).WriteInt(value2).WriteInt(update.nGameCoin);
}

// A coin record (user id, game coins, coin value); the score update's
// tail gives the game client the coin value before the game coins.
void ConvertCoinRecord(CPackage& in, CPackage& out, const UserUpdateSink& apply, bool valueFirst)
{
    stUserUpdate update;
    update.bCoins = true;
    update.dwUserId = static_cast<uint32_t>(ReadInt(in));
    update.nGameCoin = ReadInt(in);
    const int32_t value = ReadInt(in);
    apply(update);
    out.WriteInt(static_cast<int32_t>(update.dwUserId));
    if (valueFirst)
        out.WriteInt(value).WriteInt(update.nGameCoin);
    else
        out.WriteInt(update.nGameCoin).WriteInt(value);
}

bool HasMore(const CPackage& in)
{
    return in.GetPosition() < in.GetLength();
}

}  // namespace

int32_t ConvertTableUpdate(int32_t type, CPackage& in, CPackage& out, int32_t sameRoom, const UserUpdateSink& apply)
{
    const int32_t table = ReadInt(in);
    const int32_t count = ReadInt(in);
    out.WriteInt(sameRoom).WriteInt(count);
    for (int32_t i = 0; i < count; ++i) {
        if (type == RPK_SCORE_UPDATE)
            ConvertScoreRecord(in, out, apply);
        else if (type == RPK_RESULT_UPDATE)
            ConvertResultRecord(in, out, apply);
        else
            ConvertCoinRecord(in, out, apply, false);
    }
    if (type == RPK_COIN_UPDATE || !HasMore(in))
        return table;
    const int32_t extra = ReadInt(in);
    out.WriteInt(extra);
    for (int32_t i = 0; i < extra; ++i) {
        if (type == RPK_SCORE_UPDATE) {
            ConvertCoinRecord(in, out, apply, true);
        } else {
            const int32_t first = ReadInt(in);
            const int32_t second = ReadInt(in);
            out.WriteInt(first).WriteInt(second);
        }
    }
    return table;
}

void ConvertCoinBalances(CPackage& in, CPackage& out, const UserUpdateSink& apply)
{
    const int32_t count = ReadInt(in);
    out.WriteInt(count);
    for (int32_t i = 0; i < count; ++i) {
        stUserUpdate update;
        update.bCoins = true;
        update.dwUserId = static_cast<uint32_t>(ReadInt(in));
        update.nGameCoin = ReadInt(in);
        out.WriteInt(static_cast<int32_t>(update.dwUserId)).WriteInt(update.nGameCoin);
        apply(update);
    }
}
