// A game client in miniature: loads Engine.dll from the path it is given,
// finds DebugOut by its plain name and reports a fatal error with it. An
// exit handler leaves a mark to show that the process ended through exit().
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

void MarkExit()
{
    if (std::FILE* mark = std::fopen("exit-handler-ran.txt", "wb"))
        std::fclose(mark);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    HMODULE engine = LoadLibraryA(argv[1]);
    if (!engine)
        return 3;
    using DebugOutFunction = void (*)(const char*, const char*, int);
    // Through void (*)(): the one function type every function pointer may pass as.
    auto debugOut = reinterpret_cast<DebugOutFunction>(reinterpret_cast<void (*)()>(GetProcAddress(engine, "DebugOut")));
    if (!debugOut)
        return 4;
    std::atexit(MarkExit);
    debugOut("the function doesn't support.3", "Engine\\Surface.cpp", 235);
    return 5;  // never reached
}
