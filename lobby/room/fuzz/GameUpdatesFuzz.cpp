// The score, result, coin and balance updates a room server sends, turned
// into the game client's forms, on any bytes. The first byte picks the
// update: 0 score (73), 1 result (74), 2 coins (83), 3 balances (121).
// Rules: a conversion either completes or throws the package reader's C
// string; it never reads past the package, and the converted package
// holds no more records than the update announced.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/wire/Package.h"
#include "room/fuzz/ReceivedBody.h"
#include "room/core/GameUpdates.h"
#include "room/core/RoomPackageType.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    CPackage converted(RPK_GAME_SCORE_UPDATE, 1024);
    size_t applied = 0;
    const UserUpdateSink count = [&](const stUserUpdate&) { ++applied; };
    static const int32_t kTypes[] = {RPK_SCORE_UPDATE, RPK_RESULT_UPDATE, RPK_COIN_UPDATE};
    ReadReceivedPackage(data, size, [&](CPackage& package) {
        if (data[0] % 4 == 3)
            ConvertCoinBalances(package, converted, count);
        else
            ConvertTableUpdate(kTypes[data[0] % 4], package, converted, 1, count);
    });
    if (applied > size / 8)
        std::abort();
    return 0;
}
