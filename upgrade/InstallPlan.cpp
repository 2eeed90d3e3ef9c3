/*
 * Turns an install plan into text and back. The text is a heading with the version, one line per
 * entry made of its change letter, a blank and its path, and a closing line. ParseInstallPlan runs
 * each part through the helpers above it and accepts the text only if the closing line ends it, so
 * a record cut short is refused. Both directions share kHeading and kEnd.
 */
#include "InstallPlan.h"

#include <climits>
#include <utility>

#include "PackageNames.h"

namespace {

constexpr wchar_t kHeading[] = L"lumo-install ";
constexpr wchar_t kEnd[] = L"end";

// Each piece between backslashes is judged on its own: "a\b" gives "a" and "b". A leading, doubled
// or trailing backslash gives an empty piece, which goes to IsSafeEntryName as well.
bool IsRelativePath(const std::wstring& path)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find(L'\\', start);
        if (!IsSafeEntryName(path.substr(start, slash == std::wstring::npos ? std::wstring::npos : slash - start)))
            return false;
        if (slash == std::wstring::npos)
            return true;
        start = slash + 1;
    }
}

bool IsChange(wchar_t c)
{
    for (PlannedChange change : {PlannedChange::kNewFolder, PlannedChange::kReplacedFolder, PlannedChange::kNewFile,
                                 PlannedChange::kReplacedFile, PlannedChange::kAgent, PlannedChange::kAgentOverTmp}) {
        if (c == static_cast<wchar_t>(change))
            return true;
    }
    return false;
}

// Any version the upgrade list can name, as FormatInstallPlan writes it:
// an optional minus and at most ten digits, within an int.
bool ReadVersionNumber(const std::wstring& number, int& version)
{
    const std::size_t sign = !number.empty() && number[0] == L'-' ? 1 : 0;
    // The digit limit keeps std::stoll from throwing on overflow. "-2147483648" has sign 1 and ten
    // digits and passes; "9999999999" passes here too and is refused by the int range below.
    if (number.size() == sign || number.size() - sign > 10 ||
        number.find_first_not_of(L"0123456789", sign) != std::wstring::npos)
        return false;
    const long long value = std::stoll(number);
    if (value < INT_MIN || value > INT_MAX)
        return false;
    version = static_cast<int>(value);
    return true;
}

} // namespace

std::wstring FormatInstallPlan(const stInstallPlan& plan)
{
    std::wstring text = kHeading + std::to_wstring(plan.version) + L"\n";
    for (const stPlannedEntry& entry : plan.entries)
        text += std::wstring(1, static_cast<wchar_t>(entry.change)) + L" " + entry.relative + L"\n";
    return text + kEnd + L"\n";
}

bool ParseInstallPlan(const std::wstring& text, stInstallPlan& plan)
{
    // The plan is emptied first and filled while reading, so after a false return it may hold a
    // version and some entries.
    plan = stInstallPlan();
    if (text.size() > kMostInstallPlanChars || text.empty() || text.back() != L'\n')
        return false;
    // sizeof counts the terminating null, hence the minus one: 14 - 1 = 13 characters.
    constexpr std::size_t kHeadingLength = sizeof(kHeading) / sizeof(wchar_t) - 1;
    std::size_t end = text.find(L'\n');
    const std::wstring number = text.compare(0, kHeadingLength, kHeading) == 0 && end > kHeadingLength
                                    ? text.substr(kHeadingLength, end - kHeadingLength)
                                    : std::wstring();
    if (!ReadVersionNumber(number, plan.version))
        return false;
    // Line by line, each read once: the last one closes the record.
    for (std::size_t start = end + 1; start < text.size(); start = end + 1) {
        // Always found, because the text was checked to end in a line break.
        end = text.find(L'\n', start);
        const std::size_t length = end - start;
        if (end + 1 == text.size())
            return text.compare(start, length, kEnd) == 0;
        // The length test comes first so that the letter, the blank and at least one path
        // character lie on this line; "F a", of length 3, is the shortest entry.
        if (length < 3 || length - 2 > kMostPackagePath || !IsChange(text[start]) || text[start + 1] != L' ' ||
            plan.entries.size() == kMostPackageElements)
            return false;
        std::wstring relative = text.substr(start + 2, length - 2);
        if (!IsRelativePath(relative))
            return false;
        plan.entries.push_back({static_cast<PlannedChange>(text[start]), std::move(relative)});
    }
    return false;  // the heading alone
}
