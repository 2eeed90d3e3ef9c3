#include "AgentRedirect.h"

#include <windows.h>
#include <wininet.h>

#include <vector>

bool IsRedirectStatus(unsigned long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::wstring ResolveRedirect(const std::wstring& from, const std::wstring& location)
{
    if (location.empty())
        return std::wstring();
    std::vector<wchar_t> target(INTERNET_MAX_URL_LENGTH + 1);
    DWORD length = static_cast<DWORD>(target.size());
    if (!InternetCombineUrlW(from.c_str(), location.c_str(), target.data(), &length, ICU_NO_ENCODE))
        return std::wstring();
    return std::wstring(target.data(), length);
}
