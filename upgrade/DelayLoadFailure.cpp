// What the agent does when a system DLL it binds on first call (see
// CMakeLists.txt) is missing, or lacks the function called. Without this
// hook the delay-load helper raises an exception that nothing handles,
// wherever that first call lies: also in the middle of an install. The
// agent ends instead, after saying what is missing, much as the loader
// refuses to start a program whose ordinary imports it cannot bind; the
// install record puts the component's folder right at the next start.
#include <windows.h>
#include <delayimp.h>

#include <cstdio>

#include "AgentResource.h"

namespace {

void DescribeFailure(unsigned notice, const DelayLoadInfo& info, char* text, size_t size)
{
    if (notice == dliFailLoadLib) {
        std::snprintf(text, size, "升级程序无法载入系统文件 %s，只能退出。", info.szDll);
    } else if (info.dlp.fImportByName) {
        std::snprintf(text, size, "升级程序在系统文件 %s 中找不到函数 %s，只能退出。", info.szDll,
                      info.dlp.szProcName);
    } else {
        std::snprintf(text, size, "升级程序在系统文件 %s 中找不到序号为 %lu 的函数，只能退出。", info.szDll,
                      static_cast<unsigned long>(info.dlp.dwOrdinal));
    }
}

// Runs on a thread of its own, so that no window of the failing thread
// handles another message while the box is up: the handler that made the
// failing call stays where it stopped until the process ends.
DWORD WINAPI ShowFailure(void* parameter)
{
    // Bound by name here: the failure may be user32's own.
    HMODULE user = LoadLibraryA("user32.dll");
    if (!user)
        return 0;
    auto loadString = reinterpret_cast<decltype(&LoadStringA)>(
        reinterpret_cast<void*>(GetProcAddress(user, "LoadStringA")));
    auto messageBox = reinterpret_cast<decltype(&MessageBoxA)>(
        reinterpret_cast<void*>(GetProcAddress(user, "MessageBoxA")));
    char caption[128] = "";
    if (loadString)
        loadString(GetModuleHandleA(nullptr), IDS_AGENT_CAPTION, caption, sizeof(caption));
    if (messageBox)
        messageBox(nullptr, static_cast<const char*>(parameter), caption, MB_OK | MB_ICONERROR | MB_TOPMOST);
    return 0;
}

FARPROC WINAPI EndAgentOnBindFailure(unsigned notice, PDelayLoadInfo info)
{
    if (notice != dliFailLoadLib && notice != dliFailGetProc)
        return nullptr;
    // The first failing thread speaks for the agent; any other waits for
    // the end it brings.
    static LONG ending = 0;
    if (InterlockedExchange(&ending, 1) != 0)
        Sleep(INFINITE);
    static char text[512];
    DescribeFailure(notice, *info, text, sizeof(text));
    if (HANDLE box = CreateThread(nullptr, 0, ShowFailure, text, 0, nullptr)) {
        WaitForSingleObject(box, INFINITE);
        CloseHandle(box);
    }
    ExitProcess(0);  // the agent always ends with 0
}

} // namespace

extern "C" {
// The delay-load helper calls this when binding fails.
PfnDliHook __pfnDliFailureHook2 = EndAgentOnBindFailure;
}
