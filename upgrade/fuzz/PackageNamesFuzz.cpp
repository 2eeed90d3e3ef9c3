// The check of the names inside a downloaded cabinet and package, on any
// UTF-16 name. Rules: an accepted name holds nothing that leaves its folder
// or names a device, and letter case never changes the verdict (the file
// system ignores it).
#include <cwctype>
#include <string>

#include "FuzzBytes.h"
#include "PackageNames.h"

namespace {

std::wstring WithCase(std::wstring name, bool upper)
{
    for (wchar_t& c : name)
        if (c < 0x80)
            c = static_cast<wchar_t>(upper ? std::towupper(c) : std::towlower(c));
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::wstring name;
    for (size_t i = 0; i + 1 < size; i += 2)
        name += static_cast<wchar_t>(data[i] | data[i + 1] << 8);

    const bool accepted = IsSafeEntryName(name);
    FUZZ_CHECK(IsSafeEntryName(WithCase(name, true)) == accepted);
    FUZZ_CHECK(IsSafeEntryName(WithCase(name, false)) == accepted);
    if (!accepted)
        return 0;
    FUZZ_CHECK(name != L"." && name != L"..");
    FUZZ_CHECK(name.find_first_of(L"\\/:*?\"<>|") == std::wstring::npos);
    FUZZ_CHECK(name.back() != L'.' && name.back() != L' ');
    // Put behind a folder, it stays one name in that folder.
    FUZZ_CHECK(!IsSafeEntryName(L"..\\" + name) && !IsSafeEntryName(name + L"/.."));
    return 0;
}
