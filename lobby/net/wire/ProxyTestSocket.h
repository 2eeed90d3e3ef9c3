// The login dialog's proxy test: opens a SOCKS tunnel through the proxy
// the user typed in, without touching the process's proxy setting. Only
// SOCKS: type 1 runs the SOCKS4 exchange, every other type SOCKS5.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <string>

class CProxyTestSocket
{
public:
    CProxyTestSocket() = default;
    CProxyTestSocket(const CProxyTestSocket&) = delete;
    CProxyTestSocket& operator=(const CProxyTestSocket&) = delete;
    virtual ~CProxyTestSocket();

    void SetProxy(int type, const std::string& server, int port, const std::string& user,
                  const std::string& password, BOOL useAuth);
    // A stream socket for the test.
    BOOL Create();
    // Resolves the target host (false with WSAEINVAL) and runs ConnectHelper.
    virtual BOOL Connect(const char* host, int port);
    // Connects to the proxy (result 1 on failure) and runs the exchange for
    // the target, an IPv4 address in network order and a port in host order.
    virtual BOOL ConnectHelper(uint32_t address, int port);

    int GetResult() const { return m_nResult; }

protected:
    // Called with 0 once the tunnel stands.
    virtual void OnConnect(int /*error*/) {}

private:
    SOCKET m_hSocket = INVALID_SOCKET;
    int m_nProxyType = 0;
    int m_nTargetPort = 0;        // network byte order
    uint32_t m_dwTargetAddress = 0;  // network byte order
    int m_nResult = 0;
    std::string m_strServer;
    int m_nProxyPort = 0;
    std::string m_strUser;
    std::string m_strPassword;
    BOOL m_bUseAuth = FALSE;
};
