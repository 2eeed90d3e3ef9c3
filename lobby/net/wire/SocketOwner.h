// Owner of one socket of the network layer, closed on every way out.
#pragma once

#include <winsock2.h>

class CSocketOwner
{
public:
    explicit CSocketOwner(SOCKET socket) : m_socket(socket) {}
    ~CSocketOwner()
    {
        if (m_socket != INVALID_SOCKET)
            ::closesocket(m_socket);
    }
    CSocketOwner(const CSocketOwner&) = delete;
    CSocketOwner& operator=(const CSocketOwner&) = delete;
    SOCKET Get() const { return m_socket; }

private:
    SOCKET m_socket;
};
