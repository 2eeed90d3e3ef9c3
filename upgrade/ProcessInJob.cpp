/*
 * Runs a program inside a job, where one can be had, so that it ends with the object holding it.
 * Start makes the job, then has the process created inside it, and joins a suspended process to it
 * only when the system does not take the job attribute. Start stores its handles without closing
 * earlier ones, so each object takes one Start.
 */
#include "ProcessInJob.h"

#include <vector>

namespace {

// PROC_THREAD_ATTRIBUTE_JOB_LIST, which the headers name only for
// Windows 10 and later.
constexpr DWORD_PTR kJobListAttribute = ProcThreadAttributeValue(13, FALSE, TRUE, FALSE);

// A job whose last handle's close ends every process in it; null when the
// system makes none.
HANDLE JobEndingItsProcessesOnClose()
{
    // No security attributes: the handle is not inheritable, so no child can keep the job open.
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job)
        return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    // Without this limit closing the job would end nothing, so such a job counts as none.
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits))) {
        CloseHandle(job);
        return nullptr;
    }
    return job;
}

} // namespace

CProcessInJob::~CProcessInJob()
{
    if (m_job)
        CloseHandle(m_job);
    if (m_process.hThread)
        CloseHandle(m_process.hThread);
    if (m_process.hProcess)
        CloseHandle(m_process.hProcess);
}

bool CProcessInJob::Start(const std::wstring& program, std::wstring& environment, DWORD flags, STARTUPINFOW startup)
{
    m_job = JobEndingItsProcessesOnClose();
    if (!m_job) {
        // No job to be had: the process as it always was started.
        return CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, flags, &environment[0], nullptr,
                              &startup, &m_process) != FALSE;
    }
    bool supported = false;
    const bool started = StartInside(program, environment, flags, startup, supported);
    // A missing program fails inside with supported true and is not tried again; only a refused
    // attribute leads to the second way.
    return supported ? started : StartThenJoin(program, environment, flags, startup);
}

bool CProcessInJob::StartInside(const std::wstring& program, std::wstring& environment, DWORD flags,
                                STARTUPINFOW startup, bool& supported)
{
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> storage(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    if (size == 0 || !InitializeProcThreadAttributeList(attributes, 1, 0, &size))
        return false;
    // The list keeps the address of m_job, not its value, so the member must outlive the list.
    supported = UpdateProcThreadAttribute(attributes, 0, kJobListAttribute, &m_job, sizeof(m_job), nullptr, nullptr);
    bool started = false;
    if (supported) {
        STARTUPINFOEXW extended = {};
        extended.StartupInfo = startup;
        extended.StartupInfo.cb = sizeof(extended);
        extended.lpAttributeList = attributes;
        started = CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, flags | EXTENDED_STARTUPINFO_PRESENT,
                                 &environment[0], nullptr, &extended.StartupInfo, &m_process) != FALSE;
    }
    // Deleting the list may change the last error, which the caller of Start reads.
    const DWORD error = GetLastError();
    DeleteProcThreadAttributeList(attributes);
    SetLastError(error);
    return started;
}

bool CProcessInJob::StartThenJoin(const std::wstring& program, std::wstring& environment, DWORD flags,
                                  STARTUPINFOW startup)
{
    if (!CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, flags | CREATE_SUSPENDED, &environment[0],
                        nullptr, &startup, &m_process))
        return false;
    // Still suspended, the process has started nothing yet, so once it joins, its later children
    // belong to the job too.
    AssignProcessToJobObject(m_job, m_process.hProcess);
    ResumeThread(m_process.hThread);
    return true;
}
