// Stands in for the lobby: records the command line it was given and the
// folder it runs in, in launch-<process id>.txt beside its program file.
#include <windows.h>

#include <cstdio>
#include <string>

int main()
{
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string record = std::string(program);
    record.resize(record.rfind('\\') + 1);
    record += "launch-" + std::to_string(GetCurrentProcessId()) + ".txt";

    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    const std::string content = std::string(GetCommandLineA()) + "\n" + folder + "\n";

    // Written under a temporary name first, so a reader never sees half.
    const std::string partial = record + ".part";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file)
        return 1;
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
    return MoveFileA(partial.c_str(), record.c_str()) ? 0 : 1;
}
