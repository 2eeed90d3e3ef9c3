// Starts the upgrade agent as the lobby does and times it, for
// bench_upgrade.py:
//
//   StartAgent AGENT_PROGRAM "COMPONENT;FLAG;LIST_URL"
//
// The fields are the agent's whole command line, without the program's
// name. Prints the milliseconds from the start of the process to its end;
// exit status 1 when it cannot be started.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: StartAgent AGENT_PROGRAM FIELDS\n");
        return 2;
    }
    std::wstring commandLine = argv[2];
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(argv[1], &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "StartAgent: the agent did not start (%lu)\n", GetLastError());
        return 1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    QueryPerformanceCounter(&end);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::printf("%.1f\n", (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart);
    return 0;
}
