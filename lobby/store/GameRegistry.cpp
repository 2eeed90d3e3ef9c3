/*
 * Reads and writes one component's values under a registry key path that the constructor fixes,
 * and compares the installed version found there with the versions listed on the web. The private
 * read and write helpers do nothing when that path is empty, so the getters built on them fall
 * back to their defaults. CheckUpgrade seeds the installed and the latest version, the downloaded
 * list then replaces the latest one, and NeedUpgrade compares the two without reading anything
 * again. Its answer is therefore as old as the last check, or the last call of GetVersion or
 * SetLatestVersion.
 */
#include "store/GameRegistry.h"

#include "store/ComponentRules.h"
#include "store/ConfigBase.h"
#include "net/http/HttpFetch.h"
#include "net/http/StepBound.h"
#include "net/util/DecimalText.h"
#include "net/util/FileUtil.h"
#include "net/util/LobbyText.h"
#include "net/util/PathUtil.h"
#include "store/RegValue.h"
#include "net/util/UserMessage.h"
#include "net/xml/XmlDom.h"

namespace {

constexpr char kComponentsKey[] = "SOFTWARE\\Corvantis\\LumoGame\\";
constexpr char kUpgradeAgent[] = "LumoUpgrade.exe";
constexpr std::uint32_t kDefaultAudioKey = 122;  // F11, no modifiers
constexpr std::int32_t kDefaultSensitivity = 50;
constexpr int kUpgradeListAttempts = 4;
constexpr std::size_t kMostListBytes = 1 << 20;  // a list names versions, nothing more

// One load of the list's address: its bytes reach the DOM through the file
// layer, which bounds what the DOM is given, as for a file.
bool LoadAddress(CXmlDocument& document, const std::string& address)
{
    std::string bytes;
    return FetchUrlBytes(address, kMostListBytes, bytes) && document.LoadBytes(bytes);
}

} // namespace

CGameRegistry::CGameRegistry(const std::string& componentName, int startAfterUpgrade)
    : m_componentName(componentName), m_startAfterUpgrade(startAfterUpgrade)
{
    // A name that is not plain leaves m_keyPath empty, which the other methods test as the sign of
    // a refused record. The path must be set before ReadVersion runs, and it ends in a backslash
    // because PathOf appends the value name directly.
    if (IsPlainComponentName(componentName))
        m_keyPath = kComponentsKey + componentName + "\\";
    m_installedVersion = m_latestVersion = ReadVersion();
}

bool CGameRegistry::ReadNumber(const char* valueName, std::int32_t& number) const
{
    if (m_keyPath.empty())
        return false;
    CRegValue value(PathOf(valueName));
    // The size tells the query that the buffer holds four bytes. Callers take their own default on
    // false and do not look at `number`.
    DWORD size = sizeof number;
    return value.Open(false) && value.QueryRaw(nullptr, &size, reinterpret_cast<BYTE*>(&number));
}

bool CGameRegistry::ReadText(const char* valueName, std::string& text) const
{
    // Emptied first, because callers such as GetExePath ignore the result and return the text as
    // it is.
    text.clear();
    if (m_keyPath.empty())
        return false;
    CRegValue value(PathOf(valueName));
    // The query without buffers asks just whether the value exists. This keeps a missing value
    // apart from an empty one, a difference GetAudioKey relies on.
    if (!value.Open(false) || !value.QueryRaw(nullptr, nullptr, nullptr))
        return false;
    text = value.ReadString();
    return true;
}

void CGameRegistry::WriteNumber(const char* valueName, std::int32_t number)
{
    if (m_keyPath.empty())
        return;
    CRegValue value(PathOf(valueName));
    if (value.Open(true))
        value.SetRaw(REG_DWORD, &number, sizeof number);
}

void CGameRegistry::WriteText(const char* valueName, const std::string& text)
{
    if (m_keyPath.empty())
        return;
    CRegValue value(PathOf(valueName));
    if (value.Open(true))
        value.WriteString(text);
}

std::int32_t CGameRegistry::ReadVersion() const
{
    std::int32_t version = 0;
    return ReadNumber("VERSION", version) ? version : 0;
}

std::int32_t CGameRegistry::GetVersion()
{
    // Renews the installed version alone; the latest one stays. With 5 installed and 7 listed,
    // NeedUpgrade turns false once VERSION holds 7 and this has been called.
    m_installedVersion = ReadVersion();
    return m_installedVersion;
}

std::int32_t CGameRegistry::GetRegion()
{
    std::int32_t region = 0;
    return ReadNumber("REGION", region) ? region : 0;
}

bool CGameRegistry::CheckUpgrade(bool fetch)
{
    // Both start equal, so a failed download announces nothing newer: 5 against 5 needs no
    // upgrade. With no VERSION both are 0, which NeedUpgrade counts as needing one.
    m_installedVersion = m_latestVersion = ReadVersion();
    if (!fetch)
        return true;
    m_newerVersions.clear();
    m_installedVersion = m_latestVersion = ReadVersion();
    return FetchUpgradeList();
}

bool CGameRegistry::FetchUpgradeList()
{
    if (m_keyPath.empty())
        return false;
    try {
        CXmlDocument document = CXmlDocument::Create();
        std::string address = UpgradeListAddress(g_strConfigBase, m_componentName);
        // The attempts share one bound (g_FetchTimings.stepMs): the login
        // waits for the check, and a list server that never answers must
        // not hold it four times over.
        bool loaded = false;
        {
            // The inner block ends the bound together with the attempts, before the list is parsed
            // for versions.
            const CStepBound step(g_FetchTimings.stepMs);
            for (int attempt = 0; attempt < kUpgradeListAttempts && !loaded; ++attempt)
                loaded = LoadAddress(document, address);
        }
        if (!loaded)
            return false;

        // The declaration first, the root right after it.
        CXmlNode root = document.TopLevelNode(1);
        // The empty node is ruled out before it is asked for its type and name. A document without
        // a declaration has its root at index 0 and so fails here.
        if (!root || !root.IsElement() || root.Name() != "versions")
            return false;
        m_packageBase = root.Attribute("SrcPath");
        // Read again after the download, so a VERSION written during the wait counts when the list
        // is compared.
        m_installedVersion = ReadVersion();
        CUpgradeVersions versions(m_installedVersion, m_latestVersion);
        for (CXmlNode child = root.FirstChild(); child; child = child.NextSibling()) {
            // Comments, white space and elements of other names are no versions.
            if (child.IsElement() && child.Name() == "version" && child.HasAttribute("ID"))
                versions.Add(ReadDecimal(child.Attribute("ID")));
        }
        // Assigned after the whole walk. A CXmlError on the way leaves the newer versions as
        // CheckUpgrade cleared them and the latest version as it was seeded.
        m_newerVersions = versions.Newer();
        m_latestVersion = versions.Latest();
        return true;
    } catch (const CXmlError&) {
        return false;
    }
}

bool CGameRegistry::NeedUpgrade() const
{
    return m_latestVersion > m_installedVersion || m_latestVersion <= 0;
}

HANDLE CGameRegistry::StartUpgrade()
{
    if (m_keyPath.empty())
        return nullptr;
    std::string folder = GetAppFolder();
    std::string agent = folder + kUpgradeAgent;
    if (!FileExists(agent)) {
        SkinMessageBox("没有找到自动升级程序,请检查是否已经安装", "提示", nullptr, MB_OK, 0);
        return nullptr;
    }
    // Kept in a variable of its own because CreateProcessW may write into the command line and
    // needs a modifiable buffer.
    std::wstring commandLine = WideFromLobby(UpgradeCommandLine(
        m_componentName, m_startAfterUpgrade, UpgradeListAddress(g_strConfigBase, m_componentName)));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(WideFromLobby(agent).c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        WideFromLobby(folder).c_str(), &startup, &process))
        return nullptr;
    // The thread handle is not needed and would leak; the process handle passes to the caller, who
    // must close it.
    CloseHandle(process.hThread);
    return process.hProcess;
}

bool CGameRegistry::IsInstalled()
{
    // Asks for two things: the program file at the default place and a recorded EXEPATH. The
    // recorded path itself is not looked up on disk.
    return !m_keyPath.empty() && FileExists(GetDefaultExePath()) && !GetExePath().empty();
}

std::string CGameRegistry::GetExePath()
{
    std::string path;
    ReadText("EXEPATH", path);
    return path;
}

std::string CGameRegistry::GetExeFolder()
{
    std::string path = GetExePath();
    std::size_t slash = FindLastBackslash(path);
    // "C:\Games\a.exe" gives "C:\Games", without the closing backslash. A path with no backslash
    // comes back whole, an empty one stays empty.
    return slash == std::string::npos ? path : path.substr(0, slash);
}

std::string CGameRegistry::GetDefaultFolder()
{
    if (m_keyPath.empty())
        return std::string();
    // This is the lobby's own EXEPATH, not the component's: default folders are derived from where
    // the lobby is installed.
    std::string lobbyExePath = CRegValue(kComponentsKey + std::string(kLobbyComponent) + "\\EXEPATH").ReadString();
    return DefaultFolderOf(lobbyExePath, m_componentName);
}

std::string CGameRegistry::GetDefaultExePath()
{
    if (m_keyPath.empty())
        return std::string();
    return GetDefaultFolder() + "\\" + m_componentName + ".exe";
}

std::string CGameRegistry::GetExeArgument()
{
    std::string argument;
    ReadText("EXEARGUMENT", argument);
    return argument;
}

std::string CGameRegistry::GetPublisher() const
{
    std::string hash;
    ReadText("PUBLISHER", hash);
    return hash;
}

std::string CGameRegistry::GetIconPath() const
{
    if (m_keyPath.empty())
        return std::string();
    return GetAppFolder() + "pic\\gameicons\\" + m_componentName + ".bmp";
}

bool CGameRegistry::SetExePath(const std::string& path, const std::string& argument)
{
    WriteText("EXEPATH", path);
    WriteText("EXEARGUMENT", argument);
    m_keptArgument = argument;
    return true;
}

std::uint32_t CGameRegistry::GetAudioKey()
{
    std::string text;
    if (!ReadText("AUDIO_KEY", text))
        return kDefaultAudioKey;
    return ReadUnsignedDecimal(text);
}

bool CGameRegistry::SetAudioKey(std::uint32_t hotKey)
{
    // Stored as decimal text, the form GetAudioKey parses. Ctrl with F11 is 0x200 + 0x7A = 634 and
    // is written as "634".
    WriteText("AUDIO_KEY", std::to_string(hotKey));
    return true;
}

std::int32_t CGameRegistry::GetVolume()
{
    std::string text;
    return ReadText("Volume", text) ? ReadDecimal(text) : 0;
}

bool CGameRegistry::SetVolume(std::int32_t volume)
{
    WriteText("Volume", std::to_string(volume));
    m_keptVolume = volume;
    return true;
}

std::int32_t CGameRegistry::GetVolumeSensitivity()
{
    // The default of 50 holds for a refused name, a missing key and a missing value.
    m_keptSensitivity = kDefaultSensitivity;
    if (m_keyPath.empty())
        return m_keptSensitivity;
    CRegValue value(PathOf("VolumeActiveSensitivity"));
    if (!value.Open(false) || !value.QueryRaw(nullptr, nullptr, nullptr))
        return m_keptSensitivity;
    std::int32_t stored = 0;
    DWORD size = sizeof stored;
    // A value that exists but cannot be read into four bytes counts as 0, not as the default, and
    // is then clamped like a stored number.
    if (!value.QueryRaw(nullptr, &size, reinterpret_cast<BYTE*>(&stored)))
        stored = 0;
    m_keptSensitivity = ClampVolumeSensitivity(stored);
    return m_keptSensitivity;
}

void CGameRegistry::SetVolumeSensitivity(std::int32_t sensitivity)
{
    // Written as given; the clamping happens when GetVolumeSensitivity reads it back.
    WriteNumber("VolumeActiveSensitivity", sensitivity);
    m_keptSensitivity = sensitivity;
}
