// The Win32 point for code that builds without windows.h: map cells and
// pixel positions of the portable engine code.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#  include <windef.h>
#else
struct POINT
{
    int32_t x;
    int32_t y;
};
#endif
