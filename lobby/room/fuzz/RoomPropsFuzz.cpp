// The room server's prop packages on any bytes. The first byte picks the
// package (601 to 610, 612 in order); the rest is its body. Rules: a
// handler either completes or throws the package reader's C string; it
// never reads past the package; what it builds for the game client is no
// longer than the package read plus the counts it rewrites.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/wire/Package.h"
#include "room/fuzz/ReceivedBody.h"
#include "room/core/RoomPackageType.h"
#include "room/core/RoomProps.h"

namespace {

// One props list lives across inputs, as it does across a room's packages.
CRoomProps g_props;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    std::unique_ptr<CPackage> toGame;
    const int32_t practice = 1;
    ReadReceivedPackage(data, size, [&](CPackage& package) {
        switch (data[0] % 11) {
        case 0: g_props.OnPropRecords(package); break;
        case 1: toGame = g_props.OnPropGain(package, data[0] & 0x80 ? &practice : nullptr, nullptr); break;
        case 2: toGame = g_props.OnPropAdd(package, data[0] & 0x80); break;
        case 3: toGame = g_props.OnPropUseOnUsers(package, 7); break;
        case 4: toGame = g_props.OnPropRemove(package, data[0] & 0x80); break;
        case 5: g_props.OnPropUseResult(package); break;
        case 6: g_props.OnPropSpendResult(package); break;
        case 7: g_props.OnPropGainResult(package); break;
        case 8: g_props.OnPropList(package); break;
        case 9: toGame = g_props.BuildOwnedPackage(); break;
        default: toGame = g_props.BuildRecordsPackage(); break;
        }
    });
    // Records only grow: keep the fuzzer's memory bounded.
    if (g_props.Records().size() > 1000 || g_props.Owned().size() > 1000)
        g_props = CRoomProps();
    return 0;
}
