/*
 * Keeps the proxy setting in one file-local object that the setter overwrites field by field; the
 * getter returns a reference to it, so whoever needs a fixed setting takes a copy.
 */
#include "net/wire/ProxyConfig.h"

namespace {
stProxyConfig g_proxyConfig;
}

void SetProxyConfig(int type, const std::string& server, int port, const std::string& user,
                    const std::string& password, bool useAuth, const std::string& domain)
{
    g_proxyConfig.nType = type;
    g_proxyConfig.strServer = server;
    g_proxyConfig.nPort = port;
    g_proxyConfig.strUser = user;
    g_proxyConfig.strPassword = password;
    g_proxyConfig.bUseAuth = useAuth;
    g_proxyConfig.strDomain = domain;
}

const stProxyConfig& GetProxyConfig()
{
    return g_proxyConfig;
}
