#include "SystemProxy.h"

#include "ProxyList.h"

namespace {

// Wine's WinHTTP takes the automatic access type and then connects direct,
// whatever proxy the user set; there the user's settings are read as on a
// system without it.
bool AutomaticProxyIsIgnored()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// The named proxy of the list that serves the scheme, or direct access.
// WinHTTP is never handed the list itself: Wine's takes a list of entries
// by scheme for one host name.
stWinHttpAccess AccessForScheme(const std::wstring& list, const std::wstring& bypass, const wchar_t* scheme)
{
    stWinHttpAccess access;
    access.proxy = ProxyForScheme(list, scheme);
    if (access.proxy.empty())
        return access;
    access.type = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
    access.bypass = ProxyBypassList(bypass);
    return access;
}

} // namespace

bool AutomaticProxyAccess(stWinHttpAccess& access)
{
    if (AutomaticProxyIsIgnored())
        return false;
    access = stWinHttpAccess();
    access.type = WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY;
    return true;
}

stUserProxyAccess UserProxyAccess()
{
    stUserProxyAccess access;
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config = {};
    if (!WinHttpGetIEProxyConfigForCurrentUser(&config))
        return access;
    const std::wstring list = config.lpszProxy ? config.lpszProxy : L"";
    const std::wstring bypass = config.lpszProxyBypass ? config.lpszProxyBypass : L"";
    for (LPWSTR text : {config.lpszAutoConfigUrl, config.lpszProxy, config.lpszProxyBypass})
        if (text)
            GlobalFree(text);
    access.plain = AccessForScheme(list, bypass, L"http");
    access.secure = AccessForScheme(list, bypass, L"https");
    return access;
}
