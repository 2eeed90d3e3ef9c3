// The open pack files of a resource store: a list from the newest pack to
// the oldest, and the transfers both stores make on a pack. A pack is a
// plain concatenation of resources; a resource is the bytes [start, end).
#pragma once

#include <cstdio>

#include "Engine/EngineApi.h"

struct pack
{
    char szName[256];
    std::FILE* pFile;
    pack* pOlder;
    pack* pNewer;
};

namespace engine {

// The pack of exactly this name, searching from the newest; null if none.
pack* FindPack(pack* newest, const char* name);

// Registers a pack under name, opening path ("rb+"; it must exist). A
// name that is registered already gives false; a path that does not open
// shows "Not found file %s.".
bool RegisterPack(pack*& oldest, pack*& newest, const char* name, const char* path);

// Closes and frees every pack, newest first.
void FreePacks(pack*& oldest, pack*& newest);

// Reads a whole file into a new buffer with one spare byte; shows the
// stores' messages when it cannot. The caller frees it with delete[].
unsigned char* ReadWholeFile(const char* path, long& length);

// Hands the bytes of a whole file to add (data, length); false when the
// file cannot be read.
template <typename Add>
bool AddWholeFile(const char* path, Add add)
{
    long length = 0;
    unsigned char* buffer = ReadWholeFile(path, length);
    if (!buffer)
        return false;
    const bool added = add(buffer, length);
    delete[] buffer;
    return added;
}

// The bytes of a zero-terminated text, without the zero.
long TextLength(const unsigned char* text);

// Appends data at the end of the pack; start and end receive its range.
bool AppendToPack(pack* target, const unsigned char* data, long length, long& start, long& end);

// Loads [start, end) of the pack into a new buffer with a NUL behind it,
// freeing the caller's previous buffer first; the bytes in the buffer
// (NUL included), 0 on failure.
int LoadFromPack(pack* source, long start, long end, unsigned char*& buffer, const char* id);

}  // namespace engine
