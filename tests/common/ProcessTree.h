// A program a test starts together with everything it starts in turn: the
// process joins a job before its first instruction runs (started suspended,
// assigned, resumed), the processes it starts join the same job, and the
// job kills them all when the tree is ended or the test's handle to it
// closes, whichever row or crash ends the test. A process killed while a
// child of its own was starting can leave that child hung; ended with the
// job, no such child outlives the row.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class ProcessTree
{
public:
    ProcessTree()
    {
        m_job = ::CreateJobObjectA(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (m_job)
            ::SetInformationJobObject(m_job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    ~ProcessTree()
    {
        End();
        if (m_process.hProcess) {
            ::CloseHandle(m_process.hProcess);
            ::CloseHandle(m_process.hThread);
        }
        if (m_job)
            ::CloseHandle(m_job);
    }
    ProcessTree(const ProcessTree&) = delete;
    ProcessTree& operator=(const ProcessTree&) = delete;

    // Starts the program (CreateProcess's arguments) as the tree's root;
    // false when it did not start or cannot join the job (then it is ended).
    bool Start(const std::string& program, std::string commandLine, const std::string& folder, DWORD flags = 0)
    {
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        if (!::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags | CREATE_SUSPENDED,
                              nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &m_process))
            return false;
        if (!m_job || !::AssignProcessToJobObject(m_job, m_process.hProcess)) {
            ::TerminateProcess(m_process.hProcess, 1);
            return false;
        }
        ::ResumeThread(m_process.hThread);
        return true;
    }

    // Takes in a process that another program started (its own earlier
    // children stay outside).
    bool Adopt(DWORD processId)
    {
        m_process.hProcess = ::OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION |
                                               SYNCHRONIZE, FALSE, processId);
        m_process.dwProcessId = processId;
        return m_process.hProcess && m_job && ::AssignProcessToJobObject(m_job, m_process.hProcess);
    }

    HANDLE Process() const { return m_process.hProcess; }
    DWORD Id() const { return m_process.dwProcessId; }

    // Kills every process of the tree and waits for each to be gone; true
    // when none is left. (The job lets its processes go as soon as they are
    // told to end; their handles say when they have.)
    bool End(DWORD milliseconds = 10000)
    {
        if (!m_job)
            return false;
        std::vector<HANDLE> ending;
        for (DWORD id : Processes()) {
            if (HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, id))
                ending.push_back(process);
        }
        ::TerminateJobObject(m_job, 1);
        bool ended = true;
        for (HANDLE process : ending) {
            ended = ::WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0 && ended;
            ::CloseHandle(process);
        }
        return ended && Processes().empty();
    }

    // The ids of the processes of the tree still running.
    std::vector<DWORD> Processes() const
    {
        std::vector<ULONG_PTR> ids(64);
        for (;;) {
            const DWORD size = static_cast<DWORD>(sizeof(JOBOBJECT_BASIC_PROCESS_ID_LIST) + ids.size() * sizeof(ULONG_PTR));
            std::vector<BYTE> buffer(size);
            auto* list = reinterpret_cast<JOBOBJECT_BASIC_PROCESS_ID_LIST*>(buffer.data());
            list->NumberOfAssignedProcesses = static_cast<DWORD>(ids.size());
            if (::QueryInformationJobObject(m_job, JobObjectBasicProcessIdList, list, size, nullptr) ||
                ::GetLastError() != ERROR_MORE_DATA) {
                std::vector<DWORD> running;
                for (DWORD i = 0; i < list->NumberOfProcessIdsInList; ++i)
                    running.push_back(static_cast<DWORD>(list->ProcessIdList[i]));
                return running;
            }
            ids.resize(ids.size() * 4);
        }
    }

private:
    HANDLE m_job = nullptr;
    PROCESS_INFORMATION m_process = {};
};
