// A second process for the shared room record:
//   RoomInfoProbe DLL get                 prints "first second name"
//   RoomInfoProbe DLL set FIRST SECOND NAME   exit code = SetCurRoomInfo's result
//   RoomInfoProbe DLL alternate COUNT     writes (1, 1, "a") and (2, 2, "bb...")
//                                         by turns, COUNT times
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using SetCurRoomInfoFn = int32_t(__stdcall*)(int32_t, int32_t, const char*);
using GetCurRoomInfoFn = int32_t(__stdcall*)(int32_t*, int32_t*, char*);

int main(int argc, char** argv)
{
    if (argc < 3)
        return 100;
    HMODULE adaptor = LoadLibraryA(argv[1]);
    if (!adaptor)
        return 101;
    auto set = reinterpret_cast<SetCurRoomInfoFn>(reinterpret_cast<void*>(GetProcAddress(adaptor, "SetCurRoomInfo")));
    auto get = reinterpret_cast<GetCurRoomInfoFn>(reinterpret_cast<void*>(GetProcAddress(adaptor, "GetCurRoomInfo")));
    if (!set || !get)
        return 102;
    if (std::strcmp(argv[2], "get") == 0) {
        int32_t first = 0, second = 0;
        char name[32] = {};
        get(&first, &second, name);
        std::printf("%d %d %s", static_cast<int>(first), static_cast<int>(second), name);
        return 0;
    }
    if (std::strcmp(argv[2], "alternate") == 0 && argc == 4) {
        const int count = std::atoi(argv[3]);
        for (int i = 0; i < count; ++i) {
            if (i % 2 == 0)
                set(1, 1, "a");
            else
                set(2, 2, "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");
        }
        return 0;
    }
    if (std::strcmp(argv[2], "set") == 0 && argc == 6)
        return set(std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
    return 100;
}
