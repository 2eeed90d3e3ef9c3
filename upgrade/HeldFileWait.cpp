/*
 * Keeps one wait bound for the whole process and picks the two errors worth another try.
 */
#include "HeldFileWait.h"

namespace {

DWORD g_heldFileWait = kHeldFileWait;

} // namespace

DWORD HeldFileWait()
{
    return g_heldFileWait;
}

void SetHeldFileWait(DWORD milliseconds)
{
    g_heldFileWait = milliseconds;
}

bool IsHeldFileError(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}
