// The component registry record: values, the default install folder, the
// upgrade-list check against the test portal's web base and the start of
// the upgrade agent (a stand-in that records how it was started).
//
// Record tests run with HKEY_LOCAL_MACHINE mapped to a private key of this
// process, so that the lobby's own record can be written while other tests
// share the prefix. The upgrade-list tests fetch through the system's
// internet functions and use the real key with components of their own.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ShortFetchTimings.h"
#include "store/ConfigBase.h"
#include "net/util/FileUtil.h"
#include "store/GameRegistry.h"
#include "net/http/HttpFetch.h"
#include "net/util/LobbyText.h"

namespace {

// Ends in a backslash so that a component's name can be appended directly.
const std::string kComponentsKey = "SOFTWARE\\Corvantis\\LumoGame\\";

// Writes a value past the class under test, creating the component's key when needed, so that
// tests can store numbers its setters might not let through.
void SetDword(const std::string& component, const char* name, DWORD value)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, WideFromLobby(kComponentsKey + component).c_str(), 0,
                                             nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

// Stores the text in wide form through WideFromLobby, since the tests' paths hold Chinese
// characters.
void SetText(const std::string& component, const char* name, const std::string& text)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, WideFromLobby(kComponentsKey + component).c_str(), 0,
                                             nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    std::wstring wide = WideFromLobby(text);
    // The size is in bytes and counts the closing zero, as the registry expects of a REG_SZ value.
    RegSetValueExW(key, WideFromLobby(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                   static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

// Type and bytes of a stored value; type REG_NONE when it is missing.
struct Stored
{
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
};

// Returns the raw type and bytes, so that a test can check how a value is stored and not just what
// the class reads back.
Stored GetStored(const std::string& component, const char* name)
{
    Stored stored;
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, WideFromLobby(kComponentsKey + component).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return stored;
    std::wstring valueName = WideFromLobby(name);
    DWORD size = 0;
    // The first query only asks for the size; the second fills the buffer made to fit.
    if (RegQueryValueExW(key, valueName.c_str(), nullptr, &stored.type, nullptr, &size) == ERROR_SUCCESS) {
        stored.bytes.resize(size);
        RegQueryValueExW(key, valueName.c_str(), nullptr, &stored.type, stored.bytes.data(), &size);
    }
    RegCloseKey(key);
    return stored;
}

// Keeps a stored closing zero as part of the string, which is why the expected texts are built
// with an explicit length one above their visible characters.
std::wstring StoredText(const Stored& stored)
{
    return std::wstring(reinterpret_cast<const wchar_t*>(stored.bytes.data()), stored.bytes.size() / sizeof(wchar_t));
}

// The results are ignored, so a component whose key was not created does no harm here.
void DeleteComponent(const std::string& component)
{
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, WideFromLobby(kComponentsKey + component).c_str());
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, WideFromLobby(kComponentsKey + component).c_str());
}

// Binary mode keeps the line ends as they are. A missing file gives an empty string, which the
// caller notices by the missing line feed.
std::string ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// HKEY_LOCAL_MACHINE of this process is a fresh private key for each test.
class RegistryRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time apart.
        m_privatePath = L"Software\\LumoTests\\GameRegistry-" + std::to_wstring(GetCurrentProcessId());
        // Clears what an earlier, aborted run with the same process id may have left.
        RegDeleteTreeW(HKEY_CURRENT_USER, m_privatePath.c_str());
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, m_privatePath.c_str(), 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &m_privateKey, nullptr));
        // From here on each access to HKEY_LOCAL_MACHINE in this process lands under the private
        // key, in the helpers above as well as in the class under test.
        ASSERT_EQ(ERROR_SUCCESS, RegOverridePredefKey(HKEY_LOCAL_MACHINE, m_privateKey));
    }
    void TearDown() override
    {
        // The mapping is undone first, because it holds for the whole process and the upgrade-list
        // tests need the real key. Only then is the private key closed and deleted.
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        // Still null when SetUp could not create the key.
        if (m_privateKey)
            RegCloseKey(m_privateKey);
        RegDeleteTreeW(HKEY_CURRENT_USER, m_privatePath.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, m_privatePath.c_str());
    }

private:
    std::wstring m_privatePath;
    HKEY m_privateKey = nullptr;
};

} // namespace

// With no record both versions are 0, yet an upgrade is needed: version 0 means not installed, so
// equal versions do not settle it.
TEST_F(RegistryRecordTest, MissingRecordReadsAsDefaults)
{
    CGameRegistry record("x", 0);
    EXPECT_EQ(0, record.GetVersion());
    EXPECT_EQ(0, record.GetLatestVersion());
    EXPECT_TRUE(record.NeedUpgrade());
    EXPECT_TRUE(record.CheckUpgrade(false));
    EXPECT_EQ(0, record.GetRegion());
    EXPECT_EQ("", record.GetExePath());
    EXPECT_EQ("", record.GetExeArgument());
    // The default key applies only to a missing value; a stored text that is no number reads as 0
    // instead, as AudioKeyAndVolumeAreDecimalTexts checks.
    EXPECT_EQ(122u, record.GetAudioKey());
    EXPECT_EQ(0, record.GetVolume());
    EXPECT_EQ(50, record.GetVolumeSensitivity());
    EXPECT_FALSE(record.IsInstalled());
}

// The latest version starts as the installed one, so 7 against 7 needs no upgrade until
// SetLatestVersion raises it to 8.
TEST_F(RegistryRecordTest, VersionsAndRegion)
{
    SetDword("x", "VERSION", 7);
    SetDword("x", "REGION", 3);
    CGameRegistry record("x", 0);
    EXPECT_EQ(7, record.GetLatestVersion());
    EXPECT_FALSE(record.NeedUpgrade());
    record.SetLatestVersion(8);
    EXPECT_TRUE(record.NeedUpgrade());
    EXPECT_EQ(3, record.GetRegion());

    // The version changes behind the object's back, as when an upgrade has been installed.
    // CheckUpgrade(false) reads it again and lifts the latest version from 8 to 9 with it.
    SetDword("x", "VERSION", 9);
    EXPECT_TRUE(record.CheckUpgrade(false));
    EXPECT_EQ(9, record.GetVersion());
    EXPECT_EQ(9, record.GetLatestVersion());
}

TEST_F(RegistryRecordTest, SensitivityIsClampedWhenStored)
{
    const int cases[][2] = {{0, 5}, {200, 95}, {-3, 5}, {50, 50}, {95, 95}};
    for (const auto& c : cases) {
        // Stores the raw number, out of range or not, so that the clamping seen here is that of
        // reading. The cast keeps the bits of -3, which must come back as a negative number and
        // give 5, not 95.
        SetDword("x", "VolumeActiveSensitivity", static_cast<DWORD>(c[0]));
        EXPECT_EQ(c[1], CGameRegistry("x", 0).GetVolumeSensitivity()) << c[0];
    }
    CGameRegistry record("x", 0);
    record.SetVolumeSensitivity(30);
    // The setter must store a four-byte number, unlike the audio key and the volume, which are
    // stored as texts.
    Stored stored = GetStored("x", "VolumeActiveSensitivity");
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), stored.type);
    ASSERT_EQ(4u, stored.bytes.size());
    EXPECT_EQ(30, *reinterpret_cast<const int*>(stored.bytes.data()));
}

TEST_F(RegistryRecordTest, AudioKeyAndVolumeAreDecimalTexts)
{
    CGameRegistry record("x", 0);
    SetText("x", "AUDIO_KEY", "abc");
    EXPECT_EQ(0u, record.GetAudioKey());
    EXPECT_TRUE(record.SetAudioKey(0x67A));
    // Length 5 is the four digits and the closing zero, which must be stored too.
    EXPECT_EQ(std::wstring(L"1658", 5), StoredText(GetStored("x", "AUDIO_KEY")));
    // 0x67A splits into 0x06 in the high part for the modifier keys and 0x7A in the low byte for
    // the key itself.
    std::uint32_t key = record.GetAudioKey();
    EXPECT_EQ(0x06u, key >> 8);     // Ctrl and Shift
    EXPECT_EQ(0x7Au, key & 0xFF);   // F11

    EXPECT_TRUE(record.SetVolume(-7));
    Stored volume = GetStored("x", "Volume");
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), volume.type);
    EXPECT_EQ(std::wstring(L"-7", 3), StoredText(volume));  // its zero counted
    EXPECT_EQ(-7, record.GetVolume());
}

TEST_F(RegistryRecordTest, ProgramPathAndArgument)
{
    CGameRegistry record("x", 0);
    EXPECT_TRUE(record.SetExePath("D:\\游戏\\x\\x.exe", "-fast"));
    Stored path = GetStored("x", "EXEPATH");
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), path.type);
    // Thirteen characters and the closing zero. Each Chinese character counts as one here, though
    // it takes more than one byte in the narrow string.
    EXPECT_EQ(std::wstring(L"D:\\游戏\\x\\x.exe", 14), StoredText(path));
    EXPECT_EQ("D:\\游戏\\x\\x.exe", record.GetExePath());
    EXPECT_EQ("D:\\游戏\\x", record.GetExeFolder());
    EXPECT_EQ("-fast", record.GetExeArgument());

    // A path without a backslash has no folder to cut off, so the whole text comes back.
    record.SetExePath("x.exe", "");
    EXPECT_EQ("x.exe", record.GetExeFolder());
}

TEST_F(RegistryRecordTest, GamesAreInstalledBesideTheLobby)
{
    CGameRegistry record("x", 0);
    // The lobby's own record is still missing, so its path is empty and only the backslash and the
    // name are left.
    EXPECT_EQ("\\x", record.GetDefaultFolder());
    SetText("vidudezo", "EXEPATH", "C:\\A\\B\\Lobby.exe");
    EXPECT_EQ("C:\\A\\x", record.GetDefaultFolder());
    EXPECT_EQ("C:\\A\\x\\x.exe", record.GetDefaultExePath());
    EXPECT_EQ(GetAppFolder() + "pic\\gameicons\\x.bmp", record.GetIconPath());

    // Installed: the default program exists and the record names a program.
    std::string scratch = GetAppFolder() + "registry-scratch";
    CreateDirectories(scratch + "\\x");
    std::ofstream(scratch + "\\x\\x.exe") << "stand-in";
    // Moves the lobby to a Hall folder in the scratch folder, which makes scratch\x\x.exe the
    // default program of x.
    SetText("vidudezo", "EXEPATH", scratch + "\\Hall\\Hall.exe");
    // The program exists, but the record names none yet; both are needed.
    EXPECT_FALSE(record.IsInstalled());
    record.SetExePath(scratch + "\\x\\x.exe", "");
    EXPECT_TRUE(record.IsInstalled());
    DeleteFileW(WideFromLobby(scratch + "\\x\\x.exe").c_str());
    // The reverse case: the record still names the program, but the file is gone.
    EXPECT_FALSE(record.IsInstalled());
}

TEST_F(RegistryRecordTest, NamesThatAreNoPlainNamesAreRefused)
{
    // Points at this machine, so a name let through by mistake would not send a request to a
    // server elsewhere.
    g_strConfigBase = "http://127.0.0.1:1/";
    for (const char* name : {"a\\b", "..", ".", "a/b", "c:x", "x;1;http://evil/", ""}) {
        CGameRegistry record(name, 0);
        // The setter reports success even though nothing is stored. The refusal shows only in the
        // empty results below and in the count of keys at the end.
        EXPECT_TRUE(record.SetExePath("C:\\x.exe", "y")) << name;
        record.SetVolumeSensitivity(20);
        EXPECT_EQ("", record.GetExePath()) << name;
        EXPECT_EQ("", record.GetDefaultFolder()) << name;
        EXPECT_EQ("", record.GetIconPath()) << name;
        EXPECT_FALSE(record.IsInstalled()) << name;
        EXPECT_FALSE(record.CheckUpgrade(true)) << name;
        EXPECT_EQ(nullptr, record.StartUpgrade()) << name;
    }
    // Nothing was written anywhere under the components' key.
    HKEY components;
    // It is also fine when the key does not exist, as then nothing can have been written below it.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Corvantis\\LumoGame", 0, KEY_READ, &components) ==
        ERROR_SUCCESS) {
        DWORD subkeys = 0, values = 0;
        RegQueryInfoKeyA(components, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                         nullptr, nullptr, nullptr);
        RegCloseKey(components);
        // Values are counted as well as subkeys, because a write with the empty name would land in
        // the components' key itself.
        EXPECT_EQ(0u, subkeys);
        EXPECT_EQ(0u, values);
    }
}

TEST(UpgradeStart, AgentGetsExactlyNameFlagAndAddress)
{
    g_strConfigBase = "http://cfg.example.com/lumo/";
    std::string folder = GetAppFolder();
    std::string record = folder + "LumoUpgrade.record";
    struct Case
    {
        const char* name;
        int flag;
    } cases[] = {{"gamehall", 1}, {"斗地主", 0}};
    for (const Case& c : cases) {
        // Removes the record of the case before, which could otherwise be read as the result of
        // this one.
        DeleteFileW(WideFromLobby(record).c_str());
        // The caller owns the process handle; it outlives the temporary object and must be closed
        // here.
        HANDLE process = CGameRegistry(c.name, c.flag).StartUpgrade();
        ASSERT_NE(nullptr, process) << c.name;
        // The agent writes its record while it runs, so the file is read only after the process
        // has ended.
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process, 20000));
        CloseHandle(process);

        // For the first case this is gamehall;1; and then the address, built from the web base,
        // hallconfig, the name and upgrade.xml.
        std::string expected = std::string(c.name) + ";" + std::to_string(c.flag) +
                               ";http://cfg.example.com/lumo/hallconfig/" + c.name + "/upgrade.xml\n";
        std::string lines = ReadFileBytes(record);
        std::size_t end = lines.find('\n');
        ASSERT_NE(std::string::npos, end) << c.name;
        EXPECT_EQ(expected, lines.substr(0, end + 1));
        std::string workingFolder = lines.substr(end + 1);
        // The folder ends in a backslash that a working folder may lack, so only the part before
        // it is compared and whatever follows is ignored.
        EXPECT_EQ(folder.substr(0, folder.size() - 1), workingFolder.substr(0, folder.size() - 1));
    }
}

namespace {

// The upgrade lists come from the web base; each component is this test's own.
class UpgradeListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* base = std::getenv("LUMO_WEB_BASE");
        ASSERT_NE(nullptr, base) << "run under tests/portal/with_web_base.py";
        // These tests run without the private key, so their records go to the real
        // HKEY_LOCAL_MACHINE and TearDown must remove them.
        g_strConfigBase = base;
        // COM must be ready on this thread before a list is parsed by the system's DOM.
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    }
    void TearDown() override
    {
        for (const std::string& component : m_components)
            DeleteComponent(component);
        CoUninitialize();
    }
    CGameRegistry Installed(const std::string& component, DWORD version)
    {
        // Noted before the record is written, so that TearDown removes the key even when a later
        // step fails.
        m_components.push_back(component);
        SetDword(component, "VERSION", version);
        return CGameRegistry(component, 0);
    }
    // How often the web base was asked for the component's list.
    int Requests(const std::string& component)
    {
        // The buffer starts out all zero, and its content is then read as a zero-terminated text.
        std::vector<char> buffer(1 << 20);
        EXPECT_EQ(1, HttpRequestToBuffer(g_strConfigBase + "_requests", buffer.data(), buffer.size()));
        std::string all = buffer.data();
        // The blank after the file name ends the path, so only requests for exactly this list
        // match. The log is not reset here, so a counted component must be asked for in one test
        // only.
        std::string line = "GET /hallconfig/" + component + "/upgrade.xml ";
        int count = 0;
        for (std::size_t at = all.find(line); at != std::string::npos; at = all.find(line, at + 1))
            ++count;
        return count;
    }

private:
    std::vector<std::string> m_components;
};

} // namespace

// The installed version is 5, and only 6 and 7 from the list are reported, in ascending order. The
// installed version itself does not change.
TEST_F(UpgradeListTest, NewerVersionsAscendingCommentsSkipped)
{
    CGameRegistry record = Installed("lumotest_newer", 5);
    ASSERT_TRUE(record.CheckUpgrade(true));
    EXPECT_EQ((std::vector<std::int32_t>{6, 7}), record.GetNewerVersions());
    EXPECT_EQ(7, record.GetLatestVersion());
    EXPECT_EQ(5, record.GetVersion());
    EXPECT_TRUE(record.NeedUpgrade());
    EXPECT_EQ("http://packages.example.com/ddz/", record.GetPackageBase());
    // A list that arrives at the first attempt is not asked for again.
    EXPECT_EQ(1, Requests("lumotest_newer"));
}

TEST_F(UpgradeListTest, NoNewerVersion)
{
    CGameRegistry record = Installed("lumotest_current", 5);
    ASSERT_TRUE(record.CheckUpgrade(true));
    EXPECT_TRUE(record.GetNewerVersions().empty());
    EXPECT_EQ(5, record.GetLatestVersion());
    EXPECT_FALSE(record.NeedUpgrade());

    CGameRegistry noSource = Installed("lumotest_nosrc", 5);
    ASSERT_TRUE(noSource.CheckUpgrade(true));
    EXPECT_EQ("", noSource.GetPackageBase());
    // A list without a package base still counts as read, and its versions are taken over.
    EXPECT_EQ(9, noSource.GetLatestVersion());
}

TEST_F(UpgradeListTest, ListsThatAreNoUpgradeListsFail)
{
    // The last three the system's DOM is never given: a document type, whose
    // entities it would expand, a list nested deeper than the bound, and
    // more bytes than any list needs.
    for (const char* component : {"lumotest_nodecl", "lumotest_upper", "lumotest_comment_first", "lumotest_doctype",
                                  "lumotest_deep", "lumotest_huge"}) {
        CGameRegistry record = Installed(component, 5);
        EXPECT_FALSE(record.CheckUpgrade(true)) << component;
        // A refused list must leave the versions untouched; otherwise a faulty list could announce
        // an upgrade.
        EXPECT_EQ(5, record.GetLatestVersion()) << component;
        EXPECT_FALSE(record.NeedUpgrade()) << component;
    }
}

// Expects the Chinese part of the package base to come out in the lobby's own text encoding, equal
// to the literal in this source.
TEST_F(UpgradeListTest, ListInThePortalsEncoding)
{
    CGameRegistry record = Installed("lumotest_gb2312", 5);
    ASSERT_TRUE(record.CheckUpgrade(true));
    EXPECT_EQ(std::vector<std::int32_t>{8}, record.GetNewerVersions());
    EXPECT_EQ("http://packages.example.com/斗地主/", record.GetPackageBase());
}

// One request and three repeats, counted by the web base itself.
TEST_F(UpgradeListTest, MissingListIsAskedFourTimes)
{
    CGameRegistry record = Installed("lumotest_missing", 5);
    EXPECT_FALSE(record.CheckUpgrade(true));
    EXPECT_EQ(4, Requests("lumotest_missing"));
}

// The login waits for the check: its four attempts share one bound, however
// the list's server holds them back.
TEST_F(UpgradeListTest, TheAttemptsShareOneBound)
{
    // Four attempts of three seconds each would take twelve, so staying near five proves that the
    // bound is shared and not renewed for each attempt.
    const ShortFetchTimings timings(1000, 2000, 5000);  // three seconds per attempt, five in all
    for (const char* component : {"lumotest_silent", "lumotest_dribbled"}) {
        CGameRegistry record = Installed(component, 5);
        const ULONGLONG start = ::GetTickCount64();
        EXPECT_FALSE(record.CheckUpgrade(true)) << component;
        // The extra 1.5 seconds allow for a slow test machine and still lie far below the twelve
        // seconds of separate bounds.
        EXPECT_LT(::GetTickCount64() - start, 5000u + 1500u) << component;
        EXPECT_EQ(5, record.GetLatestVersion()) << component;
    }
}
