// A login server of the test's own on 127.0.0.1: takes one connection,
// reads the login request and answers with the bytes it was given, then
// holds the connection open until it is destroyed.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

// Plays the server side of one login exchange on a thread of its own, so the test's thread is free
// to run the client. The constructor is already listening when it returns, and Port() then gives
// the port to connect to. The destructor ends the exchange and joins the thread, so the object
// must outlive the client's use of the connection.
class ScriptedLoginServer
{
public:
    explicit ScriptedLoginServer(std::string reply) : m_reply(std::move(reply))
    {
        // Winsock must have been started before this object is made.
        m_listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        // The port stays 0, which lets the system pick a free one; getsockname reads it back.
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
        int size = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(m_listener, 1) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_nPort = ::ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~ScriptedLoginServer()
    {
        // Set before the join, as Serve holds the connection until it sees this flag.
        m_bStop = true;
        ::closesocket(m_listener);
        if (m_thread.joinable())
            m_thread.join();
    }
    ScriptedLoginServer(const ScriptedLoginServer&) = delete;
    ScriptedLoginServer& operator=(const ScriptedLoginServer&) = delete;

    int Port() const { return m_nPort; }

private:
    void Serve()
    {
        const SOCKET peer = ::accept(m_listener, nullptr, nullptr);
        if (peer == INVALID_SOCKET)
            return;
        // The request's header gives its total length.
        char header[9];
        if (ReadAll(peer, header, sizeof header)) {
            uint32_t length = 0;
            std::memcpy(&length, header, sizeof length);
            // The length counts the 9 header bytes: 50 means 41 more to read. A length outside 10
            // to 4095 reads nothing further, and the reply still goes out.
            std::string rest(length > sizeof header && length < 4096 ? length - sizeof header : 0, '\0');
            if (ReadAll(peer, rest.data(), static_cast<int>(rest.size())))
                ::send(peer, m_reply.data(), static_cast<int>(m_reply.size()), 0);
        }
        while (!m_bStop)
            ::Sleep(10);
        ::closesocket(peer);
    }
    static bool ReadAll(SOCKET peer, char* data, int size)
    {
        // TCP may deliver a request in pieces, so reading goes on until size bytes are in.
        for (int got = 0; got < size;) {
            const int part = ::recv(peer, data + got, size - got, 0);
            if (part <= 0)
                return false;
            got += part;
        }
        return true;
    }

    std::string m_reply;
    SOCKET m_listener = INVALID_SOCKET;
    int m_nPort = 0;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
