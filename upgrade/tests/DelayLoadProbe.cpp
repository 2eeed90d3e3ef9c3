// Binds two stand-in system DLLs as the upgrade agent binds its system
// DLLs, on first call, with the agent's answer to a failed binding linked
// in, and makes the call named on its command line:
//   function   a function that DelayStandIn.dll lacks
//   library    a function of DelayStandInGone.dll, which is not there
// Exit code 2: the function that is there did not work; 3: the failing
// call came back; an exception's code: nothing handled it.
#include <windows.h>

extern "C" int WINAPI StandInPresent(int number);
extern "C" int WINAPI StandInMissing(int number);
extern "C" int WINAPI StandInGoneFunction(int number);

namespace {

// Ends the probe as Windows ends a program with no debugger; Wine would
// start one and leave its window waiting.
LONG WINAPI EndWithExceptionCode(EXCEPTION_POINTERS* exception)
{
    ExitProcess(exception->ExceptionRecord->ExceptionCode);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    SetUnhandledExceptionFilter(EndWithExceptionCode);
    if (StandInPresent(20) != 21)
        return 2;
    if (lstrcmpA(commandLine, "function") == 0)
        StandInMissing(1);
    else if (lstrcmpA(commandLine, "library") == 0)
        StandInGoneFunction(1);
    return 3;
}
