/*
 * Copies the running process's variables, leaving out those about to be replaced, adds the given
 * ones, sorts the lot and joins it into one string of zero-ended entries.
 */
#include "EnvironmentBlock.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <vector>

namespace {

bool SameName(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

} // namespace

std::wstring EnvironmentBlockWith(const std::map<std::wstring, std::wstring>& variables)
{
    // The search for "=" starts at index 1, so "=C:=C:\work" gives the name "=C:" and not an empty
    // one.
    const auto isReplaced = [&](const std::wstring& entry) {
        // A name may begin with "=" (the per-drive folders).
        const std::wstring name = entry.substr(0, entry.find(L'=', 1));
        return std::any_of(variables.begin(), variables.end(),
                           [&](const auto& variable) { return SameName(name, variable.first); });
    };
    std::vector<std::wstring> entries;
    if (wchar_t* strings = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = strings; *entry; entry += std::wcslen(entry) + 1) {
            if (!isReplaced(entry))
                entries.push_back(entry);
        }
        FreeEnvironmentStringsW(strings);
    }
    for (const auto& variable : variables)
        entries.push_back(variable.first + L"=" + variable.second);
    std::sort(entries.begin(), entries.end(), [](const std::wstring& a, const std::wstring& b) {
        return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
    });
    std::wstring block;
    for (const std::wstring& entry : entries)
        block += entry + L'\0';
    // The second zero ends the block. The string holds zeros inside, so its length is that of
    // size(), not of wcslen().
    return block + L'\0';
}
