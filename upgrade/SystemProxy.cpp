#include "SystemProxy.h"

namespace {

// Wine's WinHTTP takes the automatic access type and then connects direct,
// whatever proxy the user set; there the user's settings are read as on a
// system without it.
bool AutomaticProxyIsIgnored()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

} // namespace

stWinHttpAccess SystemProxyAccess()
{
    if (AutomaticProxyIsIgnored())
        return UserProxyAccess();
    stWinHttpAccess access;
    access.type = WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY;
    return access;
}

stWinHttpAccess UserProxyAccess()
{
    stWinHttpAccess access;
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config = {};
    if (!WinHttpGetIEProxyConfigForCurrentUser(&config))
        return access;
    if (config.lpszProxy && *config.lpszProxy) {
        access.type = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
        access.proxy = config.lpszProxy;
        if (config.lpszProxyBypass)
            access.bypass = config.lpszProxyBypass;
    }
    for (LPWSTR text : {config.lpszAutoConfigUrl, config.lpszProxy, config.lpszProxyBypass})
        if (text)
            GlobalFree(text);
    return access;
}
