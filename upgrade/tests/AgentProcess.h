// The agent program as the lobby starts it, for the tests that watch it
// from outside: a component installed with a copy of the agent, and one
// started agent with its windows and its end.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "AgentTestSupport.h"

// One started agent; an environment variable given here replaces the
// test's own of that name.
class CAgentProcess
{
public:
    CAgentProcess(const std::string& program, const std::string& commandLine, const std::string& folder,
                  const std::map<std::wstring, std::wstring>& environment = {});
    ~CAgentProcess();
    CAgentProcess(const CAgentProcess&) = delete;
    CAgentProcess& operator=(const CAgentProcess&) = delete;

    bool Started() const { return m_started; }
    // Ends it at once, as a user's task manager or a power cut would.
    bool Kill();
    // Ends it so the given moment after a process it starts from a program
    // of the given file name first shows, while the system may still be
    // creating that process; false when none showed within the time.
    bool KillWhenItStarts(const wchar_t* fileName, DWORD afterMs, DWORD milliseconds);
    // The exit code, or -1 when it still runs after the time.
    long WaitForExit(DWORD milliseconds);
    // The process's visible top-level window with that title, or null.
    HWND FindWindowTitled(const wchar_t* title) const;
    HWND WaitForWindow(const wchar_t* title, DWORD milliseconds) const;
    DWORD ProcessId() const { return m_process.dwProcessId; }

private:
    PROCESS_INFORMATION m_process = {};
    bool m_started = false;
};

// A process that another one starts from a program of the given file
// name, caught as soon as it shows and held still (the process suspended)
// until Resume: the starter can then be ended before the child runs any
// code of its own. Ended, if it still runs, when the object goes.
class CCaughtChild
{
public:
    CCaughtChild(DWORD parentId, const wchar_t* fileName, DWORD milliseconds);
    ~CCaughtChild();
    CCaughtChild(const CCaughtChild&) = delete;
    CCaughtChild& operator=(const CCaughtChild&) = delete;

    // Held still and not ended before it was.
    bool Caught() const;
    // In a job, of its starter's making: nothing else here puts it in one.
    bool InAJob() const;
    void Resume();
    // The exit code, or -1 when it still runs after the time.
    long WaitForExit(DWORD milliseconds);

private:
    HANDLE m_process = nullptr;
    bool m_suspended = false;
};

// The component installed in its own folder with a copy of the agent and
// the skins it paints from, as in the lobby's program folder.
struct stAgentInstall
{
    explicit stAgentInstall(const std::string& name, const std::string& installFolder = "");
    static std::string GetAppFolderOfTest();
    std::string File(const std::string& name) const { return folder + "\\" + name; }

    std::string component;
    CTestRecord record;
    std::string folder;
    std::string agent;
};
