#include "ProxyList.h"

#include <vector>

namespace {

bool IsSeparator(wchar_t c)
{
    return c == L';' || c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// The entries of a list, in order, none empty.
std::vector<std::wstring> Entries(const std::wstring& list)
{
    std::vector<std::wstring> entries;
    std::size_t at = 0;
    while (at < list.size()) {
        if (IsSeparator(list[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < list.size() && !IsSeparator(list[end]))
            ++end;
        entries.push_back(list.substr(at, end - at));
        at = end;
    }
    return entries;
}

// A scheme name compared as Windows compares them: ASCII letters without
// regard to case.
bool SameScheme(const std::wstring& text, const std::wstring& scheme)
{
    if (text.size() != scheme.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t a = text[i] >= L'A' && text[i] <= L'Z' ? wchar_t(text[i] - L'A' + L'a') : text[i];
        const wchar_t b = scheme[i] >= L'A' && scheme[i] <= L'Z' ? wchar_t(scheme[i] - L'A' + L'a') : scheme[i];
        if (a != b)
            return false;
    }
    return true;
}

// The proxy an entry's value names, without the way it is spoken to; empty
// when it names no host or is spoken to other than by HTTP.
std::wstring ProxyOfValue(const std::wstring& value)
{
    std::wstring proxy = value;
    const std::size_t prefix = value.find(L"://");
    if (prefix != std::wstring::npos) {
        const std::wstring spoken = value.substr(0, prefix);
        if (!SameScheme(spoken, L"http") && !SameScheme(spoken, L"https"))
            return std::wstring();
        proxy = value.substr(prefix + 3);
    }
    // A path after the host ("http://proxy:8080/") is no part of it.
    proxy = proxy.substr(0, proxy.find(L'/'));
    // The host itself must be there: ":8080" names none.
    return proxy.empty() || proxy[0] == L':' ? std::wstring() : proxy;
}

} // namespace

std::wstring ProxyForScheme(const std::wstring& list, const std::wstring& scheme)
{
    const std::vector<std::wstring> entries = Entries(list);
    const std::wstring* named = nullptr;
    const std::wstring* unnamed = nullptr;
    for (const std::wstring& entry : entries) {
        const std::size_t equals = entry.find(L'=');
        if (equals == std::wstring::npos) {
            if (!unnamed)
                unnamed = &entry;
        } else if (!named && SameScheme(entry.substr(0, equals), scheme)) {
            named = &entry;
        }
    }
    if (named)
        return ProxyOfValue(named->substr(named->find(L'=') + 1));
    return unnamed ? ProxyOfValue(*unnamed) : std::wstring();
}

std::wstring ProxyBypassList(const std::wstring& bypass)
{
    std::wstring joined;
    for (const std::wstring& entry : Entries(bypass)) {
        if (!joined.empty())
            joined += L';';
        joined += entry;
    }
    return joined;
}
