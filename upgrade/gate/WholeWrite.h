// Writing a whole buffer to a file the gate opened. A write may take fewer
// bytes than it was given and still succeed (Wine's does on a disk with
// less room than the block); the rest is written again, so that a full
// disk ends with the system's own error (ERROR_DISK_FULL) rather than with
// a short count and whatever error an earlier call left behind.
#pragma once

#include <windows.h>

// True when every byte is written; otherwise false with the error of the
// write that failed (ERROR_WRITE_FAULT for one that took nothing and said
// nothing).
bool WriteWhole(HANDLE file, const void* data, DWORD size);
