// Engine.dll's entry: the library keeps no per-process or per-thread state
// that needs setting up when it is loaded.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
