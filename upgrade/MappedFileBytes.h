// A file's bytes for a compound-file reader, through a read-only view of
// the whole file: the storage reads its sectors straight from the mapped
// pages, with no copy of the file and no call to the file system per
// sector. While the object lives, the file is open for reading and others
// may read it but not write it. Writing, resizing and region locks are
// refused.
#pragma once

#include <objidl.h>

#include <string>

// S_OK and a new object (one reference) on success; the system's error
// otherwise (a missing file, an empty one, no view).
HRESULT OpenMappedFileBytes(const std::wstring& path, ILockBytes** bytes);
