// A process started inside a job of its own, whose only handle its starter
// holds and which ends every process in it when that handle closes: the
// process ends with its starter however the starter ends, a kill
// included, even while the system is still creating it. Where the system
// cannot create a process inside a job (before Windows 10) the process is
// created suspended, put into the job, then let run; where it cannot be
// put there (its starter in a job that takes no other, on Windows 7) it
// runs as a process of its own, as it would without a job.
#pragma once

#include <windows.h>

#include <string>

class CProcessInJob
{
public:
    CProcessInJob() = default;
    // Ends the process, if it still runs, with the job.
    ~CProcessInJob();
    CProcessInJob(const CProcessInJob&) = delete;
    CProcessInJob& operator=(const CProcessInJob&) = delete;

    // CreateProcessW of the program with no command line and no handles
    // inherited, in the given environment block (CREATE_UNICODE_ENVIRONMENT
    // among the flags); false, with the system's error, when it did not
    // start.
    bool Start(const std::wstring& program, std::wstring& environment, DWORD flags, STARTUPINFOW startup);
    HANDLE Process() const { return m_process.hProcess; }

private:
    bool StartInside(const std::wstring& program, std::wstring& environment, DWORD flags, STARTUPINFOW startup,
                     bool& supported);
    bool StartThenJoin(const std::wstring& program, std::wstring& environment, DWORD flags, STARTUPINFOW startup);

    HANDLE m_job = nullptr;
    PROCESS_INFORMATION m_process = {};
};
