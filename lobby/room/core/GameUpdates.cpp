/*
 * Rewrites the server's update packages for the game client while passing the new user values to
 * the caller's sink. ConvertTableUpdate reads the table and a count, then sends each record
 * through the converter for its type; score and result updates may carry a second list. A record
 * is read whole before its sink call, so one that is cut short is never applied. The output may be
 * half written when a reader throws.
 */
#include "room/core/GameUpdates.h"

#include <string>

#include "net/wire/Package.h"
#include "room/core/PackageFields.h"
#include "room/core/RoomPackageType.h"

namespace {

// The shortest records of each kind: their ints, and two empty texts.
constexpr uint32_t kScoreRecordBytes = 7 * 4;
// This makes 40 bytes: nine ints and two bytes for each empty text. It must follow the reads in
// ConvertResultRecord.
constexpr uint32_t kResultRecordBytes = 9 * 4 + 2 * 2;
constexpr uint32_t kCoinRecordBytes = 3 * 4;

void ConvertScoreRecord(CPackage& in, CPackage& out, const UserUpdateSink& apply)
{
    stUserUpdate update;
    // The flags tell the sink which fields count. The coins stay 0 here and are not a new balance.
    update.bStats = true;
    update.dwUserId = static_cast<uint32_t>(TakeInt(in));
    update.nScore = TakeInt(in);
    // The result is not a user value: it bypasses the sink and goes to the game client. Of the
    // seven ints read, only this and the user id are written.
    const int32_t result = TakeInt(in);
    update.nWin = TakeInt(in);
    update.nDraw = TakeInt(in);
    update.nLose = TakeInt(in);
    update.nBreak = TakeInt(in);
    apply(update);
    out.WriteInt(static_cast<int32_t>(update.dwUserId)).WriteInt(result);
}

void ConvertResultRecord(CPackage& in, CPackage& out, const UserUpdateSink& apply)
{
    stUserUpdate update;
    update.bStats = update.bCoins = true;
    update.dwUserId = static_cast<uint32_t>(TakeInt(in));
    std::string first, second;
    in.ReadString(first).ReadString(second);
    const int32_t value1 = TakeInt(in);
    const int32_t value2 = TakeInt(in);
    update.nScore = TakeInt(in);
    update.nGameCoin = TakeInt(in);
    update.nWin = TakeInt(in);
    update.nDraw = TakeInt(in);
    update.nLose = TakeInt(in);
    update.nBreak = TakeInt(in);
    apply(update);
    out.WriteInt(static_cast<int32_t>(update.dwUserId)).WriteString(first).WriteString(second);
    // The order changes on the way: value1, value2, score, coins come in, and value1, score,
    // value2, coins go out.
    out.WriteInt(value1).WriteInt(update.nScore).WriteInt(value2).WriteInt(update.nGameCoin);
}

// A coin record (user id, game coins, coin value); the score update's
// tail gives the game client the coin value before the game coins.
void ConvertCoinRecord(CPackage& in, CPackage& out, const UserUpdateSink& apply, bool valueFirst)
{
    stUserUpdate update;
    update.bCoins = true;
    update.dwUserId = static_cast<uint32_t>(TakeInt(in));
    update.nGameCoin = TakeInt(in);
    const int32_t value = TakeInt(in);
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
    const int32_t table = TakeInt(in);
    // Any type other than score or result is handled as a coin update, here and in the loop below.
    const uint32_t recordBytes = type == RPK_SCORE_UPDATE    ? kScoreRecordBytes
                                 : type == RPK_RESULT_UPDATE ? kResultRecordBytes
                                                             : kCoinRecordBytes;
    const int32_t count = TakeCount(in, recordBytes);
    // The table number is left out of the output and reaches the caller only as the return value.
    out.WriteInt(sameRoom).WriteInt(count);
    for (int32_t i = 0; i < count; ++i) {
        if (type == RPK_SCORE_UPDATE)
            ConvertScoreRecord(in, out, apply);
        else if (type == RPK_RESULT_UPDATE)
            ConvertResultRecord(in, out, apply);
        else
            ConvertCoinRecord(in, out, apply, false);
    }
    // The second list is optional. When the input ends here, no count is written for it, not even
    // a zero.
    if (type == RPK_COIN_UPDATE || !HasMore(in))
        return table;
    // After scores the list holds 12-byte coin records, after results pairs of ints with 8 bytes
    // each.
    const int32_t extra = TakeCount(in, type == RPK_SCORE_UPDATE ? kCoinRecordBytes : 8);
    out.WriteInt(extra);
    for (int32_t i = 0; i < extra; ++i) {
        if (type == RPK_SCORE_UPDATE) {
            // A user may thus reach the sink twice from one package, first with the statistics and
            // then with the coins.
            ConvertCoinRecord(in, out, apply, true);
        } else {
            // These pairs are copied unchanged and are not reported to the sink.
            const int32_t first = TakeInt(in);
            const int32_t second = TakeInt(in);
            out.WriteInt(first).WriteInt(second);
        }
    }
    return table;
}

void ConvertCoinBalances(CPackage& in, CPackage& out, const UserUpdateSink& apply)
{
    const int32_t count = TakeCount(in, 8);
    out.WriteInt(count);
    for (int32_t i = 0; i < count; ++i) {
        stUserUpdate update;
        update.bCoins = true;
        update.dwUserId = static_cast<uint32_t>(TakeInt(in));
        update.nGameCoin = TakeInt(in);
        out.WriteInt(static_cast<int32_t>(update.dwUserId)).WriteInt(update.nGameCoin);
        // Both ints of the pair are read by now, so the sink never sees a user without the
        // balance.
        apply(update);
    }
}
