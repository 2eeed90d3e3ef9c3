// The reader of an interrupted install's record, on any UTF-16 text. The
// next start of the agent removes and moves back what the record names, so
// rules: an accepted record names only plain names below the folder, and
// writing it again gives a record that reads back the same; it is never
// more than one package can give.
#include <string>

#include "FuzzBytes.h"
#include "InstallPlan.h"
#include "PackageNames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::wstring text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text += static_cast<wchar_t>(data[i] | data[i + 1] << 8);

    stInstallPlan plan;
    if (!ParseInstallPlan(text, plan))
        return 0;
    FUZZ_CHECK(plan.entries.size() <= kMostPackageElements);
    for (const stPlannedEntry& entry : plan.entries) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t slash = entry.relative.find(L'\\', start);
            FUZZ_CHECK(IsSafeEntryName(entry.relative.substr(start, slash - start)));
            if (slash == std::wstring::npos)
                break;
            start = slash + 1;
        }
    }
    stInstallPlan again;
    FUZZ_CHECK(ParseInstallPlan(FormatInstallPlan(plan), again));
    FUZZ_CHECK(again.version == plan.version && again.entries == plan.entries);
    return 0;
}
