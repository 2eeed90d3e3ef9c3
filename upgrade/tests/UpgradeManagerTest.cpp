// The upgrade agent's engine against the local web base, with real
// cabinets (gcab), real compound files and the system's cabinet, storage,
// internet and trust services.
#include <gtest/gtest.h>

#include <objbase.h>
#include <sddl.h>
#include <wininet.h>
#include <wrl/client.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "AgentTestSupport.h"
#include "CabExtractor.h"
#include "CabinetSignatureCheck.h"
#include "CabinetTrust.h"
#include "DownloadBounds.h"
#include "FileView.h"
#include "gate/FolderGate.h"
#include "net/util/FileUtil.h"
#include "HeldFileWait.h"
#include "InstanceChecker.h"
#include "net/util/LobbyText.h"
#include "PackageInstall.h"
#include "PackageSource.h"
#include "PackageStorage.h"
#include "TrustedPortalAuthority.h"
#include "UpgradeManager.h"
#include "UpgradeMessages.h"

namespace {

class CComEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override { CoUninitialize(); }
};
const auto* const g_comEnvironment = ::testing::AddGlobalTestEnvironment(new CComEnvironment);

// The test portal's HTTPS twin is trusted from the start: the system keeps
// the roots it has once seen for the rest of the process.
class CPortalAuthorityEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { m_authority = std::make_unique<TrustedPortalAuthority>(); }
    void TearDown() override { m_authority.reset(); }
    static bool IsTrusted() { return g_instance->m_authority && g_instance->m_authority->IsTrusted(); }

private:
    std::unique_ptr<TrustedPortalAuthority> m_authority;
    static CPortalAuthorityEnvironment* g_instance;
};
CPortalAuthorityEnvironment* CPortalAuthorityEnvironment::g_instance = static_cast<CPortalAuthorityEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new CPortalAuthorityEnvironment));

std::string CommandLine(const std::string& component, int startFlag, const std::string& url)
{
    return component + ";" + std::to_string(startFlag) + ";" + url;
}

// A hidden window that collects what the manager posts.
class CMessageSink
{
public:
    CMessageSink() { m_window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr); }
    ~CMessageSink() { DestroyWindow(m_window); }
    HWND Get() const { return m_window; }
    // wParam of the first waiting message of that number, or -1.
    long Take(UINT message)
    {
        MSG msg;
        return PeekMessageW(&msg, m_window, message, message, PM_REMOVE) ? static_cast<long>(msg.wParam) : -1;
    }

private:
    HWND m_window;
};

// One component installed in its own folder (a fresh one unless given), at
// a version, with the manager that upgrades it.
struct stInstalled
{
    stInstalled(const std::string& component, int version, int startFlag = 0, const std::string& installFolder = "")
        : record(component), folder(installFolder.empty() ? FreshFolder(component) : installFolder),
          manager(CommandLine(component, startFlag, ListUrl(component)))
    {
        if (version >= 0)
            record.SetNumber("VERSION", version);
        record.SetText("EXEPATH", folder + "\\Game.exe");
        RemoveTree(manager.GetTempFolder());
        // A program file that ends at once stands for the agent itself.
        manager.SetAgentProgram(WideFromLobby(folder + "\\LumoUpgrade.exe"));
        CopyFileW(WideFromLobby(GetAppFolder() + "MakePackage.exe").c_str(),
                  WideFromLobby(folder + "\\LumoUpgrade.exe").c_str(), FALSE);
    }
    std::string File(const std::string& name) const { return folder + "\\" + name; }

    CTestRecord record;
    std::string folder;
    CUpgradeManager manager;
};

// The whole run of a component offered the version 103 of the fixtures.
// This process as the one running agent, for the test's length.
struct stRunningAgent
{
    CInstanceChecker checker;
    stRunningAgent() { EXPECT_FALSE(checker.Check()); }
    ~stRunningAgent() { checker.Close(); }
};

void ExpectUpgradeTo103(stInstalled& game)
{
    CMessageSink sink;
    game.manager.SetNotifyWindow(sink.Get());
    ASSERT_TRUE(game.manager.LoadUpgradeList());
    ASSERT_TRUE(game.manager.DownloadPackages());
    // The size query followed the same redirects as the download. The
    // cabinet is held until the install ends: its size, not its bytes.
    EXPECT_EQ(sink.Take(WM_UPG_TOTAL_SIZE),
              static_cast<long>(std::filesystem::file_size(WideFromLobby(game.manager.GetTempFolder() + "103.cab")) /
                                1024));
    ASSERT_TRUE(game.manager.ApplyPackages());
    EXPECT_EQ(game.record.Number("VERSION"), 103);
    EXPECT_EQ(ReadWholeFile(game.File("readme.txt")), "version 103\r\n");
}

TEST(UpgradeList, VersionsNewerThanTheInstalledOne)
{
    struct Case {
        const char* list;
        BOOL loaded;
        std::vector<int> newer;
    } cases[] = {
        {"order", TRUE, {103, 105}},
        {"equal", TRUE, {}},
        {"suffix", TRUE, {104, 106}},
        {"caps", FALSE, {}},
        {"othername", TRUE, {103}},
        {"comment", FALSE, {}},
        {"noid", TRUE, {103}},
        {"twice", TRUE, {103, 103}},
        {"gb2312", TRUE, {103}},  // an element of another name in the portal's encoding
        {"doctype", FALSE, {}},
        {"deep", FALSE, {}},
        {"notxml", FALSE, {}},
        {"missing", FALSE, {}},
    };
    CTestRecord record("upgtest_list");
    record.SetNumber("VERSION", 101);
    for (const Case& c : cases) {
        CUpgradeManager manager(CommandLine("upgtest_list", 0, WebBase() + "lists/" + c.list + ".xml"));
        ASSERT_EQ(manager.LoadUpgradeList(), c.loaded) << c.list;
        if (!c.loaded)
            continue;
        EXPECT_EQ(manager.GetNewerVersions(), c.newer) << c.list;
        EXPECT_EQ(manager.HasNewVersion(), !c.newer.empty()) << c.list;
        EXPECT_EQ(manager.GetInstalledVersion(), 101);
        EXPECT_EQ(manager.GetPackageBase(), "") << c.list;
    }
}

TEST(UpgradeList, MissingVersionTakesEveryPositiveVersion)
{
    CTestRecord record("upgtest_list");
    CUpgradeManager manager(CommandLine("upgtest_list", 0, WebBase() + "lists/order.xml"));
    ASSERT_TRUE(manager.LoadUpgradeList());
    EXPECT_EQ(manager.GetNewerVersions(), (std::vector<int>{101, 103, 105}));
    EXPECT_EQ(manager.GetNewestVersion(), 105);
}

TEST(UpgradeList, UnreachableServerAndRefusedComponentFail)
{
    CUpgradeManager unreachable(CommandLine("upgtest_list", 0, "http://127.0.0.1:9/hallconfig/x/upgrade.xml"));
    EXPECT_FALSE(unreachable.LoadUpgradeList());
    CUpgradeManager refused(CommandLine("..", 0, WebBase() + "lists/order.xml"));
    EXPECT_FALSE(refused.LoadUpgradeList());
    EXPECT_EQ(refused.GetComponentName(), "");
}

TEST(UpgradeList, RedirectsAreFollowedOnlyWithinTheAcceptedOrigins)
{
    struct Case {
        const char* list;
        BOOL loaded;
    } cases[] = {
        {"redirect-same", TRUE},
        {"redirect-foreign", FALSE},
        {"redirect-loop", FALSE},
    };
    CTestRecord record("upgtest_list");
    record.SetNumber("VERSION", 101);
    for (const Case& c : cases) {
        const std::string before = RecordedRequests();
        CUpgradeManager manager(CommandLine("upgtest_list", 0, WebBase() + "lists/" + c.list + ".xml"));
        EXPECT_EQ(manager.LoadUpgradeList(), c.loaded) << c.list;
        if (c.loaded) {
            EXPECT_EQ(manager.GetNewerVersions(), (std::vector<int>{103, 105})) << c.list;
        }
        // The other host was never asked.
        EXPECT_EQ(RecordedRequests().substr(before.size()).find("Host: localhost"), std::string::npos) << c.list;
    }
}

TEST(UpgradeRecord, ReadsAndWritesTheComponentsValues)
{
    CTestRecord record("upgtest_record");
    CUpgradeManager manager(CommandLine("upgtest_record", 1, ""));
    EXPECT_EQ(manager.ReadVersion(), 0);
    EXPECT_EQ(manager.ReadExePath(), "");
    EXPECT_FALSE(manager.GetAutoRun());
    record.SetText("EXEPATH", "C:\\Games\\\xd3\xce\xcf\xb7\\run.exe");
    EXPECT_EQ(manager.GetExeFolder(), "C:\\Games\\\xd3\xce\xcf\xb7");
    record.SetText("EXEPATH", "run.exe");
    EXPECT_EQ(manager.GetExeFolder(), "run.exe");
    manager.SetAutoRun(TRUE);
    EXPECT_TRUE(manager.GetAutoRun());
    EXPECT_EQ(record.Number("UPGRADEAUTORUN"), 1);
    manager.SetAutoRun(FALSE);
    EXPECT_EQ(record.Number("UPGRADEAUTORUN"), 0);
}

TEST(UpgradeRecord, GameRunningFollowsTheClientsMutex)
{
    CUpgradeManager manager(CommandLine("upgtest_main", 0, ""));
    EXPECT_FALSE(manager.IsGameRunning());
    HANDLE client = CreateMutexA(nullptr, TRUE, "LUMO-GAME-990712upgtest_main");
    EXPECT_TRUE(manager.IsGameRunning());
    CloseHandle(client);
    EXPECT_FALSE(manager.IsGameRunning());
    // The test left no mutex behind.
    EXPECT_EQ(OpenMutexA(SYNCHRONIZE, FALSE, "LUMO-GAME-990712upgtest_main"), nullptr);
}

TEST(InstanceChecker, OneAgentAtATime)
{
    CInstanceChecker first, second, third;
    ASSERT_FALSE(first.Check());
    EXPECT_TRUE(second.Check());
    second.Close();
    first.Close();
    EXPECT_FALSE(third.Check());
    third.Close();
}

TEST(UpgradeRun, DownloadsAndAppliesVersionsInOrder)
{
    // The package's new agent program, started once after it, meets a
    // running agent and ends at once.
    stRunningAgent runningAgent;
    stInstalled game("upgtest_main", 101);
    CMessageSink sink;
    game.manager.SetNotifyWindow(sink.Get());
    // Left from earlier runs: a read-only package of the same name and
    // read-only files in the way.
    CreateDirectories(game.manager.GetTempFolder());
    const std::string stalePackage = game.manager.GetTempFolder() + "103.pak";
    ASSERT_TRUE(WriteWholeFile(stalePackage, "stale"));
    SetFileAttributesW(WideFromLobby(stalePackage).c_str(), FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(WriteWholeFile(game.File("ro.txt"), "old"));
    SetFileAttributesW(WideFromLobby(game.File("ro.txt")).c_str(), FILE_ATTRIBUTE_READONLY);
    const std::string oldAgent = ReadWholeFile(game.File("LumoUpgrade.exe"));

    ASSERT_TRUE(game.manager.LoadUpgradeList());
    EXPECT_EQ(game.manager.GetNewerVersions(), (std::vector<int>{103, 105}));
    ASSERT_TRUE(game.manager.DownloadPackages());
    const long cabinetBytes =
        static_cast<long>(std::filesystem::file_size(WideFromLobby(game.manager.GetTempFolder() + "103.cab")) +
                          std::filesystem::file_size(WideFromLobby(game.manager.GetTempFolder() + "105.cab")));
    EXPECT_EQ(sink.Take(WM_UPG_TOTAL_SIZE), cabinetBytes / 1024);
    EXPECT_NE(ReadWholeFile(stalePackage), "stale");
    // A package the cabinet or the user marked read-only still opens.
    SetFileAttributesW(WideFromLobby(stalePackage).c_str(), FILE_ATTRIBUTE_READONLY);

    ASSERT_TRUE(game.manager.ApplyPackages());
    EXPECT_EQ(game.record.Number("VERSION"), 105);
    EXPECT_EQ(ReadWholeFile(game.File("readme.txt")), "version 105\r\n");
    EXPECT_EQ(ReadWholeFile(game.File("data\\level1.dat")).size(), 256u * 40);
    EXPECT_EQ(ReadWholeFile(game.File("data\\maps\\map1.map")).substr(0, 8), "MAP1MAP1");
    EXPECT_EQ(ReadWholeFile(game.File("data\\level2.dat")).size(), 900u);
    EXPECT_TRUE(PathExists(game.File("empty.bin")));
    EXPECT_EQ(ReadWholeFile(game.File("empty.bin")), "");
    EXPECT_EQ(ReadWholeFile(game.File("block.bin")).size(), 10240u);
    EXPECT_EQ(ReadWholeFile(game.File("ro.txt")), "replaced read-only file\r\n");
    // The agent's own program moved aside for the new one.
    EXPECT_EQ(ReadWholeFile(game.File("LumoUpgrade.exe.tmp")), oldAgent);
    EXPECT_EQ(ReadWholeFile(game.File("LumoUpgrade.exe")).substr(0, 2), "MZ");
    for (const char* beside : {".~lumo-new", ".~lumo-old", ".~lumo-done", ".~lumo-plan"})
        EXPECT_FALSE(PathExists(game.folder + beside)) << beside;
}

// The second package is staged while the agent pauses after the first:
// when it cannot be, the first stays installed and recorded.
TEST(UpgradeRun, PackageThatCannotBeStagedAfterAnotherKeepsTheFirst)
{
    stRunningAgent runningAgent;
    stInstalled game("upgtest_badsecond", 101);  // 105's cabinet holds no compound file
    ASSERT_TRUE(game.manager.LoadUpgradeList());
    ASSERT_TRUE(game.manager.DownloadPackages());
    EXPECT_FALSE(game.manager.ApplyPackages());
    EXPECT_EQ(game.record.Number("VERSION"), 103);
    EXPECT_EQ(ReadWholeFile(game.File("readme.txt")), "version 103\r\n");
    for (const char* beside : {".~lumo-new", ".~lumo-old", ".~lumo-done", ".~lumo-plan"})
        EXPECT_FALSE(PathExists(game.folder + beside)) << beside;
}

// From its unpacking to its install, a package is held: another program
// can read it but neither write, rename nor delete it, nor put another
// file at its name. Once installed, it is let go.
TEST(UpgradeRun, APackageIsHeldFromItsUnpackingToItsInstall)
{
    stRunningAgent runningAgent;
    stInstalled game("upgtest_quiet", 101);
    ASSERT_TRUE(game.manager.LoadUpgradeList());
    ASSERT_TRUE(game.manager.DownloadPackages());
    const std::string package = game.manager.GetTempFolder() + "103.pak";
    const std::wstring widePackage = WideFromLobby(package);
    // A reader that shares writing and deleting, which the agent keeps.
    const auto readShared = [&] {
        HANDLE file = CreateFileW(widePackage.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
        std::string bytes(1 << 16, '\0');
        DWORD read = 0;
        if (file == INVALID_HANDLE_VALUE || !ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr))
            read = 0;
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        bytes.resize(read);
        return bytes;
    };
    const std::string bytes = readShared();
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(WriteWholeFile(game.manager.GetTempFolder() + "other.pak", "another package"));
    const std::wstring other = WideFromLobby(game.manager.GetTempFolder() + "other.pak");
    EXPECT_EQ(CreateFileW(widePackage.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_FALSE(DeleteFileW(widePackage.c_str()));
    EXPECT_FALSE(MoveFileExW(widePackage.c_str(), (widePackage + L".moved").c_str(), 0));
    EXPECT_FALSE(MoveFileExW(other.c_str(), widePackage.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(readShared(), bytes);
    ASSERT_TRUE(game.manager.ApplyPackages());
    EXPECT_EQ(ReadWholeFile(game.File("readme.txt")), "version 103\r\n");
    EXPECT_EQ(game.manager.HeldPackage(103), nullptr);
    EXPECT_TRUE(DeleteFileW(widePackage.c_str()));
}

// The wait for a held file, shortened for the test's length.
class CHeldFileWaitFor
{
public:
    explicit CHeldFileWaitFor(DWORD milliseconds) { SetHeldFileWait(milliseconds); }
    ~CHeldFileWaitFor() { SetHeldFileWait(kHeldFileWait); }
};

TEST(UpgradeRun, PackageWrittenInPartKeepsTheVersion)
{
    CHeldFileWaitFor shortWait(200);
    stInstalled game("upgtest_main", 101);
    const std::string log = game.folder + ".~lumo-log";
    DeleteFileW(WideFromLobby(log).c_str());
    ASSERT_TRUE(game.manager.LoadUpgradeList());
    ASSERT_TRUE(game.manager.DownloadPackages());
    // A file of the package that cannot be replaced.
    CreateDirectoryW(WideFromLobby(game.File("data")).c_str(), nullptr);
    ASSERT_TRUE(WriteWholeFile(game.File("data\\level1.dat"), "in use"));
    HANDLE busy = CreateFileW(WideFromLobby(game.File("data\\level1.dat")).c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(busy, INVALID_HANDLE_VALUE);
    const auto before = FolderContents(game.folder);
    EXPECT_FALSE(game.manager.ApplyPackages());
    EXPECT_EQ(FolderContents(game.folder), before);  // nothing of 103 stays
    CloseHandle(busy);
    EXPECT_EQ(game.record.Number("VERSION"), 101);
    EXPECT_EQ(ReadWholeFile(game.File("data\\level1.dat")), "in use");
    // The log beside the folder says which step failed, on which file, and
    // what the system answered.
    const std::string text = ReadWholeFile(log);
    EXPECT_NE(text.find("版本 103 的安装失败于: 移入升级包"), std::string::npos) << text;
    EXPECT_NE(text.find("移开被替换的文件 " + game.File("data\\level1.dat") + ": 错误 32 ("), std::string::npos)
        << text;
}

// A file of the component that another program holds for a moment when
// the install moves it (a program that is ending) is waited for.
TEST(UpgradeRun, FileHeldForAMomentIsWaitedFor)
{
    stRunningAgent runningAgent;
    stInstalled game("upgtest_quiet", 101);
    ASSERT_TRUE(game.manager.LoadUpgradeList());
    ASSERT_TRUE(game.manager.DownloadPackages());
    CreateDirectoryW(WideFromLobby(game.File("data")).c_str(), nullptr);
    ASSERT_TRUE(WriteWholeFile(game.File("data\\level1.dat"), "held for a moment"));
    // Held until the install has come to it (its kept folder is made just
    // before the file is moved aside), and a few of the install's tries on.
    struct stHolder
    {
        std::wstring path;
        std::wstring keptFolder;
        HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    } holder{WideFromLobby(game.File("data\\level1.dat")), WideFromLobby(game.folder + ".~lumo-old\\data")};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            auto& holder = *static_cast<stHolder*>(parameter);
            HANDLE file = CreateFileW(holder.path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            SetEvent(holder.opened);
            for (int waited = 0; waited < 20000 && GetFileAttributesW(holder.keptFolder.c_str()) == INVALID_FILE_ATTRIBUTES;
                 waited += 10)
                Sleep(10);
            Sleep(6 * kHeldFileRetryPause);
            CloseHandle(file);
            return file != INVALID_HANDLE_VALUE;
        },
        &holder, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(holder.opened, INFINITE);
    EXPECT_TRUE(game.manager.ApplyPackages());
    WaitForSingleObject(thread, INFINITE);
    DWORD held = 0;
    GetExitCodeThread(thread, &held);
    EXPECT_EQ(held, 1u);
    CloseHandle(thread);
    CloseHandle(holder.opened);
    EXPECT_EQ(game.record.Number("VERSION"), 103);
    EXPECT_EQ(ReadWholeFile(game.File("data\\level1.dat")).size(), 256u * 40);
}

// The ways a package can go wrong after the list named it: each leaves the
// folder's files and VERSION exactly as they were, and nothing is left
// beside the folder.
TEST(UpgradeRun, HostileUpgradesLeaveTheFolderAsItWas)
{
    struct Case {
        const char* component;
        BOOL downloaded;
    } cases[] = {
        {"upgtest_truncated", TRUE},         // a stream cut short inside a sound cabinet
        {"upgtest_collide", TRUE},           // a stream named like a folder, after six replaced files
        {"upgtest_redirect_foreign", FALSE}, // the cabinet's address redirects to another host
    };
    for (const Case& c : cases) {
        stInstalled game(c.component, 101);
        WriteOldVersionFiles(game.folder);
        const auto before = FolderContents(game.folder);
        const std::string requestsBefore = RecordedRequests();
        ASSERT_TRUE(game.manager.LoadUpgradeList()) << c.component;
        EXPECT_EQ(game.manager.DownloadPackages(), c.downloaded) << c.component;
        EXPECT_FALSE(game.manager.ApplyPackages()) << c.component;
        EXPECT_EQ(game.record.Number("VERSION"), 101) << c.component;
        EXPECT_EQ(FolderContents(game.folder), before) << c.component;
        for (const char* beside : {".~lumo-new", ".~lumo-old", ".~lumo-done", ".~lumo-plan"})
            EXPECT_FALSE(PathExists(game.folder + beside)) << c.component << beside;
        EXPECT_EQ(RecordedRequests().substr(requestsBefore.size()).find("Host: localhost"), std::string::npos)
            << c.component;
    }
}

TEST(UpgradeRun, InstallCutShortIsPutBackBeforeTheNextOne)
{
    // An agent ended while moving a package in: one old file waits beside
    // the folder, its place holds the new one.
    stInstalled game("upgtest_quiet", 101);
    WriteOldVersionFiles(game.folder);
    ASSERT_TRUE(WriteWholeFile(game.File("a1.txt"), "version 102 file 1"));
    CreateDirectoryW(WideFromLobby(game.folder + ".~lumo-old").c_str(), nullptr);
    ASSERT_TRUE(WriteWholeFile(game.folder + ".~lumo-old\\a1.txt", "version 101 file 1"));
    ASSERT_TRUE(game.manager.LoadUpgradeList());
    ASSERT_TRUE(game.manager.DownloadPackages());
    ASSERT_TRUE(game.manager.ApplyPackages());
    EXPECT_EQ(ReadWholeFile(game.File("a1.txt")), "version 101 file 1");
    EXPECT_EQ(ReadWholeFile(game.File("readme.txt")), "version 103\r\n");
    EXPECT_FALSE(PathExists(game.folder + ".~lumo-old"));
}

// An install that moved everything in, the agent's own program included,
// but whose version was never recorded (the process ended before): the
// next start undoes it; once the version is recorded it is committed.
TEST(UpgradeRun, OpenInstallIsUndoneUnlessItsVersionIsRecorded)
{
    stInstalled game("upgtest_main", 101);
    ASSERT_TRUE(game.manager.LoadUpgradeList());
    ASSERT_TRUE(game.manager.DownloadPackages());
    WriteOldVersionFiles(game.folder);
    ASSERT_TRUE(WriteWholeFile(game.File("readme.txt"), "version 101\r\n"));
    const auto before = FolderContents(game.folder);
    const std::wstring folder = WideFromLobby(game.folder + "\\");
    const std::wstring agent = WideFromLobby(game.File("LumoUpgrade.exe"));
    const auto stage = [&](int version) {
        Microsoft::WRL::ComPtr<IStorage> package;
        const CHeldFile* held = game.manager.HeldPackage(version);
        return held && SUCCEEDED(OpenPackageFile(held->Handle(), &package)) &&
               StageInstall(package.Get(), folder, agent, version);
    };
    const auto install = [&](int version) { return stage(version) && MoveInStagedInstall(folder); };

    // Staged and recorded, never moved in (the agent ended in its pause
    // after the package before): the folder is untouched, and the record
    // goes at the next start.
    ASSERT_TRUE(stage(105));
    EXPECT_EQ(FolderContents(game.folder), before);
    EXPECT_TRUE(FinishInterruptedInstall(folder, 101));
    EXPECT_EQ(FolderContents(game.folder), before);
    for (const char* beside : {".~lumo-new", ".~lumo-old", ".~lumo-done", ".~lumo-plan"})
        EXPECT_FALSE(PathExists(game.folder + beside)) << beside;

    ASSERT_TRUE(install(105));
    const std::string newAgent = ReadWholeFile(game.File("LumoUpgrade.exe"));
    ASSERT_NE(newAgent, before.at("LumoUpgrade.exe"));
    EXPECT_FALSE(install(103));  // one open install at a time
    EXPECT_TRUE(FinishInterruptedInstall(folder, 101));
    // The old version whole: the undone version's agent program, which
    // does not run, is gone too, no "LumoUpgrade.exe.tmp" left of it.
    EXPECT_EQ(FolderContents(game.folder), before);
    for (const char* beside : {".~lumo-new", ".~lumo-old", ".~lumo-done", ".~lumo-plan"})
        EXPECT_FALSE(PathExists(game.folder + beside)) << beside;

    ASSERT_TRUE(install(103));
    EXPECT_TRUE(FinishInterruptedInstall(folder, 103));
    EXPECT_EQ(ReadWholeFile(game.File("readme.txt")), "version 103\r\n");
    for (const char* beside : {".~lumo-new", ".~lumo-old", ".~lumo-done", ".~lumo-plan"})
        EXPECT_FALSE(PathExists(game.folder + beside)) << beside;
}

// The record of the install open beside the folder.
stInstallPlan OpenRecord(const std::string& folder)
{
    const std::string bytes = ReadWholeFile(folder + ".~lumo-plan");
    stInstallPlan plan;
    ParseInstallPlan(std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t)),
                     plan);
    return plan;
}

bool Recorded(const stInstallPlan& plan, const stPlannedEntry& entry)
{
    return std::find(plan.entries.begin(), plan.entries.end(), entry) != plan.entries.end();
}

// A folder that version 103 fills wholly (data, holding old copies of
// level1.dat and maps\map1.map only) moves aside and in as one rename each.
// One that holds a name the package does not name, a file of the user's or
// a link, at the plan or put there after it, keeps it: it is no folder
// moved whole (or goes back once it is aside), and its entries move one by
// one; the link is never gone through. Each row ends its install as a row
// says: undone or committed by the next start, or committed by the install,
// or cut short between the two renames and undone by the next start.
TEST(UpgradeRun, AFolderThePackageFillsWhollyMovesAsOne)
{
    enum class Extra { kNone, kFileAtPlan, kFileAfterPlan, kLinkAtPlan, kLinkAfterPlan };
    enum class End { kUndoneNextStart, kCommitted, kCommittedNextStart, kCutShortBetweenRenames };
    struct Row {
        const char* name;
        Extra extra;
        const char* linkCase;  // LINK_PATH_CASES: the component's folder is its game
        bool dataWhole;        // the record moves data whole
        End end;
    } rows[] = {
        {"whole, undone", Extra::kNone, nullptr, true, End::kUndoneNextStart},
        {"whole, committed", Extra::kNone, nullptr, true, End::kCommitted},
        {"whole, committed at the next start", Extra::kNone, nullptr, true, End::kCommittedNextStart},
        {"whole, cut short between its renames", Extra::kNone, nullptr, true, End::kCutShortBetweenRenames},
        {"a file of the user's at the plan", Extra::kFileAtPlan, nullptr, false, End::kCommitted},
        {"a file of the user's after the plan", Extra::kFileAfterPlan, nullptr, true, End::kCommitted},
        {"a file of the user's after the plan, undone", Extra::kFileAfterPlan, nullptr, true, End::kUndoneNextStart},
        // Cut short before the folder was looked at: the file goes back with it.
        {"a file of the user's after the plan, cut short between the renames", Extra::kFileAfterPlan, nullptr, true,
         End::kCutShortBetweenRenames},
        {"a link at the plan", Extra::kLinkAtPlan, "whole_link_at_plan", false, End::kCommitted},
        {"a link after the plan", Extra::kLinkAfterPlan, "whole_link_after_plan", true, End::kCommitted},
    };
    for (const Row& row : rows) {
        const std::string base = row.linkCase ? LinkPathCase(row.linkCase) : std::string();
        stInstalled game("upgtest_quiet", 101, 0, row.linkCase ? base + "game" : "");
        ASSERT_TRUE(game.manager.LoadUpgradeList()) << row.name;
        ASSERT_TRUE(game.manager.DownloadPackages()) << row.name;
        std::filesystem::create_directories(WideFromLobby(game.File("data\\maps")));
        ASSERT_TRUE(WriteWholeFile(game.File("readme.txt"), "version 101\r\n"));
        ASSERT_TRUE(WriteWholeFile(game.File("data\\level1.dat"), "old level")) << row.name;
        ASSERT_TRUE(WriteWholeFile(game.File("data\\maps\\map1.map"), "old map")) << row.name;
        const std::string userFile = game.File("data\\mine.txt");
        if (row.extra == Extra::kFileAtPlan) {
            ASSERT_TRUE(WriteWholeFile(userFile, "mine")) << row.name;
        }
        const auto before = FolderContents(game.folder);
        const std::wstring folder = WideFromLobby(game.folder + "\\");
        Microsoft::WRL::ComPtr<IStorage> package;
        const CHeldFile* held = game.manager.HeldPackage(103);
        ASSERT_TRUE(held && SUCCEEDED(OpenPackageFile(held->Handle(), &package))) << row.name;
        ASSERT_TRUE(StageInstall(package.Get(), folder, WideFromLobby(game.File("LumoUpgrade.exe")), 103)) << row.name;

        const stInstallPlan plan = OpenRecord(game.folder);
        EXPECT_EQ(Recorded(plan, {PlannedChange::kReplacedFolder, L"data"}), row.dataWhole) << row.name;
        EXPECT_TRUE(Recorded(plan, {PlannedChange::kReplacedFolder, L"data\\maps"})) << row.name;
        EXPECT_TRUE(Recorded(plan, {PlannedChange::kReplacedFile, L"data\\maps\\map1.map"})) << row.name;
        if (row.extra == Extra::kFileAfterPlan) {
            ASSERT_TRUE(WriteWholeFile(userFile, "mine")) << row.name;
        }
        // A folder holding a link to outside comes into data.
        if (row.extra == Extra::kLinkAfterPlan) {
            ASSERT_TRUE(MoveFileW(WideFromLobby(base + "swap").c_str(), WideFromLobby(game.File("data\\swap")).c_str()))
                << row.name;
        }
        const std::string link = row.extra == Extra::kLinkAtPlan    ? game.File("data\\mylink")
                                 : row.extra == Extra::kLinkAfterPlan ? game.File("data\\swap\\data")
                                                                      : std::string();

        int installed = 101;
        if (row.end == End::kCutShortBetweenRenames) {
            // The old folder went aside, the staged one never came in.
            CreateDirectoryW(WideFromLobby(game.folder + ".~lumo-old").c_str(), nullptr);
            ASSERT_TRUE(MoveFileW(WideFromLobby(game.File("data")).c_str(),
                                  WideFromLobby(game.folder + ".~lumo-old\\data").c_str()));
            EXPECT_TRUE(FinishInterruptedInstall(folder, installed)) << row.name;
        } else {
            ASSERT_TRUE(MoveInStagedInstall(folder)) << row.name;
            EXPECT_EQ(PathExists(game.folder + ".~lumo-old\\data\\maps\\map1.map"), true) << row.name;
            if (row.end == End::kCommitted) {
                installed = 103;
                CommitInstall(folder);
            } else {
                installed = row.end == End::kCommittedNextStart ? 103 : 101;
                EXPECT_TRUE(FinishInterruptedInstall(folder, installed)) << row.name;
            }
        }
        if (installed == 101 && row.extra == Extra::kNone) {
            EXPECT_EQ(FolderContents(game.folder), before) << row.name;
        } else {
            const bool upgraded = installed == 103;
            EXPECT_EQ(ReadWholeFile(game.File("readme.txt")), upgraded ? "version 103\r\n" : "version 101\r\n")
                << row.name;
            EXPECT_EQ(ReadWholeFile(game.File("data\\level1.dat")).size(), upgraded ? 256u * 40 : 9u) << row.name;
            EXPECT_EQ(ReadWholeFile(game.File("data\\maps\\map1.map")).substr(0, 7), upgraded ? "MAP1MAP" : "old map")
                << row.name;
        }
        if (row.extra == Extra::kFileAtPlan || row.extra == Extra::kFileAfterPlan) {
            EXPECT_EQ(ReadWholeFile(userFile), "mine") << row.name;
        }
        if (!link.empty()) {
            EXPECT_TRUE(PathExists(link)) << row.name;
            ExpectOutsideUntouched(base, row.name);
        }
        for (const char* beside : {".~lumo-new", ".~lumo-old", ".~lumo-done", ".~lumo-plan"})
            EXPECT_FALSE(PathExists(game.folder + beside)) << row.name << beside;
    }
}

// An install of the agent before folders moved whole, ended in the middle
// of its moves (readme.txt and data\level1.dat replaced, their old copies
// aside, data\maps\map1.map not moved yet), or after all of them: its
// record, as that agent wrote it, is undone by the next start, or
// committed once its version is recorded.
TEST(UpgradeRun, ARecordOfTheAgentBeforeIsStillFinished)
{
    for (const bool allMoved : {false, true}) {
        const std::string name = allMoved ? "earlier-record-moved" : "earlier-record-cut";
        const std::string folder = FreshFolder(name);
        const std::string kept = folder + ".~lumo-old", staging = folder + ".~lumo-new";
        RemoveTree(kept);
        RemoveTree(staging);
        std::filesystem::create_directories(WideFromLobby(folder + "\\data\\maps"));
        ASSERT_TRUE(WriteWholeFile(folder + "\\readme.txt", "version 101"));
        ASSERT_TRUE(WriteWholeFile(folder + "\\data\\level1.dat", "old level"));
        ASSERT_TRUE(WriteWholeFile(folder + "\\data\\maps\\map1.map", "old map"));
        const auto before = FolderContents(folder);
        std::filesystem::create_directories(WideFromLobby(kept + "\\data\\maps"));
        std::filesystem::create_directories(WideFromLobby(staging + "\\data\\maps"));
        for (const char* file : {"readme.txt", "data\\level1.dat"}) {
            ASSERT_TRUE(MoveFileW(WideFromLobby(folder + "\\" + file).c_str(), WideFromLobby(kept + "\\" + file).c_str()));
            ASSERT_TRUE(WriteWholeFile(folder + "\\" + file, "new"));
        }
        ASSERT_TRUE(WriteWholeFile(staging + "\\data\\maps\\map1.map", "new"));
        if (allMoved) {
            ASSERT_TRUE(MoveFileW(WideFromLobby(folder + "\\data\\maps\\map1.map").c_str(),
                                  WideFromLobby(kept + "\\data\\maps\\map1.map").c_str()));
            ASSERT_TRUE(MoveFileW(WideFromLobby(staging + "\\data\\maps\\map1.map").c_str(),
                                  WideFromLobby(folder + "\\data\\maps\\map1.map").c_str()));
        }
        const std::wstring record =
            L"lumo-install 103\nR readme.txt\nR data\\level1.dat\nR data\\maps\\map1.map\nend\n";
        ASSERT_TRUE(WriteWholeFile(folder + ".~lumo-plan",
                                   std::string(reinterpret_cast<const char*>(record.data()),
                                               record.size() * sizeof(wchar_t))));
        EXPECT_TRUE(FinishInterruptedInstall(WideFromLobby(folder + "\\"), allMoved ? 103 : 101)) << name;
        if (allMoved) {
            for (const char* file : {"readme.txt", "data\\level1.dat", "data\\maps\\map1.map"})
                EXPECT_EQ(ReadWholeFile(folder + "\\" + file), "new") << name << " " << file;
        } else {
            EXPECT_EQ(FolderContents(folder), before) << name;
        }
        for (const char* beside : {".~lumo-new", ".~lumo-old", ".~lumo-done", ".~lumo-plan"})
            EXPECT_FALSE(PathExists(folder + beside)) << name << beside;
    }
}

// Links to a folder outside, made by run_upgrade_tests.py as the work
// places beside a component's folder, inside them, and as a recorded
// entry. Whatever becomes of the link, the file outside stays and nothing
// of it comes into the folder; where the system removes a link as itself
// (not Wine, which opens a symlink's target whatever the flags) the link is
// gone, and under Wine the install says that a work place is left.
TEST(UpgradeRun, LinksBesideAndInTheFolderAreNeverGoneThrough)
{
    struct Case {
        const char* name;
        const char* link;           // below the case's folder
        int recordedVersion;        // 0: no record
        stPlannedEntry recorded;    // the record's one entry
        bool commit;                // the install's own commit, not the next start's
    } cases[] = {
        {"new", "game.~lumo-new", 0, {}, false},
        {"done", "game.~lumo-done", 0, {}, false},
        {"old", "game.~lumo-old", 0, {}, false},
        {"plan", "game.~lumo-plan", 0, {}, false},
        {"old_recorded", "game.~lumo-old", 105, {PlannedChange::kReplacedFile, L"keep.txt"}, false},
        {"old_committed", "game.~lumo-old", 101, {PlannedChange::kReplacedFile, L"keep.txt"}, false},
        {"commit", "game.~lumo-old", 105, {PlannedChange::kReplacedFile, L"keep.txt"}, true},
        {"entry", "game\\linkdir", 105, {PlannedChange::kNewFolder, L"linkdir"}, false},
        {"inside_new", "game.~lumo-new\\inner", 0, {}, false},
        {"inside_old", "game.~lumo-old\\inner", 105, {PlannedChange::kReplacedFile, L"inner\\keep.txt"}, false},
    };
    for (const Case& c : cases) {
        const std::string base = FixtureFolder() + "links\\" + c.name + "\\";
        ASSERT_TRUE(PathExists(base + c.link)) << c.name;
        if (c.recordedVersion) {
            stInstallPlan plan;
            plan.version = c.recordedVersion;
            plan.entries.push_back(c.recorded);
            ASSERT_TRUE(WriteInstallRecord(base + "game.~lumo-plan", plan));
        }
        const std::wstring folder = WideFromLobby(base + "game\\");
        bool finished = true;
        if (c.commit)
            CommitInstall(folder);
        else
            finished = FinishInterruptedInstall(folder, 101);
        EXPECT_EQ(ReadWholeFile(base + "outside\\keep.txt"), "outside") << c.name;
        EXPECT_FALSE(PathExists(base + "game\\keep.txt")) << c.name;
        EXPECT_FALSE(PathExists(base + "game\\inner\\keep.txt")) << c.name;
        EXPECT_EQ(PathExists(base + c.link), RunningUnderWine()) << c.name;
        if (!c.commit) {
            EXPECT_EQ(finished, !RunningUnderWine()) << c.name;
        }
    }
}

// The component's key made one that only lets anyone read it, as a key
// whose rights an administrator narrowed; its rights come back when the
// object ends, so that the key can be removed.
class CReadOnlyKey
{
public:
    explicit CReadOnlyKey(const std::string& component)
        : m_key(L"SOFTWARE\\Corvantis\\LumoGame\\" + WideFromLobby(component))
    {
        m_narrowed = SetRights(L"D:P(A;;KR;;;WD)");
    }
    ~CReadOnlyKey() { SetRights(L"D:P(A;;KA;;;WD)"); }
    bool Narrowed() const { return m_narrowed; }

private:
    bool SetRights(const wchar_t* sddl)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, m_key.c_str(), 0, WRITE_DAC | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
            return false;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        bool set = ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr) &&
                   RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
        LocalFree(descriptor);
        RegCloseKey(key);
        return set;
    }

    std::wstring m_key;
    bool m_narrowed = false;
};

// VERSION cannot be written: the install is not committed but undone, so
// the folder keeps the version the registry names, and the run fails (the
// user is told "升级失败,请重试!").
TEST(UpgradeRun, AVersionThatCannotBeRecordedUndoesTheInstall)
{
    stRunningAgent runningAgent;
    stInstalled game("upgtest_quiet", 101);
    ASSERT_TRUE(WriteWholeFile(game.File("readme.txt"), "version 101\r\n"));
    ASSERT_TRUE(game.manager.LoadUpgradeList());
    ASSERT_TRUE(game.manager.DownloadPackages());
    {
        CReadOnlyKey readOnly("upgtest_quiet");
        ASSERT_TRUE(readOnly.Narrowed());
        // The key really refuses the agent's write.
        HKEY key = nullptr;
        ASSERT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Corvantis\\LumoGame\\upgtest_quiet", 0,
                                KEY_SET_VALUE | KEY_WOW64_64KEY, &key),
                  ERROR_SUCCESS);
        DeleteFileW(WideFromLobby(game.folder + ".~lumo-log").c_str());
        EXPECT_FALSE(game.manager.ApplyPackages());
    }
    EXPECT_EQ(game.record.Number("VERSION"), 101);
    EXPECT_EQ(ReadWholeFile(game.File("readme.txt")), "version 101\r\n");
    EXPECT_FALSE(PathExists(game.File("data")));
    // The log names the step, the value and the registry's refusal.
    const std::string entry = ReadWholeFile(game.folder + ".~lumo-log");
    for (const char* text : {"版本 103 的安装失败于: 记录版本",
                             "HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvantis\\LumoGame\\upgtest_quiet\\VERSION: 错误 5 "})
        EXPECT_NE(entry.find(text), std::string::npos) << "no \"" << text << "\" in\n" << entry;
    for (const char* beside : {".~lumo-new", ".~lumo-old", ".~lumo-done", ".~lumo-plan"})
        EXPECT_FALSE(PathExists(game.folder + beside)) << beside;
}

// The agent's own program is no program (its start test cannot start it):
// the install is undone, and the log gives the system's text of the error
// with the program's path where the text has its insert.
TEST(UpgradeRun, AStartTestThatCannotStartIsLoggedWithTheSystemsText)
{
    stRunningAgent runningAgent;
    stInstalled game("upgtest_quiet", 101);
    ASSERT_TRUE(WriteWholeFile(game.File("readme.txt"), "version 101\r\n"));
    ASSERT_TRUE(WriteWholeFile(game.File("LumoUpgrade.exe"), "no program"));
    ASSERT_TRUE(game.manager.LoadUpgradeList());
    ASSERT_TRUE(game.manager.DownloadPackages());
    DeleteFileW(WideFromLobby(game.folder + ".~lumo-log").c_str());
    EXPECT_FALSE(game.manager.ApplyPackages());
    EXPECT_EQ(game.record.Number("VERSION"), 101);
    EXPECT_EQ(ReadWholeFile(game.File("readme.txt")), "version 101\r\n");
    const std::string entry = ReadWholeFile(game.folder + ".~lumo-log");
    const std::string program = game.File("LumoUpgrade.exe");
    EXPECT_NE(entry.find("版本 103 的安装失败于: 启动测试"), std::string::npos) << entry;
    EXPECT_NE(entry.find(program + ": 错误 193 ("), std::string::npos) << entry;
    EXPECT_EQ(entry.find("%1"), std::string::npos) << entry;
}

// A package whose entry data\maps\keep.txt passes a link: the component's
// own subfolder, a folder below a real one, and the component folder's
// parent. The install is refused before anything changes, inside the
// folder or outside it.
TEST(UpgradeRun, APackagePathPassingALinkIsRefusedBeforeAnythingChanges)
{
    struct Case {
        const char* name;
        const char* link;
    } cases[] = {
        {"subfolder", "game\\data"},
        {"middle", "game\\data\\maps"},
        {"parent", "game\\data"},
    };
    for (const Case& c : cases) {
        const std::string base = LinkPathCase(c.name);
        stInstalled game("upgtest_linkpath", 101, 0, base + "game");
        ASSERT_TRUE(game.manager.LoadUpgradeList()) << c.name;
        ASSERT_TRUE(game.manager.DownloadPackages()) << c.name;
        DeleteFileW(WideFromLobby(game.folder + ".~lumo-log").c_str());
        EXPECT_FALSE(game.manager.ApplyPackages()) << c.name;
        // The log names the step, the entry's path and the part that is a link.
        const std::string entry = ReadWholeFile(game.folder + ".~lumo-log");
        for (const std::string& text : {std::string("版本 102 的安装失败于: 暂存升级包"),
                                        ": 路径经过链接 " + base + c.link + "\r\n"})
            EXPECT_NE(entry.find(text), std::string::npos) << c.name << ": no \"" << text << "\" in\n" << entry;
        EXPECT_EQ(game.record.Number("VERSION"), 101) << c.name;
        EXPECT_EQ(ReadWholeFile(game.File("readme.txt")), "version 101\r\n") << c.name;
        ExpectOutsideUntouched(base, c.name);
        EXPECT_TRUE(PathExists(base + c.link)) << c.name;
        for (const char* beside : {".~lumo-new", ".~lumo-old", ".~lumo-done", ".~lumo-plan"})
            EXPECT_FALSE(PathExists(game.folder + beside)) << c.name << beside;
    }
}

// Record entries whose path passes a link (game\link to a folder outside,
// game\up to the component folder's parent), as the next start finds them:
// the install is undone or committed without going through the link, the
// link stays, and the record goes.
TEST(UpgradeRun, RecordEntriesPassingALinkAreSkipped)
{
    struct Case {
        const char* name;
        const char* base;
        PlannedChange change;
        const wchar_t* relative;
        int installed;  // below 105 the install is undone, otherwise committed
    } cases[] = {
        {"F through a link", "record", PlannedChange::kNewFile, L"link\\keep.txt", 101},
        {"D through a link", "record", PlannedChange::kNewFolder, L"link\\sub", 101},
        {"R through a link", "record", PlannedChange::kReplacedFile, L"link\\keep.txt", 101},
        {"R through a link, committed", "record", PlannedChange::kReplacedFile, L"link\\keep.txt", 105},
        {"F through the parent", "record_parent", PlannedChange::kNewFile, L"up\\beside.txt", 101},
        {"D through the parent", "record_parent", PlannedChange::kNewFolder, L"up\\other", 101},
        {"R through the parent", "record_parent", PlannedChange::kReplacedFile, L"up\\maps\\keep.txt", 101},
    };
    for (const Case& c : cases) {
        const std::string base = LinkPathCase(c.base);
        const std::string folder = base + "game";
        stInstallPlan plan;
        plan.version = 105;
        plan.entries.push_back({c.change, c.relative});
        ASSERT_TRUE(WriteInstallRecord(folder + ".~lumo-plan", plan)) << c.name;
        if (c.change == PlannedChange::kReplacedFile) {
            const std::string kept = folder + ".~lumo-old\\" + LobbyFromWide(c.relative);
            std::filesystem::create_directories(WideFromLobby(kept.substr(0, kept.rfind('\\'))));
            ASSERT_TRUE(WriteWholeFile(kept, "kept by the install")) << c.name;
        }
        EXPECT_TRUE(FinishInterruptedInstall(WideFromLobby(folder + "\\"), c.installed)) << c.name;
        ExpectOutsideUntouched(base, c.name);
        EXPECT_TRUE(PathExists(base + (std::string(c.base) == "record" ? "game\\link" : "game\\up"))) << c.name;
        for (const char* beside : {".~lumo-new", ".~lumo-old", ".~lumo-done", ".~lumo-plan"})
            EXPECT_FALSE(PathExists(folder + beside)) << c.name << beside;
    }
}

// The gate's moves with a link in the middle of either name (game\data\maps
// leads to outside): refused, nothing moves into or out of the link.
TEST(FolderGate, AMovePassingALinkIsRefused)
{
    const std::string base = LinkPathCase("gate_move");
    const CFolderGate gate = CFolderGate::Over(WideFromLobby(base + "game"));
    struct Case {
        const char* name;
        const char* from;
        const char* to;
    } cases[] = {
        {"a file out of the link", "game\\data\\maps\\keep.txt", "game\\taken.txt"},
        {"a folder out of the link", "game\\data\\maps\\sub", "game\\sub"},
        {"a file into the link", "game\\readme.txt", "game\\data\\maps\\readme.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(gate.Move(WideFromLobby(base + c.from), WideFromLobby(base + c.to),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
            << c.name;
        EXPECT_FALSE(PathExists(base + c.to)) << c.name;
    }
    EXPECT_EQ(ReadWholeFile(base + "game\\readme.txt"), "version 101\r\n");
    ExpectOutsideUntouched(base, "gate_move");
}

// A folder that is not there when the gate looks, which another process
// makes a link to a folder outside and removes again round after round
// (run_upgrade_tests.py's race\place\missing), while the gate opens a file
// in it 20,000 times, each time a gate of its own: the gate holds nothing
// there, so it answers for nothing there, and never writes outside.
TEST(FolderGate, AFolderThatAppearsAfterTheLookIsNeverWrittenThrough)
{
    const std::string race = FixtureFolder() + "race\\";
    const std::wstring file = WideFromLobby(race + "place\\missing\\written.txt");
    ASSERT_TRUE(WriteWholeFile(race + "go", "go"));
    int opened = 0;
    for (int open = 0; open < 20000; ++open) {
        const HANDLE handle = CFolderGate::Over(WideFromLobby(race + "place"))
                                  .Open(file, GENERIC_WRITE, 0, CREATE_ALWAYS);
        if (handle != INVALID_HANDLE_VALUE) {
            ++opened;
            DWORD written = 0;
            WriteFile(handle, "x", 1, &written, nullptr);
            CloseHandle(handle);
        }
    }
    ASSERT_TRUE(DeleteFileW(WideFromLobby(race + "go").c_str()));
    std::string rounds;
    for (int wait = 0; wait < 200 && (rounds = ReadWholeFile(race + "rounds")).empty(); ++wait)
        Sleep(50);
    EXPECT_GT(std::atoi(rounds.c_str()), 0) << "the link was never made";
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(PathExists(race + "outside\\written.txt"));
    EXPECT_EQ(FolderContents(race + "outside").size(), 0u);
}

// A recorded install whose kept file is held open (a virus scanner, a
// viewer) while it is committed: the record stays until the file can go,
// so the next start drops it rather than putting it back.
TEST(UpgradeRun, RecordStaysUntilTheKeptFilesAreGone)
{
    for (const bool byTheInstall : {true, false}) {
        const std::string folder = FreshFolder(byTheInstall ? "held-commit" : "held-recovery");
        const std::wstring wideFolder = WideFromLobby(folder + "\\");
        ASSERT_TRUE(WriteWholeFile(folder + "\\readme.txt", "version 103\r\n"));
        RemoveTree(folder + ".~lumo-old");
        CreateDirectoryW(WideFromLobby(folder + ".~lumo-old").c_str(), nullptr);
        ASSERT_TRUE(WriteWholeFile(folder + ".~lumo-old\\readme.txt", "version 101\r\n"));
        stInstallPlan plan;
        plan.version = 103;
        plan.entries.push_back({PlannedChange::kReplacedFile, L"readme.txt"});
        ASSERT_TRUE(WriteInstallRecord(folder + ".~lumo-plan", plan));
        HANDLE held = CreateFileW(WideFromLobby(folder + ".~lumo-old\\readme.txt").c_str(), GENERIC_READ,
                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        if (byTheInstall)
            CommitInstall(wideFolder);
        else
            EXPECT_FALSE(FinishInterruptedInstall(wideFolder, 103));
        EXPECT_TRUE(PathExists(folder + ".~lumo-plan")) << byTheInstall;
        CloseHandle(held);

        EXPECT_TRUE(FinishInterruptedInstall(wideFolder, 103)) << byTheInstall;
        EXPECT_EQ(ReadWholeFile(folder + "\\readme.txt"), "version 103\r\n") << byTheInstall;
        for (const char* beside : {".~lumo-new", ".~lumo-old", ".~lumo-done", ".~lumo-plan"})
            EXPECT_FALSE(PathExists(folder + beside)) << byTheInstall << beside;
    }
}

// The storages and streams of a package, nested ones included, count
// against what a package may hold.
TEST(PackageStorage, PackagesHoldNoMoreElementsThanAllowed)
{
    constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    Microsoft::WRL::ComPtr<ILockBytes> bytes;
    ASSERT_TRUE(SUCCEEDED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)));
    Microsoft::WRL::ComPtr<IStorage> package;
    ASSERT_TRUE(SUCCEEDED(StgCreateDocfileOnILockBytes(bytes.Get(), kCreate, 0, &package)));
    {
        Microsoft::WRL::ComPtr<IStream> file;
        Microsoft::WRL::ComPtr<IStorage> data;
        ASSERT_TRUE(SUCCEEDED(package->CreateStream(L"a.txt", kCreate, 0, 0, &file)));
        ASSERT_TRUE(SUCCEEDED(package->CreateStorage(L"data", kCreate, 0, 0, &data)));
        file.Reset();
        ASSERT_TRUE(SUCCEEDED(data->CreateStream(L"b.txt", kCreate, 0, 0, &file)));
    }
    EXPECT_TRUE(CheckPackageNames(package.Get(), L"C:\\game", 3));
    EXPECT_FALSE(CheckPackageNames(package.Get(), L"C:\\game", 2));
}

TEST(UpgradeRun, TruncatedPackageOpensButItsStreamFallsShort)
{
    // The fixture must reach the stream copy: the cut package still opens.
    const std::string folder = FreshFolder("truncated-cab");
    const CFolderGate gate = CFolderGate::Over(WideFromLobby(folder));
    const CHeldFile cabinet = HoldCopy(FixtureFolder() + "cabs\\truncated.cab", gate, folder + "\\103.cab");
    CCabExtractor extractor;
    CCabExtractor::SetDestination(folder);
    CHeldFile packageFile;
    ASSERT_TRUE(extractor.Extract(cabinet, "103.pak", gate, packageFile));
    Microsoft::WRL::ComPtr<IStorage> package;
    ASSERT_TRUE(SUCCEEDED(OpenPackageFile(packageFile.Handle(), &package)));
    const std::string target = FreshFolder("truncated-target");
    EXPECT_FALSE(ApplyPackageStorage(package.Get(), CFolderGate::Over(WideFromLobby(target)), WideFromLobby(target)));
    EXPECT_FALSE(PathExists(target + "\\big.bin"));  // no half-written file stays
}

TEST(UpgradeRun, RedirectWithinTheOriginStillUpgrades)
{
    stInstalled game("upgtest_redirect_same", 101);
    ExpectUpgradeTo103(game);
}

TEST(UpgradeRun, CabinetDownloadStopsAtAForeignRedirect)
{
    stInstalled game("upgtest_redirect_foreign", 101);
    ASSERT_TRUE(game.manager.LoadUpgradeList());
    const AddressFilter accept = [&](const stHttpAddress& address) { return game.manager.IsAcceptedAddress(address); };
    const stSchemeSessions sessions = OpenAgentSessions();
    const std::string folder = FreshFolder("redirected");
    const CFolderGate gate = CFolderGate::Over(WideFromLobby(folder));
    const std::string path = folder + "\\103.cab";
    const std::string before = RecordedRequests();
    {
        CHeldFile cabinet = CHeldFile::Create(gate, WideFromLobby(path));
        EXPECT_FALSE(DownloadCabinet(sessions, WebBase() + "pkg/upgtest_redirect_foreign/103.cab", gate, cabinet, accept));
        EXPECT_EQ(ReadWholeFile(path), "");
    }
    EXPECT_EQ(RecordedRequests().substr(before.size()).find("Host: localhost"), std::string::npos);
    // The same address is fetched when the filter accepts the other host.
    {
        CHeldFile cabinet = CHeldFile::Create(gate, WideFromLobby(path));
        EXPECT_TRUE(DownloadCabinet(sessions, WebBase() + "pkg/upgtest_redirect_foreign/103.cab", gate, cabinet,
                                    [](const stHttpAddress&) { return true; }));
    }
    EXPECT_EQ(ReadWholeFile(path), ReadWholeFile(FixtureFolder() + "cabs\\103.cab"));
}

// A body is held to what was announced: the answer's own length, or the
// size query's when the answer has none; the failure's error says which
// bound it broke.
TEST(UpgradeRun, ACabinetIsHeldToTheLengthAnnouncedForIt)
{
    const stSchemeSessions sessions = OpenAgentSessions();
    const std::string folder = FreshFolder("announced");
    const CFolderGate gate = CFolderGate::Over(WideFromLobby(folder));
    const std::string path = folder + "\\103.cab";
    const std::string bytes = ReadWholeFile(FixtureFolder() + "cabs\\103.cab");
    const auto any = [](const stHttpAddress&) { return true; };
    struct Case {
        const char* address;  // below the web base
        std::uint64_t queried;
        DWORD error;          // ERROR_SUCCESS: the whole cabinet arrives
    } cases[] = {
        {"pkg/upgtest_nolen/103.cab", 0, ERROR_SUCCESS},  // no length: the ceiling
        {"pkg/upgtest_nolen/103.cab", bytes.size(), ERROR_SUCCESS},
        {"pkg/upgtest_nolen/103.cab", bytes.size() - 1, ERROR_FILE_TOO_LARGE},
        {"pkg/upgtest_dl_short/103.cab", 0, ERROR_HANDLE_EOF},
        {"pkg/upgtest_main/103.cab", bytes.size() - 1, ERROR_SUCCESS},  // the answer's own length holds
        // ...but a size query told more than the ceiling refuses the cabinet
        // before it is asked for.
        {"pkg/upgtest_main/103.cab", g_DownloadBounds.mostCabinetBytes + 1, ERROR_FILE_TOO_LARGE},
    };
    for (const Case& c : cases) {
        CHeldFile cabinet = CHeldFile::Create(gate, WideFromLobby(path));
        const bool whole = DownloadCabinet(sessions, WebBase() + c.address, gate, cabinet, any, c.queried);
        EXPECT_EQ(whole ? DWORD(ERROR_SUCCESS) : GetLastError(), c.error) << c.address << " " << c.queried;
        cabinet.Close();
        if (whole) {
            EXPECT_EQ(ReadWholeFile(path), bytes) << c.address;
        }
    }
}

// Every request of the agent ends on its own clock when the server sends
// nothing for the stall time (shortened here; the servers hold a minute):
// the list whose head came, the size query and the download of a cabinet
// whose server never answers.
TEST(UpgradeRun, ServersThatStallAreGivenUpOnTheAgentsClock)
{
    struct stShortStall
    {
        stShortStall() { g_DownloadBounds.stallMs = 1000; }
        ~stShortStall() { g_DownloadBounds = stDownloadBounds(); }
    } shortStall;
    const ULONGLONG start = GetTickCount64();
    CUpgradeManager list(CommandLine("upgtest_list", 0, WebBase() + "lists/silent.xml"));
    EXPECT_FALSE(list.LoadUpgradeList());

    stInstalled game("upgtest_dl_hold", 101);
    CMessageSink sink;
    game.manager.SetNotifyWindow(sink.Get());
    ASSERT_TRUE(game.manager.LoadUpgradeList());
    EXPECT_FALSE(game.manager.DownloadPackages());
    EXPECT_EQ(sink.Take(WM_UPG_TOTAL_SIZE), 800);  // the size query gave up: the fallback total
    EXPECT_LT(GetTickCount64() - start, 30000u) << "a stalled request waited for its server";
}

// Addresses whose text names the web base and, after an "@", a second host
// that serves the same files: as a cabinet's redirect, as the list's
// package base and as the list's redirect. Whatever the form, the second
// host is never asked.
TEST(UpgradeRun, AddressesNamingTwoHostsNeverReachTheSecond)
{
    const std::string other = TestEnvironment("LUMO_OTHER_HOST");
    ASSERT_FALSE(other.empty());
    ASSERT_EQ(RecordedRequests(other), "");
    CTestRecord record("upgtest_list");
    for (const char* form : {"query", "fragment", "user", "backslash", "pathquery"}) {
        for (const char* use : {"redirect", "base"}) {
            const std::string component = std::string("upgtest_2h_") + use + "_" + form;
            stInstalled game(component, 101);
            ASSERT_TRUE(game.manager.LoadUpgradeList()) << component;
            EXPECT_FALSE(game.manager.DownloadPackages()) << component;
            EXPECT_FALSE(PathExists(game.manager.GetTempFolder() + "103.pak")) << component;
            EXPECT_EQ(RecordedRequests(other), "") << component;
        }
        CUpgradeManager list(CommandLine("upgtest_list", 0, WebBase() + "lists/2h-" + form + ".xml"));
        EXPECT_FALSE(list.LoadUpgradeList()) << form;
        EXPECT_EQ(RecordedRequests(other), "") << form;
    }
}

// A package base with line ends in it (the list writes them as character
// references): no request carries them as lines of its own, and the host
// they name is never asked.
TEST(UpgradeRun, ControlCharactersInThePackageBaseNeverReachARequest)
{
    const std::string other = TestEnvironment("LUMO_OTHER_HOST");
    ASSERT_FALSE(other.empty());
    stInstalled game("upgtest_crlf_base", 101);
    ASSERT_TRUE(game.manager.LoadUpgradeList());
    ASSERT_NE(game.manager.GetPackageBase().find("\r\n"), std::string::npos);
    EXPECT_FALSE(game.manager.DownloadPackages());
    EXPECT_EQ(RecordedRequests().find("X-Injected"), std::string::npos);
    EXPECT_EQ(RecordedRequests(other), "");
}

TEST(UpgradeRun, NothingGoesIntoTheInternetCache)
{
    stInstalled game("upgtest_quiet", 101);
    ASSERT_TRUE(game.manager.LoadUpgradeList());
    ASSERT_TRUE(game.manager.DownloadPackages());
    for (const std::string& url : {ListUrl("upgtest_quiet"), PackageUrl(game.manager.GetPackageBase(), 103)}) {
        DWORD size = 0;
        EXPECT_FALSE(GetUrlCacheEntryInfoW(WideFromLobby(url).c_str(), nullptr, &size)) << url;
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << url;
    }
}

TEST(UpgradeRun, ServerWithoutContentLengthIsAskedThreeTimes)
{
    stInstalled game("upgtest_nolen", 101);
    CMessageSink sink;
    game.manager.SetNotifyWindow(sink.Get());
    const std::string before = RecordedRequests();
    ASSERT_TRUE(game.manager.LoadUpgradeList());
    ASSERT_TRUE(game.manager.DownloadPackages());
    EXPECT_EQ(sink.Take(WM_UPG_TOTAL_SIZE), 0);
    const std::string requests = RecordedRequests().substr(before.size());
    size_t count = 0;
    for (size_t at = requests.find("GET /pkg/upgtest_nolen/103.cab"); at != std::string::npos;
         at = requests.find("GET /pkg/upgtest_nolen/103.cab", at + 1))
        ++count;
    EXPECT_EQ(count, 4u);  // three size queries and the download
    ASSERT_TRUE(game.manager.ApplyPackages());
    EXPECT_EQ(game.record.Number("VERSION"), 103);
}

TEST(UpgradeRun, UnreachableSizeQueryFallsBackTo800Kb)
{
    stInstalled game("upgtest_fallback", 101);
    CMessageSink sink;
    game.manager.SetNotifyWindow(sink.Get());
    // The unreachable host is one of the portal's web bases.
    const std::string sceneConfig = GetAppFolder() + "SceneConfig.xml";
    ASSERT_TRUE(WriteWholeFile(sceneConfig,
                               "<SceneConfig><weburls><weburl config=\"http://127.0.0.1:9/\"/></weburls></SceneConfig>"));
    ASSERT_TRUE(game.manager.LoadUpgradeList());
    EXPECT_FALSE(game.manager.DownloadPackages());
    DeleteFileW(WideFromLobby(sceneConfig).c_str());
    EXPECT_EQ(sink.Take(WM_UPG_TOTAL_SIZE), 800);
}

TEST(UpgradeRun, PackagesComeOnlyFromTheListsHostOrAWebBase)
{
    stInstalled game("upgtest_foreign", 101);
    const std::string before = RecordedRequests();
    ASSERT_TRUE(game.manager.LoadUpgradeList());
    EXPECT_FALSE(game.manager.DownloadPackages());
    EXPECT_EQ(RecordedRequests().substr(before.size()).find("/pkg/"), std::string::npos);
    EXPECT_FALSE(game.manager.ApplyPackages());
    EXPECT_EQ(game.record.Number("VERSION"), 101);
}

// A file of the portal's configuration beside the program, as the lobby
// leaves it there, removed again when the object ends.
class CPortalFile
{
public:
    CPortalFile(const std::string& name, const std::string& text) : m_path(GetAppFolder() + name)
    {
        WriteWholeFile(m_path, text);
    }
    ~CPortalFile() { DeleteFileW(WideFromLobby(m_path).c_str()); }
    CPortalFile(const CPortalFile&) = delete;
    CPortalFile& operator=(const CPortalFile&) = delete;

private:
    std::string m_path;
};

std::string HallConfigNaming(const std::string& downloadBase)
{
    return "<config><loginsrvlist/><upgradesrvcfg><upgradesrv isp=\"1\" ip=\"http://127.0.0.1:9/\"/>"
           "<upgradesrv isp=\"2\" ip=\"" + downloadBase + "\"/></upgradesrvcfg></config>";
}

// The same server under the name "localhost" stands for the portal's
// download host.
std::string DownloadHost() { return "http://localhost:" + WebBase().substr(WebBase().rfind(':') + 1); }

TEST(UpgradeRun, CabinetsFromADownloadBaseOfThePortalsConfiguration)
{
    struct Case {
        const char* downloadBase;
        BOOL downloaded;
    } cases[] = {
        {"", TRUE},                         // the download host itself
        {"http://localhost:9/", FALSE},     // the same name on another port
        {"http://localhost.example/", FALSE},
    };
    for (const Case& c : cases) {
        const std::string base = *c.downloadBase ? c.downloadBase : DownloadHost();
        CPortalFile config("config.xml", HallConfigNaming(base));
        stInstalled game("upgtest_foreign", 101);
        ASSERT_TRUE(game.manager.LoadUpgradeList()) << base;
        EXPECT_EQ(game.manager.DownloadPackages(), c.downloaded) << base;
        EXPECT_EQ(game.manager.ApplyPackages(), c.downloaded) << base;
        EXPECT_EQ(game.record.Number("VERSION"), c.downloaded ? 103 : 101) << base;
    }
}

TEST(UpgradeRun, RedirectFromHttpToHttpsOnTheSameHostStillUpgrades)
{
    // The download host is "localhost": Wine checks a certificate's DNS
    // names only, never its address entries.
    ASSERT_TRUE(CPortalAuthorityEnvironment::IsTrusted()) << "run with --tls-der";
    CPortalFile config("config.xml", HallConfigNaming(DownloadHost() + "/"));
    stInstalled game("upgtest_redirect_https", 101);
    ExpectUpgradeTo103(game);
}

// tinyproxy's host (on 127.0.0.1) by a name of its own: Wine's WinHTTP
// sends a request whose server has the proxy's host name as if it went
// direct, only to the proxy's port; the rows' servers are "127.0.0.1" and
// "localhost".
std::string ProxyName() { return "127.1"; }

// How many requests of the path reached the web base through tinyproxy,
// which names itself in a Via header.
int RequestsThroughTheProxy(const std::string& path)
{
    const std::string requests = RecordedRequests();
    int through = 0;
    for (std::size_t at = requests.find("GET " + path + " "); at != std::string::npos;
         at = requests.find("GET " + path + " ", at + 1)) {
        const std::size_t end = requests.find("\r\n\r\n", at);
        const std::size_t via = requests.find("\r\nVia: ", at);
        if (via < end && requests.find("tinyproxy", via) < requests.find("\r\n", via + 2))
            ++through;
    }
    return through;
}

// The user's proxy setting read for each request's scheme: one proxy for
// every scheme, one per scheme, entries apart by ";" or blanks, with the
// proxy's own scheme before it; a SOCKS proxy, which WinHTTP does not
// speak, is no proxy; the bypass list, its entries apart by ";" and
// blanks. The cabinet's request shows whether it came through the proxy.
TEST(UpgradeRun, TheUsersProxyIsTakenForEachRequestsScheme)
{
    const std::string port = TestEnvironment("LUMO_HTTP_PROXY_PORT");
    ASSERT_FALSE(port.empty());
    const std::string proxy = ProxyName() + ":" + port;
    const std::string nowhere = "127.0.0.1:1";
    struct Case {
        std::string setting, bypass;
        bool throughProxy;
    } cases[] = {
        {proxy, "", true},
        {"http=" + proxy + ";https=" + proxy, "", true},
        {" https=" + nowhere + "  HTTP=http://" + proxy + " ;", "", true},
        {"socks=" + nowhere, "", false},
        {"socks=" + nowhere + ";ftp=" + nowhere, "", false},
        {nowhere, "<local>; 127.0.0.1", false},
    };
    const std::string cabinet = "/pkg/upgtest_quiet/103.cab";
    for (const Case& c : cases) {
        SCOPED_TRACE("proxy \"" + c.setting + "\", bypass \"" + c.bypass + "\"");
        CUserProxySetting setting(c.setting, c.bypass);
        const int before = RequestsThroughTheProxy(cabinet);
        stInstalled game("upgtest_quiet", 101);
        ExpectUpgradeTo103(game);
        EXPECT_EQ(RequestsThroughTheProxy(cabinet) - before, c.throughProxy ? 1 : 0);
    }
}

// A redirect to HTTPS takes the setting's entry for HTTPS: through the
// proxy (a tunnel), or to nowhere.
TEST(UpgradeRun, ARedirectToHttpsTakesTheProxyForHttps)
{
    ASSERT_TRUE(CPortalAuthorityEnvironment::IsTrusted()) << "run with --tls-der";
    const std::string proxy = ProxyName() + ":" + TestEnvironment("LUMO_HTTP_PROXY_PORT");
    struct Case {
        std::string setting;
        BOOL downloaded;
    } cases[] = {
        {"http=" + proxy + ";https=" + proxy, TRUE},
        {"http=" + proxy + ";https=127.0.0.1:1", FALSE},
    };
    CPortalFile config("config.xml", HallConfigNaming(DownloadHost() + "/"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        CUserProxySetting setting(c.setting, "");
        stInstalled game("upgtest_redirect_https", 101);
        ASSERT_TRUE(game.manager.LoadUpgradeList());
        EXPECT_EQ(game.manager.DownloadPackages(), c.downloaded);
        EXPECT_EQ(game.manager.ApplyPackages(), c.downloaded);
        EXPECT_EQ(game.record.Number("VERSION"), c.downloaded ? 103 : 101);
    }
}

TEST(UpgradeRun, FolderUnderAReadOnlyParentIsUpgradedInPlace)
{
    if (TestEnvironment("LUMO_LOCKED_PARENT") != "1")
        GTEST_SKIP() << "no folder that refuses new entries could be made here";
    const std::string folder = FixtureFolder() + "locked\\game";
    // The parent really refuses a new folder.
    ASSERT_FALSE(CreateDirectoryW(WideFromLobby(folder + ".~probe").c_str(), nullptr));
    struct Case {
        const char* component;
        BOOL applied;
        int version;
    } cases[] = {
        {"upgtest_collide", FALSE, 101},  // fails after six replaced files: all goes back
        {"upgtest_quiet", TRUE, 103},
    };
    WriteOldVersionFiles(folder);
    for (const Case& c : cases) {
        stInstalled game(c.component, 101, 0, folder);
        const auto before = FolderContents(folder);
        ASSERT_TRUE(game.manager.LoadUpgradeList()) << c.component;
        ASSERT_TRUE(game.manager.DownloadPackages()) << c.component;
        EXPECT_EQ(game.manager.ApplyPackages(), c.applied) << c.component;
        EXPECT_EQ(game.record.Number("VERSION"), c.version) << c.component;
        if (!c.applied) {
            EXPECT_EQ(FolderContents(folder), before) << c.component;
            // The log, which the parent does not take, is in the agent's
            // own temporary folder.
            EXPECT_NE(ReadWholeFile(game.manager.GetTempFolder() + "install.log").find("版本 103 的安装失败于"),
                      std::string::npos);
            continue;
        }
        EXPECT_EQ(ReadWholeFile(game.File("readme.txt")), "version 103\r\n");
        const auto after = FolderContents(folder);
        for (const auto& [path, bytes] : before)
            EXPECT_EQ(after.count(path) ? after.at(path) : "<gone>", bytes) << path;
        for (const auto& entry : after)
            EXPECT_NE(entry.first.rfind(".~lumo", 0), 0u) << entry.first;  // no work folder stays
    }
}

TEST(UpgradeRun, CabinetsWithUnsafeNamesAreRefusedWhole)
{
    for (const char* component : {"upgtest_cab_dotdot", "upgtest_cab_drive", "upgtest_cab_star", "upgtest_cab_parent"}) {
        stInstalled game(component, 101);
        ASSERT_TRUE(game.manager.LoadUpgradeList()) << component;
        EXPECT_FALSE(game.manager.DownloadPackages()) << component;
        EXPECT_FALSE(PathExists(game.manager.GetTempFolder() + "103.pak")) << component;
        EXPECT_FALSE(PathExists(game.manager.GetTempFolder() + "..\\x")) << component;
        EXPECT_FALSE(PathExists("C:\\x")) << component;
        EXPECT_FALSE(game.manager.ApplyPackages()) << component;
        EXPECT_EQ(game.record.Number("VERSION"), 101) << component;
    }
}

TEST(UpgradeRun, PackagesWithUnsafeNamesAreRefusedWhole)
{
    for (const char* component : {"upgtest_pak_star", "upgtest_pak_parent", "upgtest_pak_device", "upgtest_pak_dotdot",
                                  "upgtest_pak_drive"}) {
        stInstalled game(component, 101);
        ASSERT_TRUE(game.manager.LoadUpgradeList()) << component;
        ASSERT_TRUE(game.manager.DownloadPackages()) << component;
        EXPECT_FALSE(game.manager.ApplyPackages()) << component;
        EXPECT_FALSE(PathExists(game.File("good.txt"))) << component;
        EXPECT_FALSE(PathExists(game.folder + "\\..\\x")) << component;
        EXPECT_EQ(game.record.Number("VERSION"), 101) << component;
    }
}

// A host the portal's configuration does not name serves cabinets only when
// the component's publisher is recorded; the publisher must have signed them.
TEST(UpgradeRun, SignedCabinetsMustVerifyAndComeFromThePublisher)
{
    const std::string publisher = TestEnvironment("LUMO_PUBLISHER_A");
    ASSERT_EQ(publisher.size(), 64u);
    struct Case {
        const char* component;
        bool withPublisher;
        BOOL downloaded;
        bool asked;  // the cabinet was requested
    } cases[] = {
        {"upgtest_signed", true, TRUE, true},
        {"upgtest_signed", false, TRUE, true},
        {"upgtest_wrongpub", true, FALSE, true},
        {"upgtest_tampered", false, FALSE, true},
        {"upgtest_unsignedpub", true, FALSE, true},
        {"upgtest_unsignedpub", false, TRUE, true},
        {"upgtest_foreign_signed", true, TRUE, true},
        {"upgtest_foreign_signed", false, FALSE, false},
        {"upgtest_foreign_unsigned", true, FALSE, true},
        {"upgtest_foreign_unsigned", false, FALSE, false},
    };
    for (const Case& c : cases) {
        stInstalled game(c.component, 101);
        if (c.withPublisher)
            game.record.SetText("PUBLISHER", publisher);
        const std::string before = RecordedRequests();
        ASSERT_TRUE(game.manager.LoadUpgradeList()) << c.component;
        EXPECT_EQ(game.manager.DownloadPackages(), c.downloaded) << c.component << " " << c.withPublisher;
        EXPECT_EQ(PathExists(game.manager.GetTempFolder() + "103.pak"), c.downloaded == TRUE) << c.component;
        const std::string cabinet = std::string("/pkg/") + c.component + "/103.cab";
        EXPECT_EQ(RecordedRequests().substr(before.size()).find(cabinet) != std::string::npos, c.asked)
            << c.component << " " << c.withPublisher;
    }
    // A cabinet from such a host installs like any other.
    stInstalled game("upgtest_foreign_signed", 101);
    game.record.SetText("PUBLISHER", publisher);
    ExpectUpgradeTo103(game);
}

TEST(CabinetTrust, SignaturesAndPublishers)
{
    const std::string publisher = TestEnvironment("LUMO_PUBLISHER_A");
    const std::string folder = FreshFolder("trust");
    const CFolderGate gate = CFolderGate::Over(WideFromLobby(folder));
    const auto held = [&](const char* name) {
        return HoldCopy(FixtureFolder() + "cabs\\" + name, gate, folder + "\\" + name);
    };
    EXPECT_EQ(CabinetSignerHash(held("signed-a.cab")), publisher);
    const std::string other = CabinetSignerHash(held("signed-b.cab"));
    EXPECT_EQ(other.size(), 64u);
    EXPECT_NE(other, publisher);
    EXPECT_EQ(CabinetSignerHash(held("103.cab")), "");
    EXPECT_TRUE(IsCabinetTrusted(held("103.cab"), ""));
    EXPECT_FALSE(IsCabinetTrusted(held("103.cab"), publisher));
    EXPECT_TRUE(IsCabinetTrusted(held("signed-a.cab"), publisher));
    EXPECT_TRUE(IsCabinetTrusted(held("signed-a-mszip.cab"), publisher));
    // Wine 8 checks the signature of a signed cabinet but not the digest of
    // its content; Windows refuses the changed byte here. With a publisher
    // the agent's own digest check refuses it everywhere.
    if (!RunningUnderWine()) {
        EXPECT_EQ(CabinetSignerHash(held("tampered.cab")), "");
        EXPECT_FALSE(IsCabinetTrusted(held("tampered.cab"), ""));
    }
    for (const char* changed : {"tampered.cab", "tampered-cleared.cab", "redigested.cab", "copied-signature.cab"})
        EXPECT_FALSE(IsCabinetTrusted(held(changed), publisher)) << changed;
    // The digest inside the signature rewritten to the changed bytes, and a
    // copy of the signature on another package: the signer never signed
    // that digest, whether or not a publisher is named.
    for (const char* resigned : {"redigested.cab", "copied-signature.cab"}) {
        EXPECT_EQ(CabinetSignerHash(held(resigned)), "") << resigned;
        EXPECT_FALSE(IsCabinetTrusted(held(resigned), "")) << resigned;
    }
    EXPECT_TRUE(IsCabinetTrusted(held("signed-b.cab"), ""));
    EXPECT_FALSE(IsCabinetTrusted(held("signed-b.cab"), publisher));
}

// The agent's own signature check by itself, on what the system's check
// lets pass under Wine: a data block changed after signing, its checksum
// cleared so the cabinet still unpacks; the same with the digest inside
// the signature rewritten to match; the signer's signature value changed;
// and another package carrying a copy of the signature, re-digested the
// same way. Each fails at its own link.
TEST(CabinetSignatureCheck, EveryLinkFromTheSignersKeyToTheBytesIsChecked)
{
    const std::string folder = FreshFolder("digest");
    const CFolderGate gate = CFolderGate::Over(WideFromLobby(folder));
    const std::string publisher = TestEnvironment("LUMO_PUBLISHER_A");
    struct Case {
        const char* cabinet;
        DWORD result;
        const char* step;  // null: every link verified, signed by publisher A
    } cases[] = {
        {"signed-a.cab", ERROR_SUCCESS, nullptr},
        {"signed-a-mszip.cab", ERROR_SUCCESS, nullptr},
        {"tampered.cab", static_cast<DWORD>(TRUST_E_BAD_DIGEST), "核对升级包的摘要"},
        {"tampered-cleared.cab", static_cast<DWORD>(TRUST_E_BAD_DIGEST), "核对升级包的摘要"},
        {"redigested.cab", static_cast<DWORD>(TRUST_E_BAD_DIGEST), "核对签名的消息摘要"},
        {"copied-signature.cab", static_cast<DWORD>(TRUST_E_BAD_DIGEST), "核对签名的消息摘要"},
        {"signer-signature-changed.cab", static_cast<DWORD>(NTE_BAD_SIGNATURE), "核对签名者对签名属性的签名"},
        {"103.cab", static_cast<DWORD>(TRUST_E_NOSIGNATURE), "读取升级包的签名"},
    };
    for (const Case& c : cases) {
        const CHeldFile cabinet = HoldCopy(FixtureFolder() + "cabs\\" + c.cabinet, gate, folder + "\\" + c.cabinet);
        CFileView view;
        ASSERT_TRUE(view.Map(cabinet.Handle())) << c.cabinet;
        const stCabinetSignatureCheck check = CheckCabinetSignature(view);
        EXPECT_EQ(check.error, c.result) << c.cabinet;
        EXPECT_STREQ(check.step, c.step) << c.cabinet;
        EXPECT_EQ(check.signerHash, c.step ? "" : publisher) << c.cabinet;
    }
}

TEST(CabExtractor, TakesOnlyThePackageFromAHeldCabinet)
{
    const std::string folder = FreshFolder("extractor");
    const CFolderGate gate = CFolderGate::Over(WideFromLobby(folder));
    CCabExtractor extractor;
    CCabExtractor::SetDestination(folder);
    EXPECT_EQ(CCabExtractor::GetDestination(), folder + "\\");
    const auto extract = [&](const CHeldFile& cabinet, const std::string& name) {
        CHeldFile package;
        return extractor.Extract(cabinet, name, gate, package) && package.IsOpen();
    };
    ASSERT_TRUE(WriteWholeFile(folder + "\\no.bin", "MSCF but not really"));
    EXPECT_FALSE(extract(HoldCopy(folder + "\\no.bin", gate, folder + "\\no.cab"), "no.pak"));
    const CHeldFile cabinet = HoldCopy(FixtureFolder() + "cabs\\105.cab", gate, folder + "\\105.cab");
    EXPECT_FALSE(extract(cabinet, "103.pak"));  // it holds another name
    EXPECT_FALSE(PathExists(folder + "\\103.pak"));
    EXPECT_TRUE(extract(cabinet, "105.pak"));
    EXPECT_TRUE(PathExists(folder + "\\105.pak"));
    const CHeldFile extra = HoldCopy(FixtureFolder() + "cabs\\extra-name.cab", gate, folder + "\\extra.cab");
    EXPECT_FALSE(extract(extra, "103.pak"));  // the package and another file
    EXPECT_FALSE(PathExists(folder + "\\103.pak"));
    EXPECT_FALSE(PathExists(folder + "\\version.dll"));
    CCabExtractor::SetDestination(folder + "\\" + std::string(300, 'a'));
    EXPECT_FALSE(extract(cabinet, "105.pak"));
}

TEST(UpgradeStart, StartFlagAndProgramPath)
{
    stInstalled quiet("upgtest_start", 101, 0);
    EXPECT_EQ(quiet.manager.StartGame(), 2);
    stInstalled starting("upgtest_start", 101, 1);
    EXPECT_EQ(starting.manager.StartGame(), 1);  // no Game.exe: nothing to start
    ASSERT_TRUE(CopyFileW(WideFromLobby(GetAppFolder() + "UpgradeTestGame.exe").c_str(),
                          WideFromLobby(starting.File("Game.exe")).c_str(), FALSE));
    EXPECT_EQ(starting.manager.StartGame(), 1);
    for (int wait = 0; wait < 100 && !PathExists(starting.File("LumoUpgrade.record")); ++wait)
        Sleep(50);
    EXPECT_TRUE(PathExists(starting.File("LumoUpgrade.record")));
}

} // namespace
