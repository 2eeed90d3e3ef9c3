// Stands in for the outside crash reporter bugcatch.dll: its export Install
// writes the six arguments it gets, one a line, into bugcatch.record beside
// the library.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

HMODULE s_module = nullptr;

} // namespace

extern "C" __declspec(dllexport) int WINAPI Install(const char* empty, const char* program, const char* version,
                                                    const char* host, int port, const char* page)
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(s_module, path, MAX_PATH);
    std::string record = path;
    record.erase(record.rfind('\\') + 1);
    record += "bugcatch.record";
    FILE* file = std::fopen(record.c_str(), "wb");
    if (!file)
        return 0;
    std::fprintf(file, "%s\n%s\n%s\n%s\n%d\n%s\n", empty, program, version, host, port, page);
    std::fclose(file);
    return 1;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        s_module = instance;
    return TRUE;
}
