// The user's proxy setting, a registry text anyone who can run a program
// as the user may have written, read for each scheme. The input is the
// proxy list, then a line end and the bypass list, each byte one
// character (only ASCII ones mean anything to the reader). Rules: the
// proxy picked for a scheme is the host part of one entry of the list,
// an entry named for that scheme or naming none, and never one spoken to
// other than by HTTP (SOCKS); the bypass list keeps every entry, apart by
// ";" alone, with no blank in it.
#include <string>
#include <vector>

#include "FuzzBytes.h"
#include "ProxyList.h"

namespace {

bool IsSeparator(wchar_t c)
{
    return c == L';' || c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

std::vector<std::wstring> SplitEntries(const std::wstring& text)
{
    std::vector<std::wstring> entries;
    std::wstring entry;
    for (const wchar_t c : text + L";") {
        if (!IsSeparator(c)) {
            entry += c;
        } else if (!entry.empty()) {
            entries.push_back(entry);
            entry.clear();
        }
    }
    return entries;
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    return text;
}

// True when an entry of the list holds the proxy as its host part, in an
// entry the scheme's requests may take.
bool PickedFromAnEntryOfTheScheme(const std::vector<std::wstring>& entries, const std::wstring& proxy,
                                  const std::wstring& scheme)
{
    const std::wstring heads[] = {L"", L"http://", L"https://", scheme + L"=", scheme + L"=http://",
                                  scheme + L"=https://"};
    for (const std::wstring& entry : entries) {
        for (const std::wstring& head : heads) {
            if (entry.size() < head.size() + proxy.size() || Lower(entry.substr(0, head.size())) != head ||
                entry.compare(head.size(), proxy.size(), proxy) != 0)
                continue;
            const std::wstring after = entry.substr(head.size() + proxy.size());
            // An entry without a name has no "=" at all.
            const bool named = head.find(L'=') != std::wstring::npos;
            if ((after.empty() || after[0] == L'/') && (named || entry.find(L'=') == std::wstring::npos))
                return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = bytes.find('\n');
    std::wstring list, bypass;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        (i < lineEnd ? list : bypass) += wchar_t(static_cast<unsigned char>(bytes[i]));
    if (!bypass.empty())
        bypass.erase(0, 1);  // the line end between them

    const std::vector<std::wstring> entries = SplitEntries(list);
    for (const std::wstring scheme : {L"http", L"https"}) {
        const std::wstring proxy = ProxyForScheme(list, scheme);
        if (proxy.empty())
            continue;
        FUZZ_CHECK(proxy[0] != L':');
        FUZZ_CHECK(proxy.find(L'/') == std::wstring::npos);
        for (const wchar_t c : proxy)
            FUZZ_CHECK(!IsSeparator(c));
        FUZZ_CHECK(PickedFromAnEntryOfTheScheme(entries, proxy, scheme));
    }

    const std::wstring taken = ProxyBypassList(bypass);
    std::vector<std::wstring> takenEntries;
    std::wstring entry;
    for (const wchar_t c : taken) {
        FUZZ_CHECK(c == L';' || !IsSeparator(c));
        if (c == L';') {
            FUZZ_CHECK(!entry.empty());
            takenEntries.push_back(entry);
            entry.clear();
        } else {
            entry += c;
        }
    }
    FUZZ_CHECK(taken.empty() || !entry.empty());
    if (!entry.empty())
        takenEntries.push_back(entry);
    FUZZ_CHECK(takenEntries == SplitEntries(bypass));
    return 0;
}
