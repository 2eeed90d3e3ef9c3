#include "AgentProcess.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "net/util/LobbyText.h"
#include "ProcessWindow.h"

namespace {

// The test's environment with the given variables replaced, as a block
// for CreateProcessW; empty when nothing is replaced.
std::wstring EnvironmentBlock(const std::map<std::wstring, std::wstring>& replaced)
{
    if (replaced.empty())
        return std::wstring();
    const auto isReplaced = [&](const std::wstring& entry) {
        const std::wstring name = entry.substr(0, entry.find(L'=', 1));
        return std::any_of(replaced.begin(), replaced.end(), [&](const auto& variable) {
            return CompareStringOrdinal(name.c_str(), -1, variable.first.c_str(), -1, TRUE) == CSTR_EQUAL;
        });
    };
    std::vector<std::wstring> entries;
    wchar_t* strings = GetEnvironmentStringsW();
    for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
        if (!isReplaced(entry))
            entries.push_back(entry);
    }
    FreeEnvironmentStringsW(strings);
    for (const auto& variable : replaced)
        entries.push_back(variable.first + L"=" + variable.second);
    std::sort(entries.begin(), entries.end(), [](const std::wstring& a, const std::wstring& b) {
        return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
    });
    std::wstring block;
    for (const std::wstring& entry : entries)
        block += entry + L'\0';
    return block + L'\0';
}

} // namespace

CAgentProcess::CAgentProcess(const std::string& program, const std::string& commandLine, const std::string& folder,
                             const std::map<std::wstring, std::wstring>& environment)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    std::wstring line = WideFromLobby(commandLine);
    std::wstring block = EnvironmentBlock(environment);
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
    return m_started && TerminateProcess(m_process.hProcess, 1) &&
           WaitForSingleObject(m_process.hProcess, 10000) == WAIT_OBJECT_0;
}

long CAgentProcess::WaitForExit(DWORD milliseconds)
{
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
    RemoveTree(LobbyFromWide(temp) + "LUMOGAME_UPGRADE\\" + component);
}

std::string stAgentInstall::GetAppFolderOfTest()
{
    wchar_t path[MAX_PATH];
    std::wstring program(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
    return LobbyFromWide(program.substr(0, program.rfind(L'\\') + 1));
}
