// Opens a file only to read it. Kept in an object of its own, apart from
// every helper that writes, so that a program whose file changes must pass
// a gate (the upgrade agent) can link the lobby's readers and be shown, from
// its link alone, to open nothing here but for reading.
#pragma once

#include <windows.h>

#include <string>

// The existing file opened for reading as CreateFileW opens it (GENERIC_READ,
// OPEN_EXISTING), others sharing it as share allows; flags may carry
// attributes and hints, never FILE_FLAG_DELETE_ON_CLOSE, which is dropped.
// INVALID_HANDLE_VALUE when it does not open.
HANDLE OpenFileToRead(const std::wstring& path, DWORD share, DWORD flags = FILE_ATTRIBUTE_NORMAL);
