// How the agent's GET requests reach servers: through the proxy the
// system is set to, as the user's other downloads do. Windows finds it
// itself (the user's settings, an auto-configuration script, detection)
// with WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY; where it cannot, the user's
// configured proxy for the request's scheme and the bypass list are named
// (ProxyList.h), or the request goes direct when none serves it.
#pragma once

#include "WinHttpGet.h"

// The access that lets the system find each address's proxy; false where
// the system cannot.
bool AutomaticProxyAccess(stWinHttpAccess& access);

// The user's configured proxy, read for each scheme.
struct stUserProxyAccess
{
    stWinHttpAccess plain, secure;
};
stUserProxyAccess UserProxyAccess();
