// A file's bytes for a compound-file reader, through a read-only view of
// the whole file: the storage reads its sectors straight from the mapped
// pages, with no copy of the file and no call to the file system per
// sector. The view is mapped from a handle the caller holds (never a
// second open by name); the object keeps its own duplicate of it, so the
// file stays held, with the caller's sharing, while the object lives.
// Writing, resizing and region locks are refused.
#pragma once

#include <windows.h>
#include <objidl.h>

// S_OK and a new object (one reference) on success; the system's error
// otherwise (an empty file, no view).
HRESULT OpenMappedFileBytes(HANDLE file, ILockBytes** bytes);
