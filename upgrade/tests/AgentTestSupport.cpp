/*
 * Gives the upgrade agent's tests a known starting state on disk and in the registry, and reads
 * back what a run left there. Paths and registry names come in as lobby texts and are widened
 * before they reach the system; names found on disk are narrowed again on the way out. The fixture
 * folder and the web base come from environment variables, and the other fixture paths and
 * addresses are built on those two. Two classes hold registry state for an object's lifetime: one
 * deletes its key at both ends, the other swaps the user's connection settings and restores them
 * from a copy kept in the registry itself.
 */
#include "AgentTestSupport.h"

#include "gate/FolderGate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "net/http/HttpFetch.h"
#include "net/util/LobbyText.h"

std::string TestEnvironment(const char* name)
{
    char value[1024] = {};
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof(value));
    // On success the call returns the length without the terminator; when the buffer is too small
    // it returns the size needed, which is at least sizeof(value). A value of up to 1023
    // characters is therefore returned, and a longer one counts as missing.
    return length && length < sizeof(value) ? std::string(value, length) : std::string();
}

std::string WebBase() { return TestEnvironment("LUMO_WEB_BASE"); }

std::string FixtureFolder() { return TestEnvironment("LUMO_UPGRADE_FIXTURES") + "\\"; }

std::string ListUrl(const std::string& component)
{
    return WebBase() + "hallconfig/" + component + "/upgrade.xml";
}

CTestRecord::CTestRecord(const std::string& component)
    : m_key(L"SOFTWARE\\Corvantis\\LumoGame\\" + WideFromLobby(component))
{
    Delete();
}

CTestRecord::~CTestRecord() { Delete(); }

void CTestRecord::Delete() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, m_key.c_str()); }

void CTestRecord::SetNumber(const char* name, DWORD value)
{
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, m_key.c_str(), WideFromLobby(name).c_str(), REG_DWORD, &value, sizeof(value));
}

void CTestRecord::SetText(const char* name, const std::string& value)
{
    const std::wstring wide = WideFromLobby(value);
    // The registry wants the size in bytes with the terminator counted: "ab" is stored as (2 + 1)
    // * 2 = 6 bytes.
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, m_key.c_str(), WideFromLobby(name).c_str(), REG_SZ, wide.c_str(),
                    static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
}

long CTestRecord::Number(const char* name) const
{
    DWORD value = 0, size = sizeof(value);
    // The type filter makes a value of another type fail too, so -1 also stands for a text under
    // this name. A stored 0xFFFFFFFF reads as -1 as well, since long has 32 bits here.
    if (RegGetValueW(HKEY_LOCAL_MACHINE, m_key.c_str(), WideFromLobby(name).c_str(), RRF_RT_REG_DWORD, nullptr,
                     &value, &size) != ERROR_SUCCESS)
        return -1;
    return static_cast<long>(value);
}

std::string FreshFolder(const std::string& name)
{
    const std::string folder = FixtureFolder() + "installs\\" + name;
    RemoveTree(folder);
    std::filesystem::create_directories(WideFromLobby(folder));
    return folder;
}

void RemoveTree(const std::string& path)
{
    // With an error code passed in, a root that does not exist ends the loop instead of throwing,
    // so FreshFolder can call this before the first installation.
    std::error_code error;
    const std::filesystem::path root(WideFromLobby(path));
    // Read-only files would stop the removal.
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove_all(root, error);
}

bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(std::filesystem::path(WideFromLobby(path)), std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(std::filesystem::path(WideFromLobby(path)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CHeldFile HoldCopy(const std::string& source, const CFolderGate& gate, const std::string& path)
{
    CHeldFile held = CHeldFile::Create(gate, WideFromLobby(path));
    const std::string bytes = ReadWholeFile(source);
    DWORD written = 0;
    // A failed or short write closes the file, so a partial copy is not handed back open. An
    // unreadable source gives no bytes and leaves an open, empty file.
    if (held.IsOpen() &&
        !(WriteFile(held.Handle(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
          written == bytes.size()))
        held.Close();
    return held;
}

std::map<std::string, std::string> FolderContents(const std::string& folder)
{
    std::map<std::string, std::string> contents;
    const std::filesystem::path root(WideFromLobby(folder));
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // Keys are relative to the root, such as "sub\x.txt", so snapshots of two different
        // folders can be compared as well.
        const std::string relative = LobbyFromWide(it->path().lexically_relative(root).wstring());
        contents[relative] = it->is_directory() ? "<folder>" : ReadWholeFile(LobbyFromWide(it->path().wstring()));
    }
    return contents;
}

bool WriteInstallRecord(const std::string& path, const stInstallPlan& plan)
{
    const std::wstring text = FormatInstallPlan(plan);
    // The record is the text's UTF-16 units byte for byte, with no terminator: 10 characters
    // become 20 bytes.
    return WriteWholeFile(path, std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)));
}

void WriteOldVersionFiles(const std::string& folder)
{
    for (int n = 1; n <= 6; ++n)
        WriteWholeFile(folder + "\\a" + std::to_string(n) + ".txt", "version 101 file " + std::to_string(n));
    WriteWholeFile(folder + "\\big.bin", std::string(5000, 'b'));
    // Opening a file for writing does not create its folder, so each folder is made before its
    // file.
    std::filesystem::create_directories(WideFromLobby(folder + "\\zdata"));
    WriteWholeFile(folder + "\\zdata\\keep.txt", "kept");
    std::filesystem::create_directories(WideFromLobby(folder + "\\sub"));
    WriteWholeFile(folder + "\\sub\\x.txt", "version 101 x");
}

namespace {

constexpr wchar_t kConnectionsKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";
constexpr wchar_t kSettingsValue[] = L"DefaultConnectionSettings";
// The user's own settings while a test's setting stands: REG_NONE when there
// were none.
constexpr wchar_t kKeptValue[] = L"LumoTestKeptConnectionSettings";

// The connection settings' layout: a version, a count of changes (0), the
// kinds of access, then the proxy list, the bypass list and the
// configuration script's address, each a length and its characters.
constexpr DWORD kSettingsVersion = 0x46;
constexpr DWORD kDirectAndProxy = 1 | 2;

void AppendNumber(std::vector<BYTE>& bytes, DWORD value)
{
    // Copies the number's four bytes in memory order, lowest first: 0x46 becomes 46 00 00 00.
    bytes.insert(bytes.end(), reinterpret_cast<const BYTE*>(&value), reinterpret_cast<const BYTE*>(&value + 1));
}

void AppendText(std::vector<BYTE>& bytes, const std::string& text)
{
    // The length stands in for a terminator: "abc" becomes 03 00 00 00 and three letters, and an
    // empty text is just four zero bytes.
    AppendNumber(bytes, static_cast<DWORD>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// The value's type and bytes; false when it is not there.
bool ReadValue(HKEY key, const wchar_t* name, DWORD& type, std::vector<BYTE>& bytes)
{
    DWORD size = 0;
    // The first call asks for the size alone. A value of zero length still counts as there, which
    // is how the REG_NONE marker is found again.
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    bytes.resize(size);
    return RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size) == ERROR_SUCCESS;
}

// Puts back the settings kept beside them, when a stand is there.
void PutBackKeptSettings(HKEY key)
{
    DWORD type = REG_NONE;
    std::vector<BYTE> kept;
    if (!ReadValue(key, kKeptValue, type, kept))
        return;
    if (type == REG_NONE)
        RegDeleteValueW(key, kSettingsValue);
    else
        RegSetValueExW(key, kSettingsValue, 0, type, kept.data(), static_cast<DWORD>(kept.size()));
    // The kept copy goes last: a run cut short before this line leaves it for the next object to
    // restore from. Once it is gone, another call changes nothing.
    RegDeleteValueW(key, kKeptValue);
}

} // namespace

CUserProxySetting::CUserProxySetting(const std::string& proxy, const std::string& bypass)
{
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kConnectionsKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                        &m_key, nullptr) != ERROR_SUCCESS) {
        m_key = nullptr;
        return;
    }
    // This must come before the settings are read, or an earlier run's test setting would be kept
    // as the user's own.
    PutBackKeptSettings(m_key);
    DWORD type = REG_NONE;
    std::vector<BYTE> own;
    if (!ReadValue(m_key, kSettingsValue, type, own))
        type = REG_NONE;
    // The copy is written before the test's setting replaces the original. Without an original, an
    // empty REG_NONE value is kept, which tells the restore to delete the setting.
    RegSetValueExW(m_key, kKeptValue, 0, type, own.data(), static_cast<DWORD>(own.size()));
    std::vector<BYTE> settings;
    AppendNumber(settings, kSettingsVersion);
    AppendNumber(settings, 0);
    AppendNumber(settings, kDirectAndProxy);
    AppendText(settings, proxy);
    AppendText(settings, bypass);
    AppendText(settings, "");
    // The added bytes are zero. A proxy of 3 characters and an empty bypass list give 12 + 7 + 4 +
    // 4 + 32 = 59 bytes.
    settings.resize(settings.size() + 32);  // the detection's settings, none
    RegSetValueExW(m_key, kSettingsValue, 0, REG_BINARY, settings.data(), static_cast<DWORD>(settings.size()));
}

CUserProxySetting::~CUserProxySetting()
{
    // The key is null when the constructor could not open it; nothing was changed then.
    if (!m_key)
        return;
    PutBackKeptSettings(m_key);
    RegCloseKey(m_key);
}

std::string RecordedRequests(const std::string& webBase)
{
    std::vector<char> buffer(1 << 20);
    if (HttpRequestToBuffer(webBase + "_requests", buffer.data(), buffer.size()) != 1)
        return std::string();
    // The text ends at the first zero byte; the buffer starts out zero-filled.
    return buffer.data();
}

bool RunningUnderWine()
{
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // Wine's ntdll exports this function and Windows' own does not.
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

std::string LinkPathCase(const char* name)
{
    return FixtureFolder() + "linkpaths\\" + name + "\\";
}

void ExpectOutsideUntouched(const std::string& base, const std::string& row)
{
    for (const char* name : {"outside\\keep.txt", "outside\\maps\\keep.txt", "outside\\sub\\x.txt",
                             "outside\\z0000.txt", "beside.txt", "maps\\keep.txt", "other\\prog.txt"})
        EXPECT_EQ(ReadWholeFile(base + name), "outside") << row << ": " << name;
    EXPECT_TRUE(PathExists(base + "outside\\sub")) << row;
    EXPECT_TRUE(PathExists(base + "other")) << row;
}
