// How many threads a process runs: the tests of given-up network waits
// check that the threads they started have ended.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

// -1 when the system's list of threads could not be read.
inline int ThreadsOf(DWORD process)
{
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    int count = 0;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == process)
            ++count;
    }
    ::CloseHandle(snapshot);
    return count;
}

// The process's threads once they are back to the count or fewer, looked at
// every 100 ms; the last count seen when they were not within the time.
inline int ThreadsBackTo(DWORD process, int count, DWORD milliseconds)
{
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    int now = ThreadsOf(process);
    while (now > count && ::GetTickCount64() < end) {
        ::Sleep(100);
        now = ThreadsOf(process);
    }
    return now;
}
