/*
 * Starts a program for a test and drives it from outside through its process id, its handles and
 * its windows. A process object can kill its program outright, or at a moment set by the start of
 * one of the program's own children. The caught child goes further: it suspends such a child as
 * soon as a process snapshot shows it, so a test can look at it before resuming it. The install
 * fixture lays out the folder, record and program copies that an agent is then started from.
 */
#include "AgentProcess.h"

#include <tlhelp32.h>

#include <filesystem>

#include "EnvironmentBlock.h"
#include "net/util/LobbyText.h"
#include "ProcessWindow.h"

CAgentProcess::CAgentProcess(const std::string& program, const std::string& commandLine, const std::string& folder,
                             const std::map<std::wstring, std::wstring>& environment)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    // CreateProcessW may write into the command line, so it gets a buffer of its own; the text
    // goes over as given, with no program name put in front.
    std::wstring line = WideFromLobby(commandLine);
    // With no variables given the block pointer stays null, and the child inherits the test's own
    // environment.
    std::wstring block = environment.empty() ? std::wstring() : EnvironmentBlockWith(environment);
    m_started = CreateProcessW(WideFromLobby(program).c_str(), &line[0], nullptr, nullptr, FALSE,
                               CREATE_UNICODE_ENVIRONMENT, block.empty() ? nullptr : &block[0],
                               WideFromLobby(folder).c_str(), &startup, &m_process);
}

CAgentProcess::~CAgentProcess()
{
    if (!m_started)
        return;
    if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(m_process.hProcess, 1);
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
}

bool CAgentProcess::Kill()
{
    // TerminateProcess only begins the end, so success is reported once the process is really
    // gone.
    return m_started && TerminateProcess(m_process.hProcess, 1) &&
           WaitForSingleObject(m_process.hProcess, 10000) == WAIT_OBJECT_0;
}

namespace {

// The first process started by the parent from a program of the file name
// that shows within the time, opened; null when none did.
HANDLE OpenChildOnceItShows(DWORD parentId, const wchar_t* fileName, DWORD milliseconds)
{
    HANDLE child = nullptr;
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 gives 32 ms.
    // There is no sleep between snapshots, which keeps the delay before a child is noticed short.
    for (const DWORD start = GetTickCount(); !child && GetTickCount() - start < milliseconds;) {
        const HANDLE processes = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        PROCESSENTRY32W entry = {};
        entry.dwSize = sizeof(entry);
        for (BOOL more = Process32FirstW(processes, &entry); more && !child;
             more = Process32NextW(processes, &entry)) {
            if (entry.th32ParentProcessID == parentId && _wcsicmp(entry.szExeFile, fileName) == 0)
                child = OpenProcess(PROCESS_ALL_ACCESS, FALSE, entry.th32ProcessID);
        }
        CloseHandle(processes);
    }
    return child;
}

} // namespace

bool CAgentProcess::KillWhenItStarts(const wchar_t* fileName, DWORD afterMs, DWORD milliseconds)
{
    const HANDLE child = m_started ? OpenChildOnceItShows(m_process.dwProcessId, fileName, milliseconds) : nullptr;
    if (!child)
        return false;
    // Only the child's start mattered; the process killed below is the parent, not this child.
    CloseHandle(child);
    if (afterMs)
        Sleep(afterMs);
    return Kill();
}

long CAgentProcess::WaitForExit(DWORD milliseconds)
{
    // A wait of 0 just polls. -1 stands for not ended, so a program's own exit code of -1 would
    // look the same.
    if (WaitForSingleObject(m_process.hProcess, milliseconds) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(m_process.hProcess, &code);
    return static_cast<long>(code);
}

HWND CAgentProcess::FindWindowTitled(const wchar_t* title) const
{
    return FindProcessWindow(m_process.dwProcessId, std::wstring(title));
}

HWND CAgentProcess::WaitForWindow(const wchar_t* title, DWORD milliseconds) const
{
    for (DWORD waited = 0; waited < milliseconds; waited += 50) {
        if (HWND window = FindWindowTitled(title))
            return window;
        Sleep(50);
    }
    return nullptr;
}

namespace {

// The whole process held still or let go in one call, whatever threads it
// has by then.
using ProcessCall = LONG(WINAPI*)(HANDLE);

ProcessCall NtProcessCall(const char* name)
{
    return reinterpret_cast<ProcessCall>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name)));
}

} // namespace

CCaughtChild::CCaughtChild(DWORD parentId, const wchar_t* fileName, DWORD milliseconds)
{
    // Looked up before the search, so that nothing but the call itself lies between finding the
    // child and suspending it.
    const ProcessCall suspend = NtProcessCall("NtSuspendProcess");
    m_process = suspend ? OpenChildOnceItShows(parentId, fileName, milliseconds) : nullptr;
    m_suspended = m_process && suspend(m_process) >= 0;
}

CCaughtChild::~CCaughtChild()
{
    // Resumed first, then ended if it still runs; a child that already finished only has its
    // handle closed.
    Resume();
    if (m_process) {
        if (WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_process, 1);
        WaitForSingleObject(m_process, 10000);
        CloseHandle(m_process);
    }
}

bool CCaughtChild::Caught() const
{
    // A suspended process can still be terminated from outside, so the flag alone does not prove
    // it is there.
    return m_suspended && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
}

bool CCaughtChild::InAJob() const
{
    // The null job handle asks about membership in any job, not one in particular.
    BOOL inJob = FALSE;
    return m_process && IsProcessInJob(m_process, nullptr, &inJob) && inJob;
}

void CCaughtChild::Resume()
{
    if (m_suspended)
        NtProcessCall("NtResumeProcess")(m_process);
    // Clearing the flag lets the destructor call this again without a second resume.
    m_suspended = false;
}

long CCaughtChild::WaitForExit(DWORD milliseconds)
{
    // Also -1 when no child was caught. A child still suspended cannot exit by itself, so Resume
    // comes first.
    if (!m_process || WaitForSingleObject(m_process, milliseconds) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(m_process, &code);
    return static_cast<long>(code);
}

stAgentInstall::stAgentInstall(const std::string& name, const std::string& installFolder)
    : component(name), record(name), folder(installFolder.empty() ? FreshFolder(name) : installFolder),
      agent(folder + "\\LumoUpgrade.exe")
{
    record.SetNumber("VERSION", 101);
    record.SetText("EXEPATH", folder + "\\Game.exe");
    CopyFileW(WideFromLobby(TestEnvironment("LUMO_UPGRADE_AGENT")).c_str(), WideFromLobby(agent).c_str(), FALSE);
    std::error_code error;
    std::filesystem::copy(WideFromLobby(FixtureFolder() + "skin"), WideFromLobby(File("skin")),
                          std::filesystem::copy_options::recursive, error);
    CopyFileW(WideFromLobby(GetAppFolderOfTest() + "UpgradeTestGame.exe").c_str(),
              WideFromLobby(folder + "\\Game.exe").c_str(), FALSE);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its path with a backslash, so the name is appended directly. Clears what
    // an earlier run left for this component.
    RemoveTree(LobbyFromWide(temp) + "LUMOGAME_UPGRADE\\" + component);
}

std::string stAgentInstall::GetAppFolderOfTest()
{
    wchar_t path[MAX_PATH];
    std::wstring program(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
    // Keeps the last backslash: "C:\t\a.exe" has it at index 4, and the first 5 characters are
    // "C:\t\".
    return LobbyFromWide(program.substr(0, program.rfind(L'\\') + 1));
}
