// The benchmark's anchor: the least a Windows program does to show a
// window, a registered class and one visible top-level window.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSA type = {};
    type.lpfnWndProc = ::DefWindowProcA;
    type.hInstance = instance;
    type.lpszClassName = "LumoMinimalWindow";
    ::RegisterClassA(&type);
    ::CreateWindowA("LumoMinimalWindow", "Minimal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                    nullptr, instance, nullptr);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0)
        ::DispatchMessageA(&msg);
    return 0;
}
