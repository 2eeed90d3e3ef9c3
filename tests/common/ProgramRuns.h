// Whether a program of this file name runs on the machine: the tests wait
// for the stand-ins a lobby or a room starts to end, or see that none was
// started.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

inline bool ProgramRuns(const char* fileName)
{
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    bool runs = false;
    for (BOOL more = ::Process32First(snapshot, &entry); more && !runs; more = ::Process32Next(snapshot, &entry))
        runs = _stricmp(entry.szExeFile, fileName) == 0;
    ::CloseHandle(snapshot);
    return runs;
}
