// The rules of a component's registry record that need no registry: which
// names are accepted, where a component is installed, what the upgrade
// agent is told, and which listed versions are newer. A component is the
// lobby itself or one game. No Win32 here, so it is also built natively.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The lobby's own component name.
constexpr char kLobbyComponent[] = "vidudezo";

// A name that can stand as one file name inside a folder: it holds no
// backslash, slash or colon and is not "." or "..". Trail bytes of GB2312
// characters are not taken for separators.
bool IsPlainFileName(const std::string& name);

// A component name as the web side gives it becomes a folder, a file, a
// registry key and a field of the upgrade agent's ";"-separated command
// line: a non-empty plain file name without ";".
bool IsPlainComponentName(const std::string& name);

// The folder a component is installed in by default: beside the lobby's
// folder, named after the component. The lobby's program path is cut at
// its last backslash twice (each cut only when there is one), then
// "\" and the component name follow.
std::string DefaultFolderOf(const std::string& lobbyExePath, const std::string& component);

// The address of a component's upgrade list under the configuration web
// base (which ends in "/").
std::string UpgradeListAddress(const std::string& configBase, const std::string& component);

// The upgrade agent's whole command line: "name;flag;address", no program
// name in front.
std::string UpgradeCommandLine(const std::string& component, int startFlag, const std::string& listAddress);

// Leading white space, an optional "+", then decimal digits up to the first
// other character; 0 without digits, the largest value when too large.
std::uint32_t ReadUnsignedDecimal(const std::string& text);

// The voice-activation sensitivity as the settings slider allows it.
int ClampVolumeSensitivity(int value);

// The versions of an upgrade list that are newer than the installed one.
class CUpgradeVersions
{
public:
    CUpgradeVersions(std::int32_t installed, std::int32_t latest) : m_installed(installed), m_latest(latest) {}

    // One listed version: kept when above the installed version; raises
    // the latest version when above it.
    void Add(std::int32_t version);
    // The newer versions, ascending.
    std::vector<std::int32_t> Newer() const;
    std::int32_t Latest() const { return m_latest; }

private:
    std::int32_t m_installed;
    std::int32_t m_latest;
    std::vector<std::int32_t> m_newer;
};
