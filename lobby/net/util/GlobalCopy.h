// Bytes copied into a movable global memory block, the form the clipboard,
// COM streams and callers that hand memory on as a handle take.
#pragma once

#include <windows.h>

#include <cstddef>

// A new movable block of blockSize bytes holding the count bytes first and
// zeros after them. Null, with nothing left allocated, when blockSize is 0
// or smaller than count, or the block cannot be allocated or locked. The
// caller, or whoever it hands the block to, frees it.
HGLOBAL GlobalCopy(const void* bytes, size_t count, size_t blockSize);

// A block holding exactly the bytes.
inline HGLOBAL GlobalCopy(const void* bytes, size_t size)
{
    return GlobalCopy(bytes, size, size);
}
