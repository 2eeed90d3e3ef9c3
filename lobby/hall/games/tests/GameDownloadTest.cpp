// The game installer download against the test portal's web base: signed,
// unsigned, changed, cut and missing installers, cancel, the table view's
// sit-down and an installer that outlives the wait.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GamesTestSupport.h"
#include "download/DlgGameDownload.h"
#include "net/util/FileUtil.h"

namespace {

// Empty when the variable is not set, which SetUp turns into a failed test before a download can
// start.
std::string WebBase()
{
    const char* base = std::getenv("LUMO_WEB_BASE");
    return base ? base : "";
}

std::string Publisher()
{
    const char* hash = std::getenv("LUMO_PUBLISHER_A");
    return hash ? hash : "";
}

// This path also identifies a download: FindRunning looks it up, so it must be built the same way
// for starting, waiting and checking the file.
std::string LocalFile(const std::string& key)
{
    return GetAppFolder() + "DownTemp\\lumo_" + key + ".exe";
}

// Notes the calls in order, so that a test can compare the whole sequence and not just the final
// state.
class FakeTableView : public IDownloadTableView
{
public:
    // A real window, though never shown, so that GetViewWindow returns a valid handle for the life
    // of the object.
    FakeTableView() { window = ::CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr); }
    ~FakeTableView() override { ::DestroyWindow(window); }

    HWND GetViewWindow() const override { return window; }
    void SetDownloadEvent(BOOL set) override { calls.push_back(set ? "busy" : "free"); }
    void SitAfterDownload(int table, int seat) override
    {
        calls.push_back("sit " + std::to_string(table) + " " + std::to_string(seat));
    }

    HWND window;
    std::vector<std::string> calls;  // written by the worker, read after it ended
};

class GameDownload : public HallGamesTest
{
protected:
    void SetUp() override
    {
        HallGamesTest::SetUp();
        // A fatal assertion in SetUp keeps the test body from running, so no download is tried
        // against an empty address.
        ASSERT_FALSE(WebBase().empty()) << "run through run_download_tests.py";
        DeleteRecord("vidudezo");
        ::SetEnvironmentVariableA("LUMO_INSTALLER_SLEEP", nullptr);
    }
    void TearDown() override
    {
        // The signature test writes a PUBLISHER value here; if it stayed, later downloads would be
        // checked against that publisher too.
        DeleteRecord("vidudezo");
        HallGamesTest::TearDown();
    }

    // Starts the download of game `key` from `folder`, as the game tree
    // does; the installer, when it runs, records the game `installs`.
    CDlgGameDownload* StartDownload(const std::string& key, const std::string& installs, int kind = 3,
                                    const std::string& folder = "download/", const std::string& query = "")
    {
        // Removed beforehand, so that an EXEPATH found afterwards can only come from the installer
        // of this run.
        DeleteRecord(installs);
        ::SetEnvironmentVariableA("LUMO_INSTALLER_GAME", installs.c_str());
        // The dialog is only filled in here. The caller calls Start itself and can first change
        // the address, the table view or the installer wait.
        auto* dialog = new CDlgGameDownload;
        dialog->m_strUrl = WebBase() + folder + key + "/lumo_" + key + ".exe" + query;
        dialog->m_strLocalFile = LocalFile(key);
        dialog->m_strLocalFolder = GetAppFolder() + "DownTemp\\";
        dialog->m_nGameKind = kind;
        return dialog;
    }

    // Keeps messages flowing while it waits, as the dialog lives on this thread. The download
    // counts as ended once FindRunning no longer knows its local path; the result is false if that
    // does not happen within the limit.
    bool WaitUntilEnded(const std::string& key)
    {
        return PumpUntil([&] { return !CDlgGameDownload::FindRunning(LocalFile(key)); }, 60000);
    }
};

} // namespace

TEST_F(GameDownload, InstallerRunsOnlyWhenItsSignatureIsAccepted)
{
    struct Case
    {
        const char* key;
        bool publisherA;  // the lobby's record names publisher A
        int kind;
        bool runs;
        const char* message;
    };
    // The "other" installer appears twice: it runs while the record names no publisher and is
    // refused once publisher A is named. Kind 0 runs the installer like kind 3 but ends with the
    // message to enter the table again.
    const Case cases[] = {
        {"signed", false, 3, true, "安装完毕,请双击图标启动游戏。"},
        {"signed", true, 3, true, "安装完毕,请双击图标启动游戏。"},
        {"signed", false, 0, true, "下载完毕,请重新进入桌子"},
        {"nolength", false, 3, true, "安装完毕,请双击图标启动游戏。"},
        {"other", false, 3, true, "安装完毕,请双击图标启动游戏。"},
        {"other", true, 3, false, "在下载文件过程中发现错误:0x800B0004"},
        {"unsigned", false, 3, false, "在下载文件过程中发现错误:0x800B0100"},
        {"changed", false, 3, false, "在下载文件过程中发现错误:0x80096010"},
        {"cut", false, 3, false, "在下载文件过程中发现错误:38"},
        {"missing", false, 3, false, "无法从服务器获得HTTP请求"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.publisherA ? " with publisher" : ""));
        // The record is written or removed for each case, so a publisher set by one row does not
        // carry over to the next.
        if (c.publisherA)
            WriteRecordText("vidudezo", "PUBLISHER", Publisher());
        else
            DeleteRecord("vidudezo");
        messages.shown.clear();
        StartDownload(c.key, "dltest", c.kind)->Start();
        ASSERT_TRUE(WaitUntilEnded(c.key));
        // Comparing the whole list also proves that exactly one message was shown, so a failure is
        // not reported twice.
        EXPECT_EQ(messages.shown, std::vector<std::string>{c.message});
        EXPECT_EQ(!ReadRecordText("dltest", "EXEPATH").empty(), c.runs);
        // The downloaded file has to be gone after success and failure alike.
        EXPECT_FALSE(FileExists(LocalFile(c.key)));
    }
    DeleteRecord("dltest");
}

// The installer's address may redirect: the lobby follows a few redirects
// itself, and a loop of them fails instead of going round for good.
TEST_F(GameDownload, RedirectsAreFollowedAFewAtMost)
{
    const struct {
        const char* key;
        const char* message;
    } cases[] = {
        {"hop", "安装完毕,请双击图标启动游戏。"},
        {"loop", "连接到服务器过程中发现错误:12156"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        messages.shown.clear();
        StartDownload(c.key, "dltest_redirect")->Start();
        // A tighter limit than that of WaitUntilEnded: a loop that is followed without end fails
        // here instead of holding up the run.
        ASSERT_TRUE(PumpUntil([&] { return !CDlgGameDownload::FindRunning(LocalFile(c.key)); }, 20000));
        EXPECT_EQ(messages.shown, std::vector<std::string>{c.message});
        EXPECT_FALSE(FileExists(LocalFile(c.key)));
    }
    DeleteRecord("dltest_redirect");
}

TEST_F(GameDownload, AddressWithoutSchemeIsFetchedOverHttp)
{
    CDlgGameDownload* dialog = StartDownload("signed", "dltest_bare");
    const std::string web = WebBase();
    dialog->m_strUrl = web.substr(web.find("://") + 3) + "download/signed/lumo_signed.exe";
    dialog->Start();
    ASSERT_TRUE(WaitUntilEnded("signed"));
    EXPECT_EQ(messages.shown, std::vector<std::string>{"安装完毕,请双击图标启动游戏。"});
    EXPECT_FALSE(ReadRecordText("dltest_bare", "EXEPATH").empty());
    DeleteRecord("dltest_bare");
}

TEST_F(GameDownload, AskingTableViewSitsDownWithoutAMessage)
{
    // Declared outside the dialog's reach and alive until the wait is over, because the download
    // calls it through a plain pointer up to its last step.
    FakeTableView view;
    CDlgGameDownload* dialog = StartDownload("signed", "dltest_view", 0);
    dialog->m_pTableView = &view;
    dialog->m_nTable = 2;
    dialog->m_nSeat = 1;
    dialog->Start();
    ASSERT_TRUE(WaitUntilEnded("signed"));
    EXPECT_TRUE(messages.shown.empty());
    // The seat is taken only after the view has been set free; the table and seat numbers must
    // arrive in that order. The second "free" is part of the expected sequence.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"busy", "free", "free", "sit 2 1"}));
    EXPECT_FALSE(ReadRecordText("dltest_view", "EXEPATH").empty());
    DeleteRecord("dltest_view");
}

TEST_F(GameDownload, FailedDownloadLeavesTheTableViewFree)
{
    FakeTableView view;
    CDlgGameDownload* dialog = StartDownload("missing", "dltest_view", 0);
    dialog->m_pTableView = &view;
    dialog->Start();
    ASSERT_TRUE(WaitUntilEnded("missing"));
    // The view is released, but no "sit" call follows a failed download.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"busy", "free"}));
    EXPECT_EQ(messages.shown, std::vector<std::string>{"无法从服务器获得HTTP请求"});
}

TEST_F(GameDownload, SecondRequestShowsTheRunningDialogAndCancelDeletesTheFile)
{
    // The query slows the transfer, so that the download is still running when the second request
    // and the cancel arrive.
    CDlgGameDownload* first = StartDownload("slow", "dltest_slow", 3, "qudownload/", "?trickle=40");
    first->Start();
    ASSERT_EQ(CDlgGameDownload::FindRunning(LocalFile("slow")), first);
    EXPECT_EQ(first->GetWindowText(), "正在下载游戏,请稍候...");
    PumpMessages(1500);
    WindowPicture(first->m_hWnd).Save("game_download.bmp");

    // Same local file but an address without the query: the running download is recognised by its
    // local path, not by its address.
    StartDownload("slow", "dltest_slow", 3, "qudownload/")->Start();
    EXPECT_EQ(CDlgGameDownload::FindRunning(LocalFile("slow")), first);
    EXPECT_TRUE(first->IsWindowVisible());

    // Posted rather than sent, so the cancel is handled while WaitUntilEnded pumps messages.
    first->PostMessage(WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntilEnded("slow"));
    // A cancel by the user is not an error and shows nothing.
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(FileExists(LocalFile("slow")));
    EXPECT_TRUE(ReadRecordText("dltest_slow", "EXEPATH").empty());
}

TEST_F(GameDownload, InstallerOutlivingTheWaitCompletesTheDownload)
{
    ::SetEnvironmentVariableA("LUMO_INSTALLER_SLEEP", "4000");
    CDlgGameDownload* dialog = StartDownload("signed", "dltest_long");
    // The installer sleeps for 4000 while the dialog waits only 300, so the wait is sure to run
    // out first.
    dialog->m_dwInstallerWait = 300;
    const DWORD start = ::GetTickCount();
    dialog->Start();
    ASSERT_TRUE(WaitUntilEnded("signed"));
    // Ending before the 4000 have passed shows that the dialog did not stay for the installer.
    EXPECT_LT(::GetTickCount() - start, 4000u);
    EXPECT_EQ(messages.shown, std::vector<std::string>{"安装完毕,请双击图标启动游戏。"});
    EXPECT_TRUE(ReadRecordText("dltest_long", "EXEPATH").empty());  // still installing
    EXPECT_TRUE(PumpUntil([] { return !ReadRecordText("dltest_long", "EXEPATH").empty(); }, 15000));
    // Windows does not delete a program file while it is running, so the deletion is tried until
    // it succeeds or the file is already gone.
    PumpUntil([] { return ::DeleteFileA(LocalFile("signed").c_str()) || !FileExists(LocalFile("signed")); }, 5000);
    DeleteRecord("dltest_long");
}

TEST_F(GameDownload, UnopenableLocalFileIsReported)
{
    // A folder where the file should be.
    CreateDirectories(LocalFile("signed") + "\\");
    StartDownload("signed", "dltest")->Start();
    ASSERT_TRUE(WaitUntilEnded("signed"));
    ASSERT_EQ(messages.shown.size(), 1u);
    // Only the beginning is compared, since rfind with position 0 matches nowhere else; the error
    // text behind it is left open and printed on failure.
    EXPECT_EQ(messages.shown[0].rfind("打开下载的文件时发生错误:", 0), 0u) << messages.shown[0];
    ::RemoveDirectoryA(LocalFile("signed").c_str());
}
