// A loopback listener that takes connections and never answers, like a
// server or proxy that hangs; it closes with the object. One whose queue is
// full never takes a connection at all, like a host that does not answer.
#pragma once

#include <winsock2.h>

class SilentListener
{
public:
    enum Kind { kTakesAndStaysSilent, kQueueFull };

    explicit SilentListener(Kind kind = kTakesAndStaysSilent)
    {
        WSADATA winsock;
        ::WSAStartup(MAKEWORD(2, 2), &winsock);
        m_socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof address;
        // The system completes the connections in the backlog; nobody accepts them.
        const int backlog = kind == kQueueFull ? 0 : 8;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(m_socket, backlog) == 0 &&
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            m_nPort = ntohs(address.sin_port);
        if (kind == kQueueFull && m_nPort)
            FillTheQueue(address);
    }
    ~SilentListener()
    {
        for (SOCKET filler : m_fillers)
            ::closesocket(filler);
        ::closesocket(m_socket);
        ::WSACleanup();
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int Port() const { return m_nPort; }

private:
    // The queue takes one; the system drops every connect after it.
    void FillTheQueue(const sockaddr_in& address)
    {
        for (SOCKET& filler : m_fillers) {
            filler = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
            u_long nonBlocking = 1;
            ::ioctlsocket(filler, FIONBIO, &nonBlocking);
            ::connect(filler, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        }
        ::Sleep(200);
    }

    SOCKET m_socket = INVALID_SOCKET;
    SOCKET m_fillers[2] = {INVALID_SOCKET, INVALID_SOCKET};
    int m_nPort = 0;
};
