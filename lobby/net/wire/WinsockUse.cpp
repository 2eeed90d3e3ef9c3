/*
 * Requests Windows Sockets 2.2 and passes on whether the start succeeded.
 */
#include "net/wire/WinsockUse.h"

#include <winsock2.h>

bool StartWinsock()
{
    WSADATA winsock;
    return ::WSAStartup(MAKEWORD(2, 2), &winsock) == 0;
}

void EndWinsock()
{
    ::WSACleanup();
}
