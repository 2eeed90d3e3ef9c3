/*
 * Keeps a linked list of open packs and moves resource bytes between them and memory. A registered
 * pack holds its file open until FreePacks, so appends and loads seek within one handle and share
 * its position. A pack has no directory of its own: the range that AppendToPack hands out is what
 * LoadFromPack later needs to find the bytes again.
 */
#include "Pack/PackFile.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "Engine/ErrorBox.h"
#include "public/FileBlock.h"

namespace engine {

pack* FindPack(pack* newest, const char* name)
{
    for (pack* p = newest; p; p = p->pOlder)
        if (std::strcmp(p->szName, name) == 0)
            return p;
    return nullptr;
}

bool RegisterPack(pack*& oldest, pack*& newest, const char* name, const char* path)
{
    // szName has 256 bytes, so a name of 255 characters still fits with its zero; this bound keeps
    // the strcpy below inside the field.
    if (!name || !path || std::strlen(name) >= sizeof(pack::szName) || FindPack(newest, name))
        return false;
    pack* added = new (std::nothrow) pack{};
    if (!added)
    {
        ErrorBox("No enough memory for Pack!\n %s %ld", __FILE_NAME__, static_cast<long>(__LINE__));
        return false;
    }
    added->pFile = std::fopen(path, "rb+");
    if (!added->pFile)
    {
        ErrorBox("Not found file %s.\n %s %ld", path, __FILE_NAME__, static_cast<long>(__LINE__));
        delete added;
        return false;
    }
    std::strcpy(added->szName, name);
    // The pack is linked only after its file has opened, so no entry in the list has a null pFile.
    added->pOlder = newest;
    if (newest)
        newest->pNewer = added;
    newest = added;
    if (!oldest)
        oldest = added;
    return true;
}

void FreePacks(pack*& oldest, pack*& newest)
{
    while (newest)
    {
        pack* older = newest->pOlder;
        std::fclose(newest->pFile);
        delete newest;
        newest = older;
    }
    oldest = nullptr;
}

unsigned char* ReadWholeFile(const char* path, long& length)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
    {
        ErrorBox("Can not open file %s\n%s %ld", path, __FILE_NAME__, static_cast<long>(__LINE__));
        return nullptr;
    }
    // A failed seek or ftell gives -1, which skips the allocation and ends in the same branch as a
    // failed one.
    length = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    unsigned char* buffer = length >= 0 ? new (std::nothrow) unsigned char[length + 1] : nullptr;
    if (!buffer)
    {
        ErrorBox("No enough memory to create buf\n%s %ld", __FILE_NAME__, static_cast<long>(__LINE__));
        std::fclose(file);
        return nullptr;
    }
    std::fseek(file, 0, SEEK_SET);
    ReadBlock(buffer, 1, length, file, __FILE_NAME__, __LINE__);
    std::fclose(file);
    return buffer;
}

long TextLength(const unsigned char* text)
{
    return text ? static_cast<long>(std::strlen(reinterpret_cast<const char*>(text))) : 0;
}

bool AppendToPack(pack* target, const unsigned char* data, long length, long& start, long& end)
{
    if (length < 0 || std::fseek(target->pFile, 0, SEEK_END) != 0)
        return false;
    start = std::ftell(target->pFile);
    // Offsets are stored as signed 32-bit numbers.
    if (start < 0 || static_cast<long long>(start) + length > INT32_MAX)
        return false;
    WriteBlock(data, 1, length, target->pFile, __FILE_NAME__, __LINE__);
    std::fflush(target->pFile);
    end = std::ftell(target->pFile);
    // A failed ftell gives -1 and so false; empty data leaves end equal to start and counts as
    // success.
    return end >= start;
}

int LoadFromPack(pack* source, long start, long end, unsigned char*& buffer, const char* id)
{
    std::fseek(source->pFile, start, SEEK_SET);
    delete[] buffer;
    // The range 100 to 350 takes 251 bytes with the NUL, and 251 is returned; an empty range
    // returns 1, which differs from the 0 of a failure.
    buffer = new (std::nothrow) unsigned char[end - start + 1]();
    if (!buffer)
    {
        ErrorBox("No enough memory for loadpack!\n %s %ld", __FILE_NAME__, static_cast<long>(__LINE__));
        return 0;
    }
    ReadBlock(buffer, 1, end - start, source->pFile, __FILE_NAME__, __LINE__, id);
    buffer[end - start] = '\0';
    return static_cast<int>(end - start + 1);
}

}  // namespace engine
