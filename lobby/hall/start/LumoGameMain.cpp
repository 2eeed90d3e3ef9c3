// The lobby program's entry: one application object, run once.
#include <windows.h>

#include "hall/start/ViduDezoApp.h"

namespace {

CViduDezoApp theApp;

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return theApp.Run();
}
