// Benchmark: a room's user list of 5,000 users arriving in one enter-room
// reply (type 2): from the package through the room session into the
// room's user map and the room chat panel's member list, sorted by its
// numeric column, against std::sort of the same 5,000 keys in memory.
// Prints both times and their ratio. Run it under Wine from the build
// folder:
//   wine lobby/room/tests/RoomUserListBench.exe
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "net/wire/CurrentUser.h"
#include "net/wire/Package.h"
#include "room/core/RoomPackageType.h"
#include "room/panels/DlgChatGroup.h"
#include "room/session/RoomInfo.h"
#include "room/window/DlgRoom.h"

namespace {

constexpr int kUsers = 5000;
constexpr uint32_t kOwnId = 2500;

double Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

void WriteUser(CPackage& package, int32_t id, int32_t level, int32_t score, uint32_t coins)
{
    package.WriteInt(id).WriteInt(static_cast<int32_t>(coins)).WriteInt(0).WriteShort(static_cast<int16_t>(id % 4));
    package.WriteString("玩家" + std::to_string(id)).WriteString("user" + std::to_string(id));
    package.WriteInt(0).WriteInt(level).WriteInt(-1).WriteInt(0).WriteInt(0);
    package.WriteInt(score).WriteInt(1).WriteInt(2).WriteInt(3).WriteInt(0).WriteInt(20).WriteInt(1).WriteInt(0);
    package.WriteShort(-1).WriteShort(-1).WriteString("").WriteString("");
}

}  // namespace

int main()
{
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&init);
    ::CoInitialize(nullptr);
    ::LoadLibraryA("riched20.dll");
    g_CurrentUser.nUserId = kOwnId;

    CWindow host;
    if (!host.CreateEx(0, nullptr, "bench", WS_OVERLAPPEDWINDOW, RECT{0, 0, 800, 600}, nullptr, 0))
        return 1;
    stRoomInfo info;
    info.nId = 7;
    info.nKind = ROOM_WEB;
    CDlgRoom room(host);
    room.SetRoomInfo(&info);
    room.SetRoomId(7);
    if (!room.Create(host) || !room.IsBodyCreated())
        return 1;
    room.MoveWindow(0, 0, 780, 560);

    CPackage built(RPK_ENTER_ROOM_REPLY, 1024);
    built.WriteInt(kUsers);
    std::vector<int32_t> keys(kUsers);
    unsigned seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFF; };
    for (int i = 0; i < kUsers; ++i) {
        keys[i] = static_cast<int32_t>(next() % 100000);
        WriteUser(built, i + 1, next() % 50 == 0 ? 2 : 0, keys[i], next() % 1000000);
    }
    std::vector<uint8_t> bytes(built.GetBuffer(), built.GetBuffer() + built.GetLength());
    CPackage received(bytes.data());

    const auto roomStart = std::chrono::steady_clock::now();
    room.OnPackage(received, static_cast<int>(bytes.size()), TRUE, 7);
    const double roomTime = Milliseconds(std::chrono::steady_clock::now() - roomStart);

    const auto plainStart = std::chrono::steady_clock::now();
    std::sort(keys.begin(), keys.end());
    const double plainTime = Milliseconds(std::chrono::steady_clock::now() - plainStart);

    const int rows = room.GetRoomChatPanel()->MemberList().GetItemCount();
    std::printf("enter-room reply of %d users: room session, user map, member list sorted\n", kUsers);
    std::printf("  room (package to sorted list):   %9.2f ms\n", roomTime);
    std::printf("  std::sort of the %d keys:      %9.2f ms\n", kUsers, plainTime);
    std::printf("  ratio room / std::sort:          %9.1f\n", plainTime > 0 ? roomTime / plainTime : 0.0);
    std::printf("  rows listed: %d\n", rows);
    room.LeaveRoom();
    return rows == kUsers ? 0 : 1;
}
