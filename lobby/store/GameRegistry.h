// The lobby's view of one component's record in the registry: the lobby
// itself ("vidudezo") or one game, named by its game key. The upgrade agent
// writes the installed version, the web-start adaptor reads the lobby's
// program path, the lobby reads and writes the rest. Each call opens the
// key, acts and closes it again. User-interface thread only.
//
// Only plain names are accepted (see IsPlainComponentName): a record of
// another name reads as empty, writes nothing, lists no upgrades and starts
// no agent.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class CGameRegistry
{
public:
    // The hall's own record passes 1 as start-after-upgrade flag, games 0.
    CGameRegistry(const std::string& componentName, int startAfterUpgrade);
    virtual ~CGameRegistry() = default;

    const std::string& GetComponentName() const { return m_componentName; }

    // VERSION (0 when missing), kept as the installed version.
    std::int32_t GetVersion();
    std::int32_t GetRegion();

    // Reads VERSION into the installed and the latest version; with fetch
    // also reads the component's upgrade list from the configuration web
    // base. False when the list cannot be had or is not one.
    bool CheckUpgrade(bool fetch);
    // True when a newer version is known, or none is known at all.
    bool NeedUpgrade() const;
    // Starts the upgrade agent from the program folder for this component.
    // The caller owns the returned process handle; null when it failed (a
    // missing agent is reported to the user).
    HANDLE StartUpgrade();

    // Found by the last upgrade-list check: newer versions ascending, and
    // the list's base address of the version packages.
    const std::vector<std::int32_t>& GetNewerVersions() const { return m_newerVersions; }
    const std::string& GetPackageBase() const { return m_packageBase; }
    std::int32_t GetLatestVersion() const { return m_latestVersion; }
    // The game tree panel knows it from the game's own upgrade list.
    void SetLatestVersion(std::int32_t version) { m_latestVersion = version; }

    bool IsInstalled();
    std::string GetExePath();
    std::string GetExeFolder();
    std::string GetDefaultFolder();
    std::string GetDefaultExePath();
    std::string GetExeArgument();
    std::string GetIconPath() const;
    // SHA-256 (hex digits) of the certificate that must sign what is
    // installed for this component; empty when none is configured.
    std::string GetPublisher() const;
    bool SetExePath(const std::string& path, const std::string& argument);

    // Push-to-talk key of the game's voice chat: the virtual-key code in the
    // low byte, the modifiers (0x100 Alt, 0x200 Ctrl, 0x400 Shift) above.
    std::uint32_t GetAudioKey();
    bool SetAudioKey(std::uint32_t hotKey);
    std::int32_t GetVolume();
    bool SetVolume(std::int32_t volume);
    std::int32_t GetVolumeSensitivity();
    void SetVolumeSensitivity(std::int32_t sensitivity);

private:
    std::string PathOf(const char* valueName) const { return m_keyPath + valueName; }
    // A 32-bit number as four raw bytes; false when the key or value is missing.
    bool ReadNumber(const char* valueName, std::int32_t& number) const;
    // False when the key or the value is missing.
    bool ReadText(const char* valueName, std::string& text) const;
    void WriteNumber(const char* valueName, std::int32_t number);
    void WriteText(const char* valueName, const std::string& text);
    std::int32_t ReadVersion() const;
    bool FetchUpgradeList();

    std::string m_keyPath;  // empty for a refused name
    std::string m_componentName;
    std::vector<std::int32_t> m_newerVersions;
    std::string m_packageBase;
    std::int32_t m_latestVersion = 0;
    std::string m_keptArgument;
    std::int32_t m_installedVersion = 0;
    int m_startAfterUpgrade;
    std::int32_t m_keptVolume = 0;
    std::int32_t m_keptSensitivity = 0;
};
