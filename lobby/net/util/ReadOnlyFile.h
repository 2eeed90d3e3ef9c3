// Opens a file only to read it. Kept in an object of its own, apart from
// every helper that writes, so that a program whose file changes must pass
// a gate (the upgrade agent) can link the lobby's readers and be shown, from
// its link alone, to open nothing here but for reading: each opener writes
// every argument of its open itself, none comes from its caller.
#pragma once

#include <windows.h>

#include <string>

// The existing file opened for reading (GENERIC_READ, OPEN_EXISTING), others
// only reading it too. INVALID_HANDLE_VALUE when it does not open.
HANDLE OpenFileToRead(const std::wstring& path);

// The same, read front to back, while others may also be writing it.
HANDLE OpenFileToReadWhileWritten(const std::wstring& path);
