// A Windows program that ends at once: what starting any program under the
// system costs, for the anchor of bench_upgrade.py.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return 0;
}
