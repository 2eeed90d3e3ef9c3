// A loopback listener that takes connections and never answers, like a
// server or proxy that hangs; it closes with the object.
#pragma once

#include <winsock2.h>

class SilentListener
{
public:
    SilentListener()
    {
        WSADATA winsock;
        ::WSAStartup(MAKEWORD(2, 2), &winsock);
        m_socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof address;
        // The system completes the connections in the backlog; nobody accepts them.
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(m_socket, 8) == 0 && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            m_nPort = ntohs(address.sin_port);
    }
    ~SilentListener()
    {
        ::closesocket(m_socket);
        ::WSACleanup();
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int Port() const { return m_nPort; }

private:
    SOCKET m_socket = INVALID_SOCKET;
    int m_nPort = 0;
};
