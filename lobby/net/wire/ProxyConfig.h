// The one proxy setting of the process, applied to every connection the
// lobby opens to a login or room server; written by the login dialog.
#pragma once

#include <cstdint>
#include <string>

enum enProxyType
{
    PROXY_NONE = 0,
    PROXY_SOCKS4 = 1,
    PROXY_SOCKS5 = 2,
    PROXY_HTTP = 3,
};

struct stProxyConfig
{
    int32_t nType = PROXY_NONE;
    std::string strServer;  // dotted address or host name
    int32_t nPort = 0;
    std::string strUser;
    std::string strPassword;
    bool bUseAuth = false;  // set when the user name or the password is not empty
    // The login dialog's 域 field. Kept, but not put into the HTTP request
    // line: the target is always a dotted address, which a domain suffix
    // would only turn into a name no proxy can resolve.
    std::string strDomain;
};

// Replaces the setting; the next connect uses it.
void SetProxyConfig(int type, const std::string& server, int port, const std::string& user,
                    const std::string& password, bool useAuth, const std::string& domain);
const stProxyConfig& GetProxyConfig();
