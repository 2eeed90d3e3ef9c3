// Whether a program of this file name runs on the machine: the tests wait
// for the stand-ins a lobby or a room starts to end, or see that none was
// started.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

#include <vector>

// The ids of every process of the machine running the program of this file
// name.
inline std::vector<DWORD> ProgramsRunning(const char* fileName)
{
    std::vector<DWORD> ids;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return ids;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32First(snapshot, &entry); more; more = ::Process32Next(snapshot, &entry)) {
        if (_stricmp(entry.szExeFile, fileName) == 0)
            ids.push_back(entry.th32ProcessID);
    }
    ::CloseHandle(snapshot);
    return ids;
}

inline bool ProgramRuns(const char* fileName)
{
    return !ProgramsRunning(fileName).empty();
}
