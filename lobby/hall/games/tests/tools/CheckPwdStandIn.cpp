// Stands in for a partner's CheckPwd.dll. EncryptUser writes fixed texts
// made from its input: "ONE-" + input into the first buffer and "TWO-" +
// the input's first eight characters into the second. The environment
// variable LUMO_CHECKPWD_MODE changes that: "refuse" returns 0, "fill"
// fills both whole buffers (255 and 54 bytes) without a terminating zero.
#include <windows.h>

#include <cstdio>
#include <cstring>

extern "C" __declspec(dllexport) int EncryptUser(const char* input, char* output1, char* output2)
{
    char mode[16] = {};
    ::GetEnvironmentVariableA("LUMO_CHECKPWD_MODE", mode, sizeof(mode));
    if (std::strcmp(mode, "refuse") == 0)
        return 0;
    if (std::strcmp(mode, "fill") == 0) {
        std::memset(output1, 'x', 255);
        std::memset(output2, 'y', 54);
        return 1;
    }
    std::snprintf(output1, 255, "ONE-%s", input);
    std::snprintf(output2, 54, "TWO-%.8s", input);
    return 1;
}
