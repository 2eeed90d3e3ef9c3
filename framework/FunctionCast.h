// Typed pointers to functions that a library loaded at run time exports.
#pragma once

#include <windows.h>

// GetProcAddress's result as the function type it really has. The cast goes
// through a generic function pointer, which GCC accepts without a warning.
template <typename Function>
Function FunctionCast(FARPROC address)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}
