// The agent program itself, started as the lobby starts it: the three
// fields as its whole command line. It runs against the local web base and
// is watched from outside through its windows, its files and the registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "AgentProcess.h"
#include "AgentResource.h"
#include "AgentTestSupport.h"
#include "ProcessWindow.h"
#include "ProgramRuns.h"
#include "StateWait.h"
#include "WindowPainted.h"
#include "WindowPicture.h"
#include "net/util/LobbyText.h"

namespace {

constexpr wchar_t kDialogTitle[] = L"Lumo游戏升级";
constexpr wchar_t kMessageCaption[] = L"Lumo游戏升级程序";

int CountWindowsTitled(const wchar_t* title)
{
    int count = 0;
    for (HWND window : VisibleTopLevelWindows())
        count += WindowCaptionW(window) == title;
    return count;
}

// Red pixels in the dialog's picture of a control: the current step's label
// is drawn in red. The picture also goes to the fixture folder for a person
// to look at.
class CDialogPicture
{
public:
    explicit CDialogPicture(HWND dialog) : m_dialog(dialog)
    {
        RECT rect;
        GetWindowRect(dialog, &rect);
        m_width = rect.right - rect.left;
        m_height = rect.bottom - rect.top;
        HDC window = GetWindowDC(dialog);
        m_dc = CreateCompatibleDC(window);
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), m_width, -m_height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        m_bitmap = CreateDIBSection(window, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pixels), nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        BitBlt(m_dc, 0, 0, m_width, m_height, window, 0, 0, SRCCOPY);
        ReleaseDC(dialog, window);
    }
    ~CDialogPicture()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    bool HasRedIn(int controlId) const
    {
        RECT rect;
        GetWindowRect(GetDlgItem(m_dialog, controlId), &rect);
        RECT frame;
        GetWindowRect(m_dialog, &frame);
        OffsetRect(&rect, -frame.left, -frame.top);
        for (int y = std::max(0L, rect.top); y < std::min<long>(m_height, rect.bottom); ++y)
            for (int x = std::max(0L, rect.left); x < std::min<long>(m_width, rect.right); ++x) {
                const DWORD pixel = m_pixels[y * m_width + x];
                if (((pixel >> 16) & 255) > 180 && ((pixel >> 8) & 255) < 80 && (pixel & 255) < 80)
                    return true;
            }
        return false;
    }
    void Save(const std::string& path) const
    {
        BITMAPFILEHEADER file = {};
        BITMAPINFOHEADER info = {sizeof(info), m_width, -m_height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        const DWORD bytes = static_cast<DWORD>(m_width * m_height * 4);
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof(file) + sizeof(info);
        file.bfSize = file.bfOffBits + bytes;
        WriteWholeFile(path, std::string(reinterpret_cast<const char*>(&file), sizeof(file)) +
                                 std::string(reinterpret_cast<const char*>(&info), sizeof(info)) +
                                 std::string(reinterpret_cast<const char*>(m_pixels), bytes));
    }

private:
    HWND m_dialog;
    int m_width, m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    DWORD* m_pixels = nullptr;
};

// Text reads when its ink stands this far (0-255 in brightness) from what
// lies under it; white on the lobby's light dialog skin is about 20.
constexpr int kReadable = 100;
// A control whose area shows no more than this is not painted yet.
constexpr int kPainted = 50;

// How well the message box reads: its message, in the area between the top
// band and the buttons, its caption in the band, and its two buttons.
struct stBoxContrast
{
    int text;
    int caption;
    int buttons;  // the lesser of the OK and the close button's: painted, not flat
};

stBoxContrast BoxContrast(HWND box)
{
    const WindowPicture picture(box);
    const RECT client = WindowPicture::AreaOf(box, box);
    const RECT ok = WindowPicture::AreaOf(box, GetDlgItem(box, IDOK));
    return {picture.InkContrast(RECT{client.left + 15, client.top + 50, client.right - 15, ok.top}),
            picture.InkContrast(RECT{client.left + 85, client.top + 25, client.right - 35, client.top + 45}),
            std::min(picture.InkContrast(ok), picture.InkContrast(WindowPicture::AreaOf(box, GetDlgItem(box, 1010))))};
}

// The box and its buttons paint after it shows: its contrast once all of it
// reads, or what it shows after five seconds.
stBoxContrast BoxContrastOnceRead(HWND box)
{
    stBoxContrast contrast = BoxContrast(box);
    for (const DWORD start = GetTickCount();
         (std::min(contrast.text, contrast.caption) < kReadable || contrast.buttons < kPainted) &&
         GetTickCount() - start < 5000;) {
        Sleep(100);
        contrast = BoxContrast(box);
    }
    return contrast;
}

// The agent started on a list it cannot reach: its failure message is
// closed, then its dialog.
struct stOfflineRun
{
    bool buttonUsable = false;  // the upgrade button, before the dialog closed
    long exitCode = -1;
};

stOfflineRun RunWithUnreachableList(const stAgentInstall& install)
{
    stOfflineRun run;
    CAgentProcess agent(install.agent,
                        install.component + ";1;http://127.0.0.1:9/hallconfig/" + install.component + "/upgrade.xml",
                        install.folder);
    HWND box = agent.Started() ? agent.WaitForWindow(kMessageCaption, 30000) : nullptr;
    if (!box)
        return run;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    HWND dialog = agent.FindWindowTitled(kDialogTitle);
    if (!dialog)
        return run;
    for (int wait = 0; wait < 100 && !IsWindowEnabled(GetDlgItem(dialog, 1003)); ++wait)
        Sleep(50);
    run.buttonUsable = IsWindowEnabled(GetDlgItem(dialog, 1003));
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    run.exitCode = agent.WaitForExit(10000);
    return run;
}

// The agent started on the list until it shows its failure message, which
// is closed, then its dialog: the agent's exit code, or -1 when no message
// came within the time or the agent did not end.
long RunToItsFailure(const stAgentInstall& install, const std::string& listUrl, DWORD milliseconds = 30000)
{
    CAgentProcess agent(install.agent, install.component + ";1;" + listUrl, install.folder);
    HWND box = agent.Started() ? agent.WaitForWindow(kMessageCaption, milliseconds) : nullptr;
    if (!box)
        return -1;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    if (HWND dialog = agent.FindWindowTitled(kDialogTitle)) {
        for (int wait = 0; wait < 100 && !IsWindowEnabled(GetDlgItem(dialog, 1003)); ++wait)
            Sleep(50);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    return agent.WaitForExit(10000);
}

// The agent started with the start flag 0 on its component's list until it
// shows that the upgrade is done, which is closed: the agent's exit code, or
// -1 when no message came within the time or the agent did not end.
long RunToItsDoneMessage(const stAgentInstall& install)
{
    CAgentProcess agent(install.agent, install.component + ";0;" + ListUrl(install.component), install.folder);
    HWND box = agent.Started() ? agent.WaitForWindow(kMessageCaption, 30000) : nullptr;
    if (!box)
        return -1;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return agent.WaitForExit(10000);
}

// A picture of the dialog once the step's label shows red: a loaded
// machine can take a while to repaint, so it looks again for up to 4.5 s of
// the agent's five-second hold (the last picture is returned either way).
std::unique_ptr<CDialogPicture> PictureOnceRed(HWND dialog, int label)
{
    std::unique_ptr<CDialogPicture> picture;
    const DWORD start = GetTickCount();
    do {
        picture = std::make_unique<CDialogPicture>(dialog);
        if (picture->HasRedIn(label))
            break;
        Sleep(100);
    } while (GetTickCount() - start < 4500);
    return picture;
}

// The dialog of an agent started on upgtest_game, once the agent has moved
// its own program aside for the one of 105 (it then holds for five
// seconds); null when that does not happen.
HWND DialogOnceItMovedItselfAside(const CAgentProcess& agent, const stAgentInstall& install)
{
    HWND dialog = agent.Started() ? agent.WaitForWindow(kDialogTitle, 10000) : nullptr;
    for (int wait = 0; dialog && wait < 200 && !PathExists(install.agent + ".tmp"); ++wait)
        Sleep(50);
    return PathExists(install.agent + ".tmp") ? dialog : nullptr;
}

TEST(AgentProgram, UpgradesReplacesItselfAndStartsTheGame)
{
    stAgentInstall install("upgtest_game");
    CAgentProcess agent(install.agent, "upgtest_game;1;" + ListUrl("upgtest_game"), install.folder);
    // While the agent waits after moving itself aside, 103 is recorded and
    // a second agent ends at once without a window.
    HWND dialog = DialogOnceItMovedItselfAside(agent, install);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(install.record.Number("VERSION"), 103);
    // Step 4 is the current one, in red; the others are not.
    const auto shown = PictureOnceRed(dialog, 1007);
    const CDialogPicture& picture = *shown;
    picture.Save(FixtureFolder() + "agent-applying.bmp");
    EXPECT_TRUE(picture.HasRedIn(1007));
    for (int step : {1004, 1005, 1006, 1008})
        EXPECT_FALSE(picture.HasRedIn(step)) << step;
    {
        CAgentProcess second(install.agent + ".tmp", "upgtest_game;1;" + ListUrl("upgtest_game"), install.folder);
        ASSERT_TRUE(second.Started());
        EXPECT_EQ(second.WaitForExit(10000), 0);
        EXPECT_EQ(CountWindowsTitled(kDialogTitle), 1);
    }

    EXPECT_EQ(agent.WaitForExit(60000), 0);
    EXPECT_EQ(install.record.Number("VERSION"), 105);
    EXPECT_EQ(ReadWholeFile(install.File("readme.txt")), "version 105\r\n");
    EXPECT_TRUE(PathExists(install.File("data\\maps\\map1.map")));
    EXPECT_EQ(ReadWholeFile(install.File("LumoUpgrade.exe")), ReadWholeFile(install.agent + ".tmp"));
    // The game was started from its folder; the cancel path recorded the
    // check box.
    // (Read until it reads: a file just renamed into place can refuse a
    // reader while the writer still holds it.)
    std::string started;
    for (int wait = 0; wait < 100 && (started = ReadWholeFile(install.File("LumoUpgrade.record"))).empty(); ++wait)
        Sleep(50);
    EXPECT_NE(started.find("Game.exe"), std::string::npos) << started;
    EXPECT_EQ(install.record.Number("UPGRADEAUTORUN"), 0);
}

TEST(AgentProgram, WithoutStartFlagEndsWithTheDoneMessage)
{
    stAgentInstall install("upgtest_quiet");
    CAgentProcess agent(install.agent, "upgtest_quiet;0;" + ListUrl("upgtest_quiet"), install.folder);
    ASSERT_TRUE(agent.Started());
    HWND box = agent.WaitForWindow(kMessageCaption, 30000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(install.record.Number("VERSION"), 103);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(agent.WaitForExit(10000), 0);
    EXPECT_FALSE(PathExists(install.File("LumoUpgrade.record")));  // nothing started
    EXPECT_EQ(install.record.Number("UPGRADEAUTORUN"), -1);         // not the cancel path
}

// The agent program against hostile upgrades: the failure message of its
// step (the red label tells which), and the game's folder and VERSION as
// they were. Pictures of the dialog and the message go to the fixtures.
TEST(AgentProgram, HostileUpgradesShowTheirFailureAndChangeNothing)
{
    struct Case {
        const char* component;
        int failedStep;  // 1006: "下载升级包文件失败,请检查网络连接!"; 1007: "升级失败,请重试!"
    } cases[] = {
        {"upgtest_truncated", 1007},
        {"upgtest_collide", 1007},
        {"upgtest_redirect_foreign", 1006},
    };
    for (const Case& c : cases) {
        stAgentInstall install(c.component);
        WriteOldVersionFiles(install.folder);
        const auto before = FolderContents(install.folder);
        CAgentProcess agent(install.agent, std::string(c.component) + ";1;" + ListUrl(c.component), install.folder);
        ASSERT_TRUE(agent.Started()) << c.component;
        HWND box = agent.WaitForWindow(kMessageCaption, 30000);
        ASSERT_NE(box, nullptr) << c.component;
        HWND dialog = agent.FindWindowTitled(kDialogTitle);
        ASSERT_NE(dialog, nullptr) << c.component;
        // The box paints after it shows.
        const std::string unpainted = WaitForState("the message box painted", 10000, [box] { return Painted(box); });
        ASSERT_TRUE(unpainted.empty()) << c.component << ": " << unpainted;
        const stBoxContrast boxContrast = BoxContrastOnceRead(box);
        CDialogPicture(box).Save(FixtureFolder() + c.component + "-message.bmp");
        EXPECT_GE(boxContrast.text, kReadable) << c.component;
        EXPECT_GE(boxContrast.caption, kReadable) << c.component;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        for (int wait = 0; wait < 100 && !IsWindowEnabled(GetDlgItem(dialog, 1003)); ++wait)
            Sleep(50);
        const auto shown = PictureOnceRed(dialog, c.failedStep);
        shown->Save(FixtureFolder() + c.component + "-dialog.bmp");
        EXPECT_TRUE(shown->HasRedIn(c.failedStep)) << c.component;
        // Every label reads on the dialog's skin, the red step's too.
        const WindowPicture labels(dialog);
        for (int label : {IDC_VERSION_LINE, IDC_STEP_LIST, IDC_STEP_CHECK, IDC_STEP_DOWNLOAD, IDC_STEP_APPLY,
                          IDC_STEP_START})
            EXPECT_GE(labels.InkContrast(WindowPicture::AreaOf(dialog, GetDlgItem(dialog, label))), kReadable)
                << c.component << ", label " << label;
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(agent.WaitForExit(10000), 0) << c.component;
        EXPECT_EQ(install.record.Number("VERSION"), 101) << c.component;
        EXPECT_EQ(FolderContents(install.folder), before) << c.component;
    }
}

// The agent ended while it moves a package of one replacing file and 1,500
// new ones into the folder, as the first new file appears; the next agent
// cannot reach its list. The folder is the old version whole, VERSION too,
// and no work place of the install is left.
TEST(AgentProgram, InstallCutShortIsUndoneAtTheNextStart)
{
    stAgentInstall install("upgtest_many");
    WriteOldVersionFiles(install.folder);
    ASSERT_TRUE(WriteWholeFile(install.File("readme.txt"), "version 101\r\n"));
    const auto before = FolderContents(install.folder);
    {
        CAgentProcess agent(install.agent, "upgtest_many;1;" + ListUrl("upgtest_many"), install.folder);
        ASSERT_TRUE(agent.Started());
        const std::wstring firstNew = WideFromLobby(install.File("z0000.txt"));
        for (DWORD start = GetTickCount();
             GetFileAttributesW(firstNew.c_str()) == INVALID_FILE_ATTRIBUTES && GetTickCount() - start < 60000;)
            ;
        ASSERT_TRUE(agent.Kill());
    }
    // It really ended in the middle: some new files, not all.
    ASSERT_TRUE(PathExists(install.File("z0000.txt")));
    ASSERT_FALSE(PathExists(install.File("z1499.txt")));
    ASSERT_NE(ReadWholeFile(install.File("readme.txt")), "version 101\r\n");

    EXPECT_EQ(RunWithUnreachableList(install).exitCode, 0);
    EXPECT_EQ(install.record.Number("VERSION"), 101);
    EXPECT_EQ(FolderContents(install.folder), before);
    for (const char* place : {".~lumo-new", ".~lumo-old", ".~lumo-done", ".~lumo-plan"})
        EXPECT_FALSE(PathExists(install.folder + place)) << place;
}

// The agent ended in its start test: the copy of its program that it
// started is held still until the agent has ended, so that it looks for a
// running agent only then. The copy ends on its own without a window or a
// lock, and the next start puts the cut-short install right and upgrades.
TEST(AgentProgram, EndedInItsStartTestLeavesNoAgentAndTheNextStartUpgrades)
{
    stAgentInstall install("upgtest_quiet");
    ASSERT_TRUE(WriteWholeFile(install.File("readme.txt"), "version 101\r\n"));
    CAgentProcess agent(install.agent, "upgtest_quiet;0;" + ListUrl("upgtest_quiet"), install.folder);
    ASSERT_TRUE(agent.Started());
    CCaughtChild copy(agent.ProcessId(), L"LumoUpgrade.exe", 60000);
    ASSERT_TRUE(copy.Caught());
    ASSERT_TRUE(agent.Kill());
    ASSERT_TRUE(PathExists(install.folder + ".~lumo-plan"));  // the install was open
    ASSERT_EQ(install.record.Number("VERSION"), 101);
    copy.Resume();
    EXPECT_EQ(copy.WaitForExit(15000), 0) << "the copy went on as an agent";

    EXPECT_EQ(RunToItsDoneMessage(install), 0) << "the next start did not upgrade";
    EXPECT_EQ(install.record.Number("VERSION"), 103);
    EXPECT_EQ(ReadWholeFile(install.File("readme.txt")), "version 103\r\n");
    for (const char* place : {".~lumo-new", ".~lumo-old", ".~lumo-done", ".~lumo-plan"})
        EXPECT_FALSE(PathExists(install.folder + place)) << place;
}

// The agent ended while the system creates its start test's copy, at the
// copy's first sight in the process list and a moment after: once the
// agent has gone, no process of its image is left, however the kill fell.
TEST(AgentProgram, EndedWhileItCreatesItsStartTestCopyLeavesNoProcessOfItsImage)
{
    const DWORD killAfterSightMs[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 5, 10};
    for (const DWORD after : killAfterSightMs) {
        stAgentInstall install("upgtest_quiet");
        ASSERT_TRUE(WriteWholeFile(install.File("readme.txt"), "version 101\r\n"));
        CAgentProcess agent(install.agent, "upgtest_quiet;0;" + ListUrl("upgtest_quiet"), install.folder);
        ASSERT_TRUE(agent.Started());
        ASSERT_TRUE(agent.KillWhenItStarts(L"LumoUpgrade.exe", after, 60000)) << after << " ms";
        EXPECT_EQ(WaitForState("no process of the agent's image", 20000,
                               [] {
                                   const std::vector<DWORD> left = ProgramsRunning("LumoUpgrade.exe");
                                   std::string seen;
                                   for (const DWORD id : left)
                                       seen += std::to_string(id) + " ";
                                   return StateSeen{left.empty(), seen};
                               }),
                  "")
            << "killed " << after << " ms after the copy showed";
    }
}

// The agent ended while its start test's copy is held still from its
// first sight in the process list, as a copy the system has created but
// not yet let run: the copy ends with the agent, without being let go.
// A copy its starter never let run would stay, suspended, as long as the
// machine runs.
TEST(AgentProgram, EndedWhileItsStartTestCopyIsHeldStillTakesTheCopyWithIt)
{
    stAgentInstall install("upgtest_quiet");
    ASSERT_TRUE(WriteWholeFile(install.File("readme.txt"), "version 101\r\n"));
    CAgentProcess agent(install.agent, "upgtest_quiet;0;" + ListUrl("upgtest_quiet"), install.folder);
    ASSERT_TRUE(agent.Started());
    CCaughtChild copy(agent.ProcessId(), L"LumoUpgrade.exe", 60000);
    ASSERT_TRUE(copy.Caught());
    // A system that cannot create a process inside a job puts it there
    // once it is created: the kill waits for that.
    EXPECT_EQ(WaitForState("the copy in a job", 10000,
                           [&] {
                               const bool inJob = copy.InAJob();
                               return StateSeen{inJob, inJob ? "in a job" : "in no job"};
                           }),
              "");
    ASSERT_TRUE(agent.Kill());
    EXPECT_NE(copy.WaitForExit(15000), -1) << "the copy outlived the agent";
}

// An older agent's start-test copy, left running when its starter ended,
// holds the one-agent lock while it works on no component (here the test
// holds the lock as it would). An agent started for a component that has
// an install cut short still puts it right and ends without a window; once
// the lock is free, the upgrade runs.
TEST(AgentProgram, AStrayAgentHoldingTheLockDoesNotKeepACutShortInstallOpen)
{
    stAgentInstall install("upgtest_quiet");
    ASSERT_TRUE(WriteWholeFile(install.File("readme.txt"), "version 101\r\n"));
    const auto before = FolderContents(install.folder);
    RemoveTree(install.folder + ".~lumo-old");
    ASSERT_TRUE(CreateDirectoryW(WideFromLobby(install.folder + ".~lumo-old").c_str(), nullptr));
    ASSERT_TRUE(MoveFileW(WideFromLobby(install.File("readme.txt")).c_str(),
                          WideFromLobby(install.folder + ".~lumo-old\\readme.txt").c_str()));
    ASSERT_TRUE(WriteWholeFile(install.File("readme.txt"), "version 103\r\n"));
    ASSERT_TRUE(WriteWholeFile(install.File("v103.txt"), "new in 103"));
    stInstallPlan plan;
    plan.version = 103;
    plan.entries.push_back({PlannedChange::kReplacedFile, L"readme.txt"});
    plan.entries.push_back({PlannedChange::kNewFile, L"v103.txt"});
    ASSERT_TRUE(WriteInstallRecord(install.folder + ".~lumo-plan", plan));

    constexpr char kOneAgentLock[] = "LumoUpgrade_InstanceChecker_060201_";
    std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)> lock(
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(kOneAgentLock), kOneAgentLock),
        CloseHandle);
    ASSERT_NE(lock, nullptr);
    {
        CAgentProcess agent(install.agent, "upgtest_quiet;0;" + ListUrl("upgtest_quiet"), install.folder);
        ASSERT_TRUE(agent.Started());
        EXPECT_EQ(agent.WaitForExit(30000), 0);
    }
    EXPECT_TRUE(FolderContents(install.folder) == before) << "the install was not undone";
    for (const char* place : {".~lumo-new", ".~lumo-old", ".~lumo-done", ".~lumo-plan"})
        EXPECT_FALSE(PathExists(install.folder + place)) << place;
    lock.reset();

    EXPECT_EQ(RunToItsDoneMessage(install), 0);
    EXPECT_EQ(install.record.Number("VERSION"), 103);
    EXPECT_EQ(ReadWholeFile(install.File("readme.txt")), "version 103\r\n");
}

// The user cancels while the agent holds after replacing its own program:
// the process ends inside that hold, and the folder must still have an
// agent program for the lobby to start, which then undoes the open install.
TEST(AgentProgram, CancelWhileItReplacesItselfLeavesAProgramToStart)
{
    stAgentInstall install("upgtest_game");
    {
        CAgentProcess agent(install.agent, "upgtest_game;1;" + ListUrl("upgtest_game"), install.folder);
        HWND dialog = DialogOnceItMovedItselfAside(agent, install);
        ASSERT_NE(dialog, nullptr);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(agent.WaitForExit(10000), 0);
    }
    ASSERT_TRUE(PathExists(install.agent));
    EXPECT_EQ(install.record.Number("VERSION"), 103);

    EXPECT_EQ(RunWithUnreachableList(install).exitCode, 0);
    EXPECT_EQ(install.record.Number("VERSION"), 103);
    EXPECT_EQ(ReadWholeFile(install.File("readme.txt")), "version 103\r\n");
    EXPECT_TRUE(PathExists(install.agent));
    for (const char* place : {".~lumo-new", ".~lumo-old", ".~lumo-done", ".~lumo-plan"})
        EXPECT_FALSE(PathExists(install.folder + place)) << place;
}

// One run in which the agent replaces itself twice, the second time while
// it runs from its ".tmp" name, then installs a version that leaves it as
// it is; then a start that cannot reach its list. The last version stays
// whole and no work place of an install is left, after either.
TEST(AgentProgram, ReplacingItselfTwiceInOneRunKeepsTheLastVersionWhole)
{
    stAgentInstall install("upgtest_thrice");
    const auto expectVersion104Whole = [&](const char* when) {
        EXPECT_EQ(install.record.Number("VERSION"), 104) << when;
        EXPECT_EQ(ReadWholeFile(install.File("readme.txt")), "version 104\r\n") << when;
        for (const char* added : {"v102.txt", "v103.txt", "v104.txt", "LumoUpgrade.exe"})
            EXPECT_TRUE(PathExists(install.File(added))) << when << " " << added;
        for (const char* place : {".~lumo-new", ".~lumo-old", ".~lumo-done", ".~lumo-plan"})
            EXPECT_FALSE(PathExists(install.folder + place)) << when << " " << place;
    };
    {
        CAgentProcess agent(install.agent, "upgtest_thrice;0;" + ListUrl("upgtest_thrice"), install.folder);
        ASSERT_TRUE(agent.Started());
        HWND box = agent.WaitForWindow(kMessageCaption, 60000);
        ASSERT_NE(box, nullptr);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(agent.WaitForExit(10000), 0);
    }
    expectVersion104Whole("after the run");
    EXPECT_EQ(RunWithUnreachableList(install).exitCode, 0);
    expectVersion104Whole("after the next start");
}

// The agent ended while it replaced itself a second time in one run: the
// program it replaced waits in the kept folder, and the new one, at the
// name, is what the lobby starts next. That start undoes the install: the
// new program, running, moves to ".tmp" for the kept one to come back.
TEST(AgentProgram, SecondSelfReplacementCutShortIsUndoneByTheNewProgram)
{
    stAgentInstall install("upgtest_kept_agent");
    const std::string replaced = install.folder + ".~lumo-old\\LumoUpgrade.exe";
    RemoveTree(install.folder + ".~lumo-old");
    CreateDirectoryW(WideFromLobby(install.folder + ".~lumo-old").c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(WideFromLobby(stAgentInstall::GetAppFolderOfTest() + "UpgradeTestGame.exe").c_str(),
                          WideFromLobby(replaced).c_str(), FALSE));
    ASSERT_TRUE(WriteWholeFile(install.agent + ".tmp", "the agent that ran before"));
    stInstallPlan plan;
    plan.version = 105;
    plan.entries.push_back({PlannedChange::kAgentOverTmp, L"LumoUpgrade.exe"});
    ASSERT_TRUE(WriteInstallRecord(install.folder + ".~lumo-plan", plan));
    const std::string replacedBytes = ReadWholeFile(replaced), newBytes = ReadWholeFile(install.agent);

    EXPECT_EQ(RunWithUnreachableList(install).exitCode, 0);
    EXPECT_TRUE(ReadWholeFile(install.agent) == replacedBytes) << "the kept program is back";
    EXPECT_TRUE(ReadWholeFile(install.agent + ".tmp") == newBytes) << "the new one waits under .tmp";
    EXPECT_EQ(install.record.Number("VERSION"), 101);
    for (const char* place : {".~lumo-new", ".~lumo-old", ".~lumo-done", ".~lumo-plan"})
        EXPECT_FALSE(PathExists(install.folder + place)) << place;
}

void ExpectNoWorkPlace(const std::string& folder, const std::string& row)
{
    for (const char* place : {".~lumo-new", ".~lumo-old", ".~lumo-done", ".~lumo-plan"})
        EXPECT_FALSE(PathExists(folder + place)) << row << " " << place;
}

// The agent against links on the way to what it changes. A package entry
// (data\maps\keep.txt) passing a link: the install shows its failure and
// nothing changes inside or outside. Record entries passing a link, at the
// next start: skipped, the link left alone. An install ended while it
// moves files into game\sub\data, whose data then becomes a link to a
// folder holding a file of the same name: the next start's undo leaves it.
TEST(AgentProgram, LinksOnTheWayOfAnInstallAreNeverGoneThrough)
{
    for (const char* name : {"agent_subfolder", "agent_middle", "agent_parent"}) {
        const std::string base = LinkPathCase(name);
        stAgentInstall install("upgtest_linkpath", base + "game");
        CAgentProcess agent(install.agent, "upgtest_linkpath;1;" + ListUrl("upgtest_linkpath"), install.folder);
        ASSERT_TRUE(agent.Started()) << name;
        // Its failure message, unless it ends without one.
        HWND box = nullptr;
        for (const DWORD start = GetTickCount();
             !box && agent.WaitForExit(0) == -1 && GetTickCount() - start < 30000; Sleep(50))
            box = agent.FindWindowTitled(kMessageCaption);
        EXPECT_NE(box, nullptr) << name << ": the install was not refused";
        if (box) {
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            HWND dialog = agent.FindWindowTitled(kDialogTitle);
            ASSERT_NE(dialog, nullptr) << name;
            const auto shown = PictureOnceRed(dialog, 1007);  // "升级失败,请重试!"
            EXPECT_TRUE(shown->HasRedIn(1007)) << name;
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }
        EXPECT_EQ(agent.WaitForExit(10000), 0) << name;
        EXPECT_EQ(install.record.Number("VERSION"), 101) << name;
        EXPECT_EQ(ReadWholeFile(install.File("readme.txt")), "version 101\r\n") << name;
        ExpectOutsideUntouched(base, name);
        ExpectNoWorkPlace(install.folder, name);
    }

    struct RecordCase {
        const char* name;
        std::vector<stPlannedEntry> entries;
    } records[] = {
        {"agent_record",
         {{PlannedChange::kNewFile, L"link\\keep.txt"}, {PlannedChange::kNewFolder, L"link\\sub"},
          {PlannedChange::kReplacedFile, L"link\\maps\\keep.txt"}}},
        {"agent_record_parent",
         {{PlannedChange::kNewFile, L"up\\beside.txt"}, {PlannedChange::kNewFolder, L"up\\other"},
          {PlannedChange::kReplacedFile, L"up\\maps\\keep.txt"}}},
    };
    for (const RecordCase& c : records) {
        const std::string base = LinkPathCase(c.name);
        stAgentInstall install("upgtest_linkrecord", base + "game");
        stInstallPlan plan;
        plan.version = 105;
        plan.entries = c.entries;
        ASSERT_TRUE(WriteInstallRecord(install.folder + ".~lumo-plan", plan)) << c.name;
        const std::string kept = install.folder + ".~lumo-old\\" + LobbyFromWide(c.entries.back().relative);
        std::filesystem::create_directories(WideFromLobby(kept.substr(0, kept.rfind('\\'))));
        ASSERT_TRUE(WriteWholeFile(kept, "kept by the install")) << c.name;
        EXPECT_EQ(RunWithUnreachableList(install).exitCode, 0) << c.name;
        ExpectOutsideUntouched(base, c.name);
        ExpectNoWorkPlace(install.folder, c.name);
    }

    const std::string base = LinkPathCase("agent_undo");
    stAgentInstall install("upgtest_linkundo", base + "game");
    ASSERT_TRUE(CreateDirectoryW(WideFromLobby(install.File("sub")).c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(WideFromLobby(install.File("sub\\data")).c_str(), nullptr));
    // A file of the user's there, which the package does not name: the
    // package's files move in one by one, not with their folder.
    ASSERT_TRUE(WriteWholeFile(install.File("sub\\data\\mine.txt"), "mine"));
    {
        CAgentProcess agent(install.agent, "upgtest_linkundo;1;" + ListUrl("upgtest_linkundo"), install.folder);
        ASSERT_TRUE(agent.Started());
        const std::wstring firstNew = WideFromLobby(install.File("sub\\data\\z0000.txt"));
        for (DWORD start = GetTickCount();
             GetFileAttributesW(firstNew.c_str()) == INVALID_FILE_ATTRIBUTES && GetTickCount() - start < 60000;)
            ;
        ASSERT_TRUE(agent.Kill());
    }
    ASSERT_FALSE(PathExists(install.File("sub\\data\\z1499.txt")));  // it ended in the middle
    // game\sub\data becomes a link to outside, which holds a z0000.txt.
    ASSERT_TRUE(MoveFileW(WideFromLobby(install.File("sub")).c_str(), WideFromLobby(base + "sub-moved").c_str()));
    ASSERT_TRUE(MoveFileW(WideFromLobby(base + "swap").c_str(), WideFromLobby(install.File("sub")).c_str()));
    ASSERT_TRUE(PathExists(install.File("sub\\data\\z0000.txt")));
    EXPECT_EQ(RunWithUnreachableList(install).exitCode, 0);
    ExpectOutsideUntouched(base, "agent_undo");
    EXPECT_EQ(ReadWholeFile(install.File("readme.txt")), "version 101\r\n");
    EXPECT_EQ(install.record.Number("VERSION"), 101);
    ExpectNoWorkPlace(install.folder, "agent_undo");
}

TEST(AgentProgram, UnreachableListShowsItsMessageAndCancelCloses)
{
    stAgentInstall install("upgtest_offline");
    const stOfflineRun run = RunWithUnreachableList(install);
    EXPECT_TRUE(run.buttonUsable);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(install.record.Number("VERSION"), 101);
    EXPECT_EQ(install.record.Number("UPGRADEAUTORUN"), 0);
}

// Every failure the agent shows before it installs leaves an entry in the
// log beside the component's folder: the step and what the server, the
// network library, the signature check or the cabinet library said. The
// dialog's message is the step's own as before.
TEST(AgentProgram, FailuresBeforeTheInstallAreLoggedWithTheirStepAndError)
{
    struct Case {
        const char* component;
        const char* listUrl;  // null: the component's list on the web base
        const char* step;
        const char* error;
        bool withPublisher = false;  // the component names publisher A
    } cases[] = {
        {"upgtest_nolist", nullptr, "升级失败于: 读取升级列表", "upgtest_nolist/upgrade.xml: HTTP 状态 404"},
        {"upgtest_offline_log", "http://127.0.0.1:9/hallconfig/upgtest_offline_log/upgrade.xml",
         "升级失败于: 读取升级列表", "upgrade.xml: 错误 12029 ("},  // WinHTTP's, with its text
        {"upgtest_nocab", nullptr, "版本 103 的安装失败于: 下载升级包", "103.cab: HTTP 状态 404"},
        {"upgtest_unsignedpub", nullptr, "版本 103 的安装失败于: 验证升级包的签名",
         "103.cab: 错误 0x800B0100", true},  // TRUST_E_NOSIGNATURE
        {"upgtest_wrongpub", nullptr, "版本 103 的安装失败于: 验证升级包的签名", "不是组件的发布者", true},
        {"upgtest_brokencab", nullptr, "版本 103 的安装失败于: 解开升级包", "103.cab: cabinet 错误 "},
    };
    for (const Case& c : cases) {
        stAgentInstall install(c.component);
        const std::string log = install.folder + ".~lumo-log";
        DeleteFileW(WideFromLobby(log).c_str());
        if (c.withPublisher)
            install.record.SetText("PUBLISHER", TestEnvironment("LUMO_PUBLISHER_A"));
        EXPECT_EQ(RunToItsFailure(install, c.listUrl ? c.listUrl : ListUrl(c.component)), 0) << c.component;
        EXPECT_EQ(install.record.Number("VERSION"), 101) << c.component;
        const std::string entry = ReadWholeFile(log);
        EXPECT_NE(entry.find(c.step), std::string::npos) << c.component << ":\n" << entry;
        EXPECT_NE(entry.find(c.error), std::string::npos) << c.component << ":\n" << entry;
    }
}

// The failure log against what may stand at its name, and what it shows
// of an address and of a full disk, rows × outcome: a second name of a
// file outside (one past the log's bound, one within it), a link to a file
// outside, a link to no file (under Wine a link to a file looks like a
// plain file), an address with a token, one with a user part and a token
// (as well written in forms no reader takes for an address), and a
// component folder on a volume too small for the package. Each row:
// nothing outside written, deleted or made, VERSION as before, the log
// names the step, the path and the error, and holds no secret.
TEST(AgentProgram, TheFailureLogGoesThroughNoLinkAndShowsNoSecret)
{
    const std::string logs = FixtureFolder() + "logs\\";
    const std::string hostAndPort = WebBase().substr(std::string("http://").size());
    const std::string nolist = "hallconfig/upgtest_nolist/upgrade.xml";
    const std::string host = hostAndPort.substr(0, hostAndPort.size() - 1);
    const std::string nolistBackslashed = "hallconfig\\upgtest_nolist\\upgrade.xml";
    struct Row {
        const char* name;
        const char* component;
        std::string folder;      // the component's folder; empty: a fresh one
        std::string listUrl;     // empty: the component's list
        std::string outsideFile; // a file outside: its bytes stay as they were, or it stays missing
        std::string hardLinkBytes;  // a file outside with these bytes gets the log's name too
        std::vector<std::string> shown;    // in the log
        std::vector<std::string> hidden;   // nowhere in it
    } rows[] = {
        {"hard link past the bound", "upgtest_nocab", "", "", FixtureFolder() + "installs\\loghard-big.bin",
         std::string(100000, 'o'), {"版本 103 的安装失败于: 下载升级包", "103.cab: HTTP 状态 404"}, {}},
        {"hard link within the bound", "upgtest_nocab", "", "", FixtureFolder() + "installs\\loghard-small.txt",
         "outside", {"版本 103 的安装失败于: 下载升级包", "103.cab: HTTP 状态 404"}, {}},
        {"dangling link", "upgtest_nocab", logs + "dangling\\game", "", logs + "dangling\\outside\\nothing.txt", "",
         {"版本 103 的安装失败于: 下载升级包", "103.cab: HTTP 状态 404"}, {}},
        {"file link", "upgtest_nocab", logs + "file\\game", "", logs + "file\\outside\\keep.txt", "",
         {"版本 103 的安装失败于: 下载升级包", "103.cab: HTTP 状态 404"}, {}},
        {"token", "upgtest_nolist", "", WebBase() + nolist + "?token=SECRETTOKEN#SECRETPART", "", "",
         {"升级失败于: 读取升级列表", WebBase().substr(0, WebBase().size() - 1) + "/" + nolist + ": HTTP 状态 404"},
         {"SECRET", "token"}},
        {"user part and token", "upgtest_nolist", "",
         "http://lumouser:SECRETWORD@" + hostAndPort + nolist + "?token=SECRETTOKEN", "", "",
         {"升级失败于: 读取升级列表", "不接受的地址", "http://" + hostAndPort + nolist}, {"SECRET", "lumouser", "token"}},
        // The same in forms no reader takes for an address: backslashes, one
        // slash, no scheme, two slashes and no scheme.
        {"backslashes", "upgtest_nolist", "",
         "http:\\\\lumouser:SECRETWORD@" + host + "\\" + nolistBackslashed + "?token=SECRETTOKEN", "", "",
         {"升级失败于: 读取升级列表", "不接受的地址", host + "\\" + nolistBackslashed}, {"SECRET", "lumouser", "token"}},
        {"one slash", "upgtest_nolist", "", "http:/lumouser:SECRETWORD@" + hostAndPort + nolist + "?token=SECRETTOKEN",
         "", "", {"升级失败于: 读取升级列表", "不接受的地址", hostAndPort + nolist}, {"SECRET", "lumouser", "token"}},
        {"no scheme", "upgtest_nolist", "", "lumouser:SECRETWORD@" + hostAndPort + nolist + "?token=SECRETTOKEN", "",
         "", {"升级失败于: 读取升级列表", "不接受的地址", hostAndPort + nolist}, {"SECRET", "lumouser", "token"}},
        {"two slashes", "upgtest_nolist", "", "//lumouser:SECRETWORD@" + hostAndPort + nolist + "?token=SECRETTOKEN",
         "", "", {"升级失败于: 读取升级列表", "不接受的地址", hostAndPort + nolist}, {"SECRET", "lumouser", "token"}},
    };
    for (const Row& row : rows) {
        stAgentInstall install(row.component, row.folder);
        const std::string log = install.folder + ".~lumo-log";
        if (row.folder.empty())
            DeleteFileW(WideFromLobby(log).c_str());  // an earlier run's
        if (!row.hardLinkBytes.empty()) {
            ASSERT_TRUE(WriteWholeFile(row.outsideFile, row.hardLinkBytes)) << row.name;
            ASSERT_TRUE(CreateHardLinkW(WideFromLobby(log).c_str(), WideFromLobby(row.outsideFile).c_str(), nullptr))
                << row.name;
        }
        const std::string outsideBefore = ReadWholeFile(row.outsideFile);
        const bool outsideExisted = !row.outsideFile.empty() && PathExists(row.outsideFile);
        EXPECT_EQ(RunToItsFailure(install, row.listUrl.empty() ? ListUrl(row.component) : row.listUrl), 0) << row.name;
        EXPECT_EQ(install.record.Number("VERSION"), 101) << row.name;
        if (!row.outsideFile.empty()) {
            EXPECT_EQ(PathExists(row.outsideFile), outsideExisted) << row.name;
            EXPECT_TRUE(ReadWholeFile(row.outsideFile) == outsideBefore) << row.name << ": the file outside changed";
        }
        const std::string entry = ReadWholeFile(log);
        for (const std::string& text : row.shown)
            EXPECT_NE(entry.find(text), std::string::npos) << row.name << ": no \"" << text << "\" in\n" << entry;
        for (const std::string& text : row.hidden)
            EXPECT_EQ(entry.find(text), std::string::npos) << row.name << ": \"" << text << "\" in\n" << entry;
    }
}

// A component folder on a volume too small for the package: the staging
// fails on the full disk, which the log shows as the system's error 112
// with the file it was writing; the folder and VERSION stay as they were.
TEST(AgentProgram, AFullDiskIsLoggedAsTheSystemsError)
{
    if (TestEnvironment("LUMO_FULL_VOLUME") != "1")
        GTEST_SKIP() << "no small volume could be mounted here";
    stAgentInstall install("upgtest_full");
    const std::string folder = FixtureFolder() + "full\\game";
    std::filesystem::create_directories(WideFromLobby(folder));
    ASSERT_TRUE(WriteWholeFile(folder + "\\readme.txt", "version 101\r\n"));
    install.record.SetText("EXEPATH", folder + "\\Game.exe");
    const auto before = FolderContents(folder);
    EXPECT_EQ(RunToItsFailure(install, ListUrl("upgtest_full"), 60000), 0);
    EXPECT_EQ(install.record.Number("VERSION"), 101);
    EXPECT_EQ(FolderContents(folder), before);
    // Beside the folder, or, where that takes no new file, in the agent's
    // temporary folder.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::string entry = ReadWholeFile(folder + ".~lumo-log") +
                              ReadWholeFile(LobbyFromWide(temp) + "LUMOGAME_UPGRADE\\upgtest_full\\install.log");
    for (const char* text : {"版本 103 的安装失败于: 暂存升级包", "data\\big.bin: 错误 112"})
        EXPECT_NE(entry.find(text), std::string::npos) << "no \"" << text << "\" in\n" << entry;
}

} // namespace
