/*
 * Hands WriteFile what is left of the buffer until nothing remains; a size of 0 succeeds without
 * any call to it.
 */
#include "WholeWrite.h"

bool WriteWhole(HANDLE file, const void* data, DWORD size)
{
    const BYTE* next = static_cast<const BYTE*>(data);
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(file, next, size, &written, nullptr))
            return false;
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        next += written;
        size -= written;
    }
    return true;
}
