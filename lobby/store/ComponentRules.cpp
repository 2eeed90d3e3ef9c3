/*
 * Checks component names, derives install paths and upgrade texts from them, and sorts out which
 * listed versions are newer than the installed one. The functions work on their arguments alone,
 * and the builders insert a component name unchecked, so the name tests have to come first.
 * CUpgradeVersions is the one part with state: versions are added one by one, then read back.
 */
#include "store/ComponentRules.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "net/util/PathUtil.h"

namespace {

// Cuts the text before its last backslash; nothing when it has none.
void CutAtLastBackslash(std::string& path)
{
    std::size_t slash = FindLastBackslash(path);
    if (slash != std::string::npos)
        path.erase(slash);
}

} // namespace

bool IsPlainFileName(const std::string& name)
{
    if (name == "." || name == "..")
        return false;
    for (std::size_t at = 0; at < name.size(); ++at) {
        unsigned char c = static_cast<unsigned char>(name[at]);
        // In GB2312 text a trail byte can equal a backslash: 0x81 0x5C is one character and
        // passes. A lead byte at the very end has no partner and is tested as a single byte.
        if (c >= 0x81 && c <= 0xFE && at + 1 < name.size())
            ++at;  // lead byte: the next byte belongs to the same character
        else if (c == '\\' || c == '/' || c == ':')
            return false;
    }
    return true;
}

bool IsPlainComponentName(const std::string& name)
{
    return !name.empty() && name.find(';') == std::string::npos && IsPlainFileName(name);
}

std::string DefaultFolderOf(const std::string& lobbyExePath, const std::string& component)
{
    std::string folder = lobbyExePath;
    // The first cut drops the program name, the second the lobby's folder:
    // "C:\Games\Lobby\lobby.exe" becomes "C:\Games", and component "chess" gives "C:\Games\chess".
    CutAtLastBackslash(folder);
    CutAtLastBackslash(folder);
    return folder + "\\" + component;
}

std::string UpgradeListAddress(const std::string& configBase, const std::string& component)
{
    return configBase + "hallconfig/" + component + "/upgrade.xml";
}

std::string UpgradeCommandLine(const std::string& component, int startFlag, const std::string& listAddress)
{
    return component + ";" + std::to_string(startFlag) + ";" + listAddress;
}

std::uint32_t ReadUnsignedDecimal(const std::string& text)
{
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint32_t>::max();
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    if (at < text.size() && text[at] == '+')
        ++at;
    std::uint64_t value = 0;
    // Capping at each digit keeps the 64-bit product from overflowing however long the text is;
    // "4294967296" yields 4294967295, and further digits leave it there.
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
        value = std::min(kMost, value * 10 + static_cast<unsigned>(text[at] - '0'));
    return static_cast<std::uint32_t>(value);
}

int ClampVolumeSensitivity(int value)
{
    return std::clamp(value, 5, 95);
}

void CUpgradeVersions::Add(std::int32_t version)
{
    // With 5 installed, adding 7, 6 and 5 keeps 7 and 6. A version listed twice is kept twice.
    if (version <= m_installed)
        return;
    m_newer.push_back(version);
    m_latest = std::max(m_latest, version);
}

std::vector<std::int32_t> CUpgradeVersions::Newer() const
{
    std::vector<std::int32_t> sorted = m_newer;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}
