#include "PackageNames.h"

#include <cwctype>

namespace {

bool IsDeviceName(const std::wstring& name)
{
    // The part before the first dot decides: "con.txt" opens the console too.
    std::wstring stem = name.substr(0, name.find(L'.'));
    while (!stem.empty() && stem.back() == L' ')
        stem.pop_back();
    for (wchar_t& c : stem)
        c = static_cast<wchar_t>(std::towupper(c));
    if (stem == L"CON" || stem == L"PRN" || stem == L"AUX" || stem == L"NUL" || stem == L"CONIN$" ||
        stem == L"CONOUT$")
        return true;
    // Windows takes the superscript digits one to three for the ports'
    // numbers too: "COM\u00b9" opens COM1.
    const wchar_t number = stem.size() == 4 ? stem[3] : 0;
    const bool portNumber = (number >= L'1' && number <= L'9') || number == L'\u00b9' || number == L'\u00b2' ||
                            number == L'\u00b3';
    return portNumber && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0);
}

} // namespace

bool IsSafeEntryName(const std::wstring& name)
{
    if (name.empty() || name == L"." || name == L"..")
        return false;
    for (wchar_t c : name) {
        if (c < 0x20 || c == 0x7F)
            return false;
        switch (c) {
        case L'\\': case L'/': case L':': case L'*': case L'?': case L'"': case L'<': case L'>': case L'|':
            return false;
        default:
            break;
        }
    }
    if (name.back() == L'.' || name.back() == L' ')
        return false;
    return !IsDeviceName(name);
}
