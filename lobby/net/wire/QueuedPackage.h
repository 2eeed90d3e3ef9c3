// For a window that drops the packages still queued for it unread (once
// disposed): frees what a WM_NET_PACKAGE carries.
#pragma once

#include <cstdint>

#include "net/wire/ZSocket.h"

// TRUE when the message was a package, now freed.
inline bool FreeQueuedPackage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_NET_PACKAGE)
        return false;
    delete reinterpret_cast<stPackageNotify*>(wParam);
    delete[] reinterpret_cast<uint8_t*>(lParam);
    return true;
}
