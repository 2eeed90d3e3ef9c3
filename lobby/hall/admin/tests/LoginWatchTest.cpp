// The login watch in the lobby's main window of the test's own process,
// against the test portal (tests/portal/with_lobby_portal.py): start mode
// 10 sets it up from the watch parameter; a login refused in every cycle is
// reported to the portal's web base after the configured cycles, a login
// that succeeds every cycle is never reported, and closing the lobby ends
// the worker at once. The watch's second is shortened.
// The network tests' support has a main-window fixture of its own name.
#define MainWindowTest HallMainWindowTest
#include "HallWindowSupport.h"
#undef MainWindowTest

#include <chrono>
#include <cstring>
#include <sstream>

#include "NetTestSupport.h"
#include "hall/admin/LoginWatch.h"
#include "hall/login/LoginResource.h"
#include "net/http/HttpFetch.h"
#include "ui/dialogs/SkinnedUserMessages.h"

namespace {

// The lobby's own message boxes: the watch closes them by their title.
const bool g_skinnedMessages = (InstallSkinnedUserMessages(), true);

constexpr DWORD kShortSecondMs = 100;

std::string WebHost()
{
    return "127.0.0.1:" + std::to_string(PeerPort("LUMO_WEB_PORT"));
}

// The watch reports the portal's web base recorded, as request lines.
std::vector<std::string> WatchReports()
{
    std::vector<char> buffer(1 << 16);
    std::vector<std::string> found;
    if (HttpRequestToBuffer("http://" + WebHost() + "/_requests", buffer.data(), buffer.size()) != 1)
        return found;
    std::istringstream records(buffer.data());
    for (std::string line; std::getline(records, line);)
        if (line.find("/serverwatch/") != std::string::npos)
            found.push_back(line.substr(0, line.find('\r')));
    return found;
}

class LoginWatchTest : public HallMainWindowTest
{
protected:
    void SetUp() override
    {
        HallMainWindowTest::SetUp();
        ASSERT_NE(0, PeerPort("LUMO_LOGIN_PORT")) << "run under tests/portal/with_lobby_portal.py";
        g_LoginWatchTimings.secondMs = kShortSecondMs;
        m_reportsBefore = WatchReports().size();
    }
    void TearDown() override
    {
        HallMainWindowTest::TearDown();
        g_LoginWatchTimings = stLoginWatchTimings();
        g_CurrentUser = stCurrentUser();
    }

    // The main window as a lobby started with "10;0;<user>;pw;0;;<parameter>".
    void OpenInWatchMode(const std::string& user, const char* parameter)
    {
        ASSERT_TRUE(LoadRichEditLibrary());
        ::DeleteFileA((GetAppFolder() + "logInfo.xml").c_str());
        m_app = std::make_unique<CViduDezoApp>();
        stStartBlock& block = m_app->m_startBlock;
        block.nMode = kStartLoginWatch;
        std::strcpy(block.szUserName, user.c_str());
        std::strcpy(block.szPassword, "pw");
        std::strcpy(block.szWatchParam, parameter);
        m_main = std::make_unique<CViduDezoDlg>();
        m_app->m_pMainWnd = m_main.get();
        ASSERT_TRUE(m_main->Create());
        m_main->LoginWatch().SetReportHost(WebHost());
    }
    std::vector<std::string> NewReports() const
    {
        std::vector<std::string> all = WatchReports();
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(m_reportsBefore, all.size())),
                                        all.end());
    }

    size_t m_reportsBefore = 0;
};

TEST_F(LoginWatchTest, TheWatchParameterSetsPeriodAndCycles)
{
    const struct
    {
        const char* parameter;
        int period;
        int cycles;
    } cases[] = {{"1-3", 60, 3}, {"0-20", 180, 5}, {"30-5", 1800, 5}};
    for (const auto& c : cases) {
        OpenInWatchMode("watcher", c.parameter);
        EXPECT_TRUE(m_main->LoginWatch().IsWorking()) << c.parameter;
        EXPECT_EQ(c.period, m_main->LoginWatch().Plan().nPeriodSeconds) << c.parameter;
        EXPECT_EQ(c.cycles, m_main->LoginWatch().Plan().nCyclesPerReport) << c.parameter;
        // The login dialog waits hidden with the start block's name.
        ASSERT_TRUE(m_main->LoginDialog());
        EXPECT_FALSE(::IsWindowVisible(*m_main->LoginDialog()));
        char name[64] = {};
        ::GetDlgItemTextA(*m_main->LoginDialog(), IDC_LOGIN_USER, name, sizeof name);
        EXPECT_STREQ("watcher", name);
        m_main.reset();
        m_app.reset();
    }
}

TEST_F(LoginWatchTest, ALoginRefusedEveryCycleIsReportedAfterTheCycles)
{
    OpenInWatchMode("refusewatch", "1-2");
    // The first wait, two cycles of 60 watch seconds, the report. A
    // refusal counts once its message box is closed, at the next cycle's
    // start.
    ASSERT_TRUE(PumpUntil([&] { return !NewReports().empty(); }, 30000));
    const std::string report = NewReports().at(0);
    const std::string head = "PUT /serverwatch/watch_login.php?q=", tail = " HTTP/1.1";
    ASSERT_EQ(0u, report.find(head)) << report;
    ASSERT_GT(report.size(), head.size() + tail.size()) << report;
    const std::string query = report.substr(head.size(), report.size() - head.size() - tail.size());
    EXPECT_EQ(0u, query.find("5;")) << query;
    EXPECT_EQ(0u, query.size() % 2) << query;
    EXPECT_EQ(std::string::npos, query.find_first_not_of("5;")) << query;
    PumpFor(20);
    EXPECT_EQ(1u, NewReports().size());
}

TEST_F(LoginWatchTest, ALoginThatSucceedsEveryCycleIsNeverReported)
{
    const size_t loginsBefore = PeerRecord("login-watcher.txt").size();
    OpenInWatchMode("watcher", "1-2");
    // Three cycles' time: a report would have gone after two.
    ASSERT_TRUE(PumpUntil([&] { return m_main->IsLoggedIn(); }, 8000));
    PumpFor((30 + 3 * 60) * kShortSecondMs);
    EXPECT_TRUE(NewReports().empty());
    EXPECT_GE(PeerRecord("login-watcher.txt").size(), loginsBefore + 3) << "the start's login and one a cycle";
}

TEST_F(LoginWatchTest, ClosingTheLobbyMidCycleEndsTheWatchAtOnce)
{
    OpenInWatchMode("watcher", "1-2");
    PumpFor(45 * kShortSecondMs);  // inside the first cycle
    ASSERT_TRUE(m_main->LoginWatch().IsWorking());
    const auto start = std::chrono::steady_clock::now();
    m_main->Shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    EXPECT_FALSE(m_main->LoginWatch().IsWorking());
}

TEST(LoginWatch, StopEndsTheWorkerWithinItsWaitStep)
{
    CLoginWatch watch;
    watch.Init(nullptr, 60, 2);
    ASSERT_TRUE(watch.Start());
    ::Sleep(100);
    const auto start = std::chrono::steady_clock::now();
    watch.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_FALSE(watch.IsWorking());
    watch.Record(3, 0, 0);
    EXPECT_EQ(1u, watch.Results().size()) << "the results outlive the worker";
}

}  // namespace
