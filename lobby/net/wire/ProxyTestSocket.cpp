/*
 * Opens a tunnel to a target through a SOCKS proxy over one socket that the object owns. SetProxy
 * only stores the proxy's details, so it has to come first; Connect resolves the target name and
 * passes the address to ConnectHelper, which connects to the proxy, runs the exchange and leaves
 * its code for GetResult.
 */
#include "net/wire/ProxyTestSocket.h"

#include "net/http/NameLookup.h"
#include "net/wire/ZSocket.h"

CProxyTestSocket::~CProxyTestSocket()
{
    if (m_hSocket != INVALID_SOCKET)
        ::closesocket(m_hSocket);
}

void CProxyTestSocket::SetProxy(int type, const std::string& server, int port, const std::string& user,
                                const std::string& password, BOOL useAuth)
{
    m_nProxyType = type;
    m_strServer = server;
    m_nProxyPort = port;
    m_strUser = user;
    m_strPassword = password;
    m_bUseAuth = useAuth;
}

BOOL CProxyTestSocket::Create()
{
    // An existing socket is kept, so calling Create before ConnectHelper, which calls it again,
    // opens no second one.
    if (m_hSocket == INVALID_SOCKET)
        m_hSocket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    return m_hSocket != INVALID_SOCKET;
}

BOOL CProxyTestSocket::Connect(const char* host, int port)
{
    in_addr address;
    if (!ResolveHost(host, address))
        return FALSE;
    return ConnectHelper(address.s_addr, port);
}

BOOL CProxyTestSocket::ConnectHelper(uint32_t address, int port)
{
    sockaddr_in server = {};
    server.sin_family = AF_INET;
    server.sin_port = ::htons(static_cast<u_short>(m_nProxyPort));
    if (!Create() || !ResolveHost(m_strServer.c_str(), server.sin_addr) || !ConnectWithinStep(m_hSocket, server)) {
        m_nResult = PROXY_ERROR_CONNECT;
        return FALSE;
    }
    m_dwTargetAddress = address;
    // The members hold network order, but the exchange takes host order: the address is turned
    // back with ntohl, the port comes straight from the parameter.
    m_nTargetPort = ::htons(static_cast<u_short>(port));

    stProxyConfig config;
    config.nType = m_nProxyType == PROXY_SOCKS4 ? PROXY_SOCKS4 : PROXY_SOCKS5;
    config.strUser = m_strUser;
    config.strPassword = m_strPassword;
    config.bUseAuth = m_bUseAuth != FALSE;
    CBlockingSocketStream stream(m_hSocket);
    const stProxyTarget target = {ntohl(m_dwTargetAddress), static_cast<uint16_t>(port)};
    m_nResult = RunProxyHandshake(stream, target, config);
    if (m_nResult != PROXY_ERROR_NONE)
        return FALSE;
    OnConnect(0);
    return TRUE;
}
