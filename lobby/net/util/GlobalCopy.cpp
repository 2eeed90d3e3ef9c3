/*
 * Allocates a movable, zero-filled block and copies the given bytes to its front.
 */
#include "net/util/GlobalCopy.h"

#include <cstring>

HGLOBAL GlobalCopy(const void* bytes, size_t count, size_t blockSize)
{
    if (blockSize == 0 || blockSize < count)
        return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, blockSize);
    if (!block)
        return nullptr;
    void* memory = GlobalLock(block);
    if (!memory) {
        GlobalFree(block);
        return nullptr;
    }
    // With a count of 0 the copy is skipped, so bytes may be null.
    if (count > 0)
        std::memcpy(memory, bytes, count);
    GlobalUnlock(block);
    return block;
}
