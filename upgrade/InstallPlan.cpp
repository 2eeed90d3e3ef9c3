#include "InstallPlan.h"

#include "PackageNames.h"

namespace {

constexpr wchar_t kHeading[] = L"lumo-install ";
constexpr wchar_t kEnd[] = L"end";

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
    for (PlannedChange change : {PlannedChange::kNewFolder, PlannedChange::kNewFile, PlannedChange::kReplacedFile,
                                 PlannedChange::kAgent, PlannedChange::kAgentOverTmp}) {
        if (c == static_cast<wchar_t>(change))
            return true;
    }
    return false;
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
    plan = stInstallPlan();
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start != text.size() || lines.size() < 2 || lines.back() != kEnd)
        return false;
    const std::wstring& heading = lines.front();
    const std::wstring number = heading.substr(0, sizeof(kHeading) / sizeof(wchar_t) - 1) == kHeading
                                    ? heading.substr(sizeof(kHeading) / sizeof(wchar_t) - 1)
                                    : std::wstring();
    if (number.empty() || number.size() > 9 || number.find_first_not_of(L"0123456789") != std::wstring::npos)
        return false;
    plan.version = std::stoi(number);
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::wstring& line = lines[i];
        if (line.size() < 3 || !IsChange(line[0]) || line[1] != L' ' || !IsRelativePath(line.substr(2)))
            return false;
        plan.entries.push_back({static_cast<PlannedChange>(line[0]), line.substr(2)});
    }
    return true;
}
