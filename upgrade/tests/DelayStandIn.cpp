// A stand-in system DLL that lacks one function its import library names
// (DelayStandIn.def).
#include <windows.h>

extern "C" __declspec(dllexport) int WINAPI StandInPresent(int number)
{
    return number + 1;
}
