// The web-start control's registration in the test prefix. The prefix's
// start registers the installed lobby's control once (scripts/wine-env.sh),
// so that no lobby of the tests starts regsvr32 itself; a test that
// unregisters it, or registers another copy, puts back what it found.
#pragma once

#include <windows.h>

#include <string>

// The library the web-start ProgID's class is served from; empty when the
// ProgID is not registered.
inline std::string WebStartLibrary()
{
    char clsid[64] = {};
    DWORD size = sizeof clsid - 1;
    if (::RegGetValueA(HKEY_CLASSES_ROOT, "LumogameAdaptor.WebStart\\CLSID", nullptr, RRF_RT_REG_SZ, nullptr, clsid,
                       &size) != ERROR_SUCCESS)
        return {};
    char library[MAX_PATH] = {};
    size = sizeof library - 1;
    if (::RegGetValueA(HKEY_CLASSES_ROOT, (std::string("CLSID\\") + clsid + "\\InprocServer32").c_str(), nullptr,
                       RRF_RT_REG_SZ, nullptr, library, &size) != ERROR_SUCCESS)
        return {};
    return library;
}

// Runs the system's regsvr32 silently with the options on the library and
// waits for it; its exit code, or -1 when it did not start or end.
inline DWORD RunRegsvr32(const std::string& options, const std::string& library)
{
    char system[MAX_PATH] = {};
    ::GetSystemDirectoryA(system, MAX_PATH);
    std::string line = "\"" + std::string(system) + "\\regsvr32.exe\" /s " + options + " \"" + library + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return static_cast<DWORD>(-1);
    DWORD code = static_cast<DWORD>(-1);
    if (::WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(process.hProcess, &code);
    else
        ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    return code;
}

// Puts the registration found at construction back at destruction.
class KeptWebStartRegistration
{
public:
    KeptWebStartRegistration() : m_library(WebStartLibrary()) {}
    ~KeptWebStartRegistration()
    {
        if (!m_library.empty() && WebStartLibrary() != m_library)
            RunRegsvr32({}, m_library);
    }
    KeptWebStartRegistration(const KeptWebStartRegistration&) = delete;
    KeptWebStartRegistration& operator=(const KeptWebStartRegistration&) = delete;

private:
    std::string m_library;
};
