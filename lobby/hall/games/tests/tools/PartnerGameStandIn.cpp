// Stands in for a partner company's game client: writes the command line it
// was started with into "cmdline.txt" in its working folder, and ends.
#include <windows.h>

#include <cstdio>
#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    FILE* out = std::fopen("cmdline.txt", "wb");
    if (!out)
        return 1;
    const char* line = ::GetCommandLineA();
    std::fwrite(line, 1, std::strlen(line), out);
    std::fclose(out);
    return 0;
}
