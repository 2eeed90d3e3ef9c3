// The web fetches against the test portal's web base, which serves the files
// that make_web_fixtures.py wrote and records each request it gets.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <objbase.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>
#include <iterator>
#include <string>
#include <vector>

#include "net/util/FileUtil.h"
#include "net/http/BoundedRequest.h"
#include "net/http/HttpFetch.h"
#include "net/http/StepBound.h"
#include "net/http/PortalOrigins.h"
#include "net/http/UrlDownload.h"
#include "net/http/HttpXmlDocument.h"
#include "AnswerWatch.h"
#include "PlantedSecretForms.h"
#include "ProcessThreads.h"
#include "ShortFetchTimings.h"

namespace {

unsigned short WebPort()
{
    const char* port = std::getenv("LUMO_WEB_PORT");
    return port ? static_cast<unsigned short>(std::atoi(port)) : 0;
}

std::string WebBase()
{
    return "http://127.0.0.1:" + std::to_string(WebPort()) + "/";
}

// A loopback port on which nothing listens.
unsigned short ClosedPort()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    closesocket(probe);
    WSACleanup();
    return ntohs(address.sin_port);
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Fixture(const std::string& name)
{
    return ReadFileBytes(GetAppFolder() + "web-fixtures\\" + name);
}

// The requests the web base has recorded, as request lines and headers.
std::string RecordedRequests()
{
    std::vector<char> buffer(1 << 20);
    EXPECT_EQ(1, HttpRequestToBuffer(WebBase() + "_requests", buffer.data(), buffer.size()));
    return buffer.data();
}

class WebBaseTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(0, WebPort()) << "run under tests/portal/with_web_base.py"; }
};

using HttpXmlDocumentTest = WebBaseTest;
using HttpRequestTest = WebBaseTest;
using DownloadTest = WebBaseTest;

// The lobby asks with the whole address and the port apart, as for port 80.
std::string LocalUrl(const std::string& path)
{
    return "http://127.0.0.1/" + path;
}

} // namespace

TEST_F(HttpXmlDocumentTest, FetchesAndParsesWithAPlainHttp10Request)
{
    CHttpXmlDocument document;
    ASSERT_TRUE(document.LoadHttpXml(LocalUrl("plain.xml"), WebPort()));
    const TiXmlElement* name = TiXmlHandle(&document).FirstChild("config").FirstChild("name").ToElement();
    ASSERT_NE(nullptr, name);
    EXPECT_STREQ("游戏大厅", name->GetText());

    // The absolute address as target and no header at all.
    std::string requests = RecordedRequests();
    EXPECT_NE(std::string::npos, requests.find("GET http://127.0.0.1/plain.xml HTTP/1.0\r\n\r\n")) << requests;
}

TEST_F(HttpXmlDocumentTest, APortWrittenInTheAddressIsTheServers)
{
    // The portal's web bases carry their port: the caller's is then unused.
    CHttpXmlDocument document;
    const std::string url = WebBase() + "plain.xml";
    ASSERT_TRUE(document.LoadHttpXml(url, ClosedPort()));
    EXPECT_NE(nullptr, document.RootElement());
    std::string requests = RecordedRequests();
    EXPECT_NE(std::string::npos, requests.find("GET " + url + " HTTP/1.0\r\n\r\n")) << requests;

    const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/plain.xml";
    EXPECT_FALSE(document.LoadHttpXml(closed, WebPort()));
    EXPECT_FALSE(document.LoadHttpXml("http://127.0.0.1:http/plain.xml", WebPort()));
}

TEST_F(HttpXmlDocumentTest, ResultFollowsTheAnswer)
{
    struct Case
    {
        const char* path;
        bool result;
        bool parsed;
    } cases[] = {
        {"plain.xml?trickle=2", true, true},  // arrives in pieces
        {"bom.xml", true, true},
        {"length1002.xml", true, true},
        {"length1010.xml", false, true},  // parsed all the same
        {"noxml.xml", false, false},
        {"nolength.xml", false, false},
        {"zerolength.xml", false, false},
        {"toolong.xml", false, false},    // fills the receive buffer
        {"missing.xml", false, false},    // a 404 page has no XML
    };
    for (const Case& c : cases) {
        CHttpXmlDocument document;
        EXPECT_EQ(c.result, document.LoadHttpXml(LocalUrl(c.path), WebPort())) << c.path;
        EXPECT_EQ(c.parsed, document.RootElement() != nullptr) << c.path;
    }
}

TEST_F(HttpXmlDocumentTest, FailureLeavesTheDocumentEmpty)
{
    CHttpXmlDocument document;
    ASSERT_TRUE(document.LoadHttpXml(LocalUrl("plain.xml"), WebPort()));
    const std::string urls[] = {"ftp://127.0.0.1/plain.xml", "http://127.0.0.1", "127.0.0.1/plain.xml",
                                LocalUrl("noxml.xml")};
    for (const std::string& url : urls) {
        EXPECT_FALSE(document.LoadHttpXml(url, WebPort())) << url;
        EXPECT_EQ(nullptr, document.FirstChild()) << url;
    }
    EXPECT_FALSE(document.LoadHttpXml(LocalUrl("plain.xml"), ClosedPort()));
}

TEST_F(HttpRequestTest, CallsThePageWithPutAndReadsTheWholeAnswer)
{
    char buffer[256];
    ASSERT_EQ(1, HttpRequestToBuffer(WebBase() + "page.jsp?id=7", buffer, sizeof buffer));
    EXPECT_EQ(Fixture("page.jsp"), buffer);
    EXPECT_NE(std::string::npos, RecordedRequests().find("PUT /page.jsp?id=7 HTTP/1.1\r\n"));

    // Many small pieces: one read gets only the first of them.
    std::vector<char> large(64 * 1024);
    ASSERT_EQ(1, HttpRequestToBuffer(WebBase() + "large.jsp?trickle=2", large.data(), large.size()));
    EXPECT_EQ(Fixture("large.jsp"), large.data());
}

TEST_F(HttpRequestTest, AFileIsNoPageToCall)
{
    // A web server serves its files to GET only: a page call gets its
    // refusal, never the file.
    std::vector<char> answer(4096);
    ASSERT_EQ(1, HttpRequestToBuffer(WebBase() + "plain.xml", answer.data(), answer.size()));
    EXPECT_NE(std::string::npos, std::string(answer.data()).find("405")) << answer.data();
    EXPECT_NE(Fixture("plain.xml"), answer.data());
}

TEST_F(HttpRequestTest, NoPartialOrOversizedAnswerIsASuccess)
{
    char buffer[128];
    EXPECT_EQ(0, HttpRequestToBuffer(WebBase() + "exact64.jsp", buffer, 64));  // no room for the zero
    EXPECT_EQ(1, HttpRequestToBuffer(WebBase() + "exact64.jsp", buffer, 65));
    EXPECT_EQ(Fixture("exact64.jsp"), buffer);
    EXPECT_EQ(0, HttpRequestToBuffer(WebBase() + "large.jsp?trickle=1", buffer, sizeof buffer));
    EXPECT_EQ(0, HttpRequestToBuffer(WebBase() + "cut.jsp", buffer, sizeof buffer));
}

TEST_F(HttpRequestTest, OnlyHttpAddressesAreAsked)
{
    char buffer[64];
    EXPECT_EQ(-1, HttpRequestToBuffer("ftp://127.0.0.1/page.jsp", buffer, sizeof buffer));
    EXPECT_EQ(-1, HttpRequestToBuffer("not an address", buffer, sizeof buffer));
    // Nothing listens: the request cannot be sent.
    std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/page.jsp";
    EXPECT_EQ(-1, HttpRequestToBuffer(closed, buffer, sizeof buffer));
}

TEST_F(DownloadTest, CopiesIntoNewFoldersOnlyWhenTheDownloadSucceeded)
{
    std::string scratch = GetAppFolder() + "http-scratch\\";
    std::string target = scratch + "a\\b\\file.bin";
    DeleteFileA(target.c_str());
    RemoveDirectoryA((scratch + "a\\b").c_str());
    RemoveDirectoryA((scratch + "a").c_str());

    ASSERT_TRUE(DownloadUrlToFile(WebBase() + "download/file.bin", target, ReadsAsAnyFile));
    EXPECT_EQ(Fixture("download\\file.bin"), ReadFileBytes(target));

    // A failed download leaves the file that is there as it was.
    std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/download/file.bin";
    EXPECT_FALSE(DownloadUrlToFile(closed, target, ReadsAsAnyFile));
    EXPECT_FALSE(DownloadUrlToFile(WebBase() + "download/missing.bin", target, ReadsAsAnyFile));
    EXPECT_EQ(Fixture("download\\file.bin"), ReadFileBytes(target));
}

TEST_F(DownloadTest, AnAnswerShorterThanAnnouncedFailsAndKeepsTheTarget)
{
    std::string target = GetAppFolder() + "http-scratch\\cut\\file.bin";
    ASSERT_TRUE(DownloadUrlToFile(WebBase() + "download/file.bin", target, ReadsAsAnyFile));
    for (const char* cut : {"download/cut.bin", "download/cut.bin?trickle=2"}) {
        EXPECT_FALSE(DownloadUrlToFile(WebBase() + cut, target, ReadsAsAnyFile)) << cut;
        EXPECT_EQ(Fixture("download\\file.bin"), ReadFileBytes(target)) << cut;
    }
}

namespace {

// The second web base, on 127.0.0.2: the host that addresses naming two
// hosts point to.
std::string OtherBase()
{
    const char* base = std::getenv("LUMO_OTHER_WEB_BASE");
    return base ? base : "";
}

std::string RequestsAt(const std::string& base)
{
    std::vector<char> buffer(1 << 20);
    EXPECT_EQ(1, HttpRequestToBuffer(base + "_requests", buffer.data(), buffer.size()));
    return buffer.data();
}

} // namespace

using FetchTest = WebBaseTest;

TEST_F(FetchTest, RedirectsAreFollowedAFewAtMost)
{
    const struct {
        const char* path;
        bool fetched;
    } cases[] = {
        {"plain.xml", true},
        {"redirect/five1.xml", true},   // as many as allowed
        {"redirect/six1.xml", false},   // one more
        {"redirect/loop.xml", false},   // round and round
    };
    for (const auto& c : cases) {
        const std::string before = RecordedRequests();
        std::string bytes;
        EXPECT_EQ(c.fetched, FetchUrlBytes(WebBase() + c.path, 1 << 20, bytes)) << c.path;
        EXPECT_EQ(c.fetched ? Fixture("plain.xml") : std::string(), bytes) << c.path;
        // The first request and at most five redirects' targets.
        const std::string asked = RecordedRequests().substr(before.size());
        size_t count = 0;
        for (size_t at = asked.find("GET "); at != std::string::npos; at = asked.find("GET ", at + 1))
            ++count;
        EXPECT_LE(count, 6u) << c.path;
    }
}

TEST_F(FetchTest, ARedirectToAnAddressNamingTwoHostsReachesNeither)
{
    const std::string other = OtherBase();
    ASSERT_FALSE(other.empty()) << "run with --other-host";
    const std::string origin = "http://127.0.0.1:" + std::to_string(WebPort());
    const std::string second = other.substr(std::strlen("http://")) + "plain.xml";
    const std::string folder = GetAppFolder() + "web-fixtures\\redirect\\";
    const struct {
        const char* name;
        std::string location;
    } forms[] = {
        {"query", origin + "?@" + second},
        {"fragment", origin + "#@" + second},
        {"user", origin + "@" + second},
        {"backslash", origin + "\\@" + second},
        {"pathquery", origin + "?x/@" + second},
        {"blank", origin + "/plain.xml HTTP/1.0"},  // would split the request line
    };
    for (const auto& form : forms) {
        const std::string name = std::string("twohosts-") + form.name + ".xml";
        std::ofstream(folder + name + ".raw", std::ios::binary)
            << "HTTP/1.0 302 Found\r\nLocation: " << form.location << "\r\nContent-Length: 0\r\n\r\n";
        std::string bytes;
        FetchUrlBytes(WebBase() + "redirect/" + name, 1 << 20, bytes);
        EXPECT_NE(Fixture("plain.xml"), bytes) << form.name;
        // And as the first address.
        FetchUrlBytes(form.location, 1 << 20, bytes);
        EXPECT_EQ("", RequestsAt(other)) << form.name;
    }
}

TEST_F(FetchTest, AServerTooSlowRunsOutOfTimeWhileTheWindowAnswers)
{
    const ShortFetchTimings timings(1000, 2000);
    CAnswerWatch watch;
    std::string bytes;
    const ULONGLONG start = ::GetTickCount64();
    // A byte every 1.5 s: each wait for the next is shorter than the
    // receive bound, the whole answer far longer.
    EXPECT_FALSE(FetchUrlBytes(WebBase() + "plain.xml?drip=1500", 1 << 20, bytes));
    const ULONGLONG spent = ::GetTickCount64() - start;
    EXPECT_EQ("", bytes);
    EXPECT_LT(watch.Stop(), 2000u);
    // Refused at its bound, long before the server would have finished.
    EXPECT_LT(spent, 30000u);
    // A quick server is still fetched with the short bounds.
    EXPECT_TRUE(FetchUrlBytes(WebBase() + "plain.xml", 1 << 20, bytes));
}

TEST_F(HttpRequestTest, RedirectsAreFollowedAFewAtMostWithTheVerbKept)
{
    const struct {
        const char* path;
        int result;
    } cases[] = {
        {"page.jsp", 1},
        {"redirect/five1.jsp", 1},  // as many as allowed
        {"redirect/six1.jsp", 0},   // one more
        {"redirect/loop.jsp", 0},   // round and round
    };
    CAnswerWatch watch;
    for (const auto& c : cases) {
        const std::string before = RecordedRequests();
        char buffer[256] = {};
        EXPECT_EQ(c.result, HttpRequestToBuffer(WebBase() + c.path, buffer, sizeof buffer)) << c.path;
        if (c.result == 1) {
            EXPECT_EQ(Fixture("page.jsp"), buffer) << c.path;
        }
        // The first request and at most five redirects' targets, each a PUT.
        const std::string asked = RecordedRequests().substr(before.size());
        size_t count = 0;
        for (size_t at = asked.find("PUT "); at != std::string::npos; at = asked.find("PUT ", at + 1))
            ++count;
        EXPECT_LE(count, 6u) << c.path;
        EXPECT_EQ(std::string::npos, asked.find("GET ")) << c.path;
    }
    EXPECT_LT(watch.Stop(), 2000u);
}

// A 303 sends the client to another page to GET; 307 and 308 keep the
// verb, and so do 301 and 302 as the page calls have always asked them.
TEST_F(HttpRequestTest, ARedirectKeepsTheVerbButA303AsksWithGet)
{
    const struct {
        const char* status;
        const char* verb;
    } cases[] = {{"301", "PUT"}, {"302", "PUT"}, {"303", "GET"}, {"307", "PUT"}, {"308", "PUT"}};
    for (const auto& c : cases) {
        const std::string before = RecordedRequests();
        char buffer[256] = {};
        EXPECT_EQ(1, HttpRequestToBuffer(WebBase() + "redirect/status" + c.status + ".jsp", buffer, sizeof buffer))
            << c.status;
        EXPECT_EQ(Fixture("page.jsp"), buffer) << c.status;
        const std::string asked = RecordedRequests().substr(before.size());
        EXPECT_NE(std::string::npos, asked.find(std::string("PUT /redirect/status") + c.status + ".jsp ")) << asked;
        EXPECT_NE(std::string::npos, asked.find(std::string(c.verb) + " /page.jsp?after=" + c.status + " "))
            << asked;
    }
}

TEST_F(HttpRequestTest, ATricklingPageRunsOutOfTimeWhileTheWindowAnswers)
{
    const ShortFetchTimings timings(1000, 2000);
    CAnswerWatch watch;
    char buffer[256];
    const ULONGLONG start = ::GetTickCount64();
    // A byte every 1.5 s, headers included.
    EXPECT_EQ(0, HttpRequestToBuffer(WebBase() + "page.jsp?drip=1500", buffer, sizeof buffer));
    const ULONGLONG spent = ::GetTickCount64() - start;
    EXPECT_LT(watch.Stop(), 2000u);
    // Refused at its bound of three seconds, long before the page would have ended.
    EXPECT_LT(spent, 10000u);
    EXPECT_EQ(1, HttpRequestToBuffer(WebBase() + "page.jsp", buffer, sizeof buffer));
}

namespace {

std::atomic<int> g_clicks{0};

LRESULT CALLBACK CountClicks(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN)
        ++g_clicks;
    return ::DefWindowProcA(window, message, wParam, lParam);
}

void PumpUntilClicked(ULONGLONG milliseconds)
{
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    while (g_clicks == 0 && ::GetTickCount64() < end) {
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&message);
        ::Sleep(10);
    }
}

} // namespace

// A click during a fetch reaches its window once the fetch has ended: a
// button clicked again must not start a second call of the same page.
TEST_F(FetchTest, TheUsersClicksWaitUntilTheFetchHasEnded)
{
    const ShortFetchTimings timings(1000, 1500);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = CountClicks;
    windowClass.lpszClassName = "LumoClickCounter";
    ::RegisterClassA(&windowClass);
    HWND window = ::CreateWindowA("LumoClickCounter", "clicked", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    ::SetForegroundWindow(window);
    ::UpdateWindow(window);

    char buffer[256];
    std::string bytes;
    const struct {
        const char* name;
        std::function<void()> fetch;
    } fetches[] = {
        {"bytes", [&] { FetchUrlBytes(WebBase() + "plain.xml?drip=1500", 1 << 20, bytes); }},
        {"page", [&] { HttpRequestToBuffer(WebBase() + "page.jsp?drip=1500", buffer, sizeof buffer); }},
    };
    for (const auto& f : fetches) {
        g_clicks = 0;
        std::atomic<bool> fetching{true};
        std::atomic<bool> clickedDuringFetch{false};
        std::thread clicker([&] {
            // The test's thread answers no message until the fetch waits:
            // once the window has answered, the fetch is under way.
            DWORD_PTR answer = 0;
            ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer);
            ::SetCursorPos(150, 150);
            INPUT input[2] = {};
            input[0].type = input[1].type = INPUT_MOUSE;
            input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
            input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
            ::SendInput(2, input, sizeof(INPUT));
            clickedDuringFetch = fetching.load();
        });
        f.fetch();
        fetching = false;
        const int clicksDuringFetch = g_clicks;
        clicker.join();
        PumpUntilClicked(5000);
        EXPECT_TRUE(clickedDuringFetch) << f.name << ": the click was not sent while the fetch waited";
        EXPECT_EQ(0, clicksDuringFetch) << f.name;
        EXPECT_EQ(1, g_clicks) << f.name;
    }
    ::DestroyWindow(window);
    ::SetCursorPos(0, 0);
}

// Last in the run: a download's loop of redirects, once refused here, may
// go on inside the system's web client (Wine's does) and fill the web base's
// record of requests.
using DownloadBoundsTest = WebBaseTest;

TEST_F(DownloadBoundsTest, ASlowDownloadRunsOutOfTimeAndKeepsTheTarget)
{
    const std::string target = GetAppFolder() + "http-scratch\\slow\\file.bin";
    ASSERT_TRUE(DownloadUrlToFile(WebBase() + "download/file.bin", target, ReadsAsAnyFile));
    const ShortFetchTimings timings(1000, 2000);
    const ULONGLONG start = ::GetTickCount64();
    // Twenty pieces half a second apart: ten seconds in all.
    EXPECT_FALSE(DownloadUrlToFile(WebBase() + "download/file.bin?trickle=1000", target, ReadsAsAnyFile));
    EXPECT_LT(::GetTickCount64() - start, 8000u);
    EXPECT_TRUE(ReadFileBytes(target) == Fixture("download\\file.bin"));
}

TEST_F(DownloadBoundsTest, RedirectsAreFollowedAFewAtMost)
{
    const std::string target = GetAppFolder() + "http-scratch\\redirect\\file.bin";
    const struct {
        const char* path;
        bool downloaded;
    } cases[] = {
        {"redirect/five1.xml", true},  // as many as allowed
        {"redirect/six1.xml", false},  // one more
        {"redirect/loop.xml", false},  // round and round
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(DownloadUrlToFile(WebBase() + "download/file.bin", target, ReadsAsAnyFile));
        const ULONGLONG start = ::GetTickCount64();
        EXPECT_EQ(c.downloaded, DownloadUrlToFile(WebBase() + c.path, target, ReadsAsAnyFile)) << c.path;
        EXPECT_LT(::GetTickCount64() - start, 5000u) << c.path;
        // A failed download leaves the file that was there.
        EXPECT_TRUE(ReadFileBytes(target) == Fixture(c.downloaded ? "plain.xml" : "download\\file.bin")) << c.path;
    }
}

namespace {

// The threads of this process now.
int ThreadCount()
{
    return ThreadsOf(::GetCurrentProcessId());
}

} // namespace

TEST_F(DownloadBoundsTest, EveryDownloadEndsOnTheLobbysClockAndKeepsTheTarget)
{
    const std::string target = GetAppFolder() + "http-scratch\\bounds\\file.bin";
    ASSERT_TRUE(DownloadUrlToFile(WebBase() + "download/file.bin", target, ReadsAsAnyFile));
    const int threadsBefore = ThreadCount();
    const ShortFetchTimings timings(1000, 2000);  // three seconds in all
    const struct {
        const char* server;
        // Threads that may stay once the download has given up: Wine's web
        // client goes on reading a head that arrives a byte at a time until
        // it is whole, whatever closes the request's handles.
        int stay;
    } rows[] = {
        {"download/file.bin?hold=20", 0},       // accepts and never answers
        {"download/file.bin?dribble=2500", 0},  // the head at once, then a byte every 2.5 s
        {"download/file.bin?drip=500", 1},      // everything a byte every 0.5 s
    };
    for (const auto& row : rows) {
        const char* server = row.server;
        CAnswerWatch watch;
        const ULONGLONG start = ::GetTickCount64();
        EXPECT_FALSE(DownloadUrlToFile(WebBase() + server, target, ReadsAsAnyFile)) << server;
        const ULONGLONG took = ::GetTickCount64() - start;
        const ULONGLONG longestUnanswered = watch.Stop();
        EXPECT_LT(took, 4500u) << server;
        EXPECT_LT(longestUnanswered, 1000u) << server;
        EXPECT_TRUE(ReadFileBytes(target) == Fixture("download\\file.bin")) << server;
        // The given-up download's worker and connection end soon after.
        EXPECT_LE(ThreadsBackTo(::GetCurrentProcessId(), threadsBefore + row.stay, 10000), threadsBefore + row.stay) << server;
    }
}

TEST_F(DownloadBoundsTest, OnlyATwoHundredAnswerWithAFileIsADownload)
{
    const std::string target = GetAppFolder() + "http-scratch\\status\\file.bin";
    const char* answers[] = {
        "download/error.bin",       // an error page
        "download/nowhere.bin",     // a redirect without a target
        "download/empty.bin",       // nothing
        "redirect/ftp.bin",         // redirects out of the web
        "redirect/file.bin",
        "redirect/javascript.bin",
    };
    for (const char* answer : answers) {
        ASSERT_TRUE(DownloadUrlToFile(WebBase() + "download/file.bin", target, ReadsAsAnyFile));
        const int threadsBefore = ThreadCount();
        const ULONGLONG start = ::GetTickCount64();
        std::string fetched;
        EXPECT_EQ(PortalFetch::kNotFetched, FetchPortalFile(WebBase() + answer, ReadsAsAnyFile, fetched)) << answer;
        EXPECT_TRUE(fetched.empty()) << answer;
        EXPECT_FALSE(DownloadUrlToFile(WebBase() + answer, target, ReadsAsAnyFile)) << answer;
        EXPECT_LT(::GetTickCount64() - start, 2 * g_FetchTimings.TotalMs()) << answer;
        EXPECT_TRUE(ReadFileBytes(target) == Fixture("download\\file.bin")) << answer;
        EXPECT_LE(ThreadsBackTo(::GetCurrentProcessId(), threadsBefore, 10000), threadsBefore) << answer;
    }
}

TEST_F(DownloadBoundsTest, AStepsDownloadsShareItsTime)
{
    const std::string target = GetAppFolder() + "http-scratch\\step\\file.bin";
    ASSERT_TRUE(DownloadUrlToFile(WebBase() + "download/file.bin", target, ReadsAsAnyFile));
    const ShortFetchTimings timings(1000, 2000);
    const ULONGLONG start = ::GetTickCount64();
    {
        const CStepBound step(4000);
        // Each alone would take its three seconds: the step ends the second.
        EXPECT_FALSE(DownloadUrlToFile(WebBase() + "download/file.bin?hold=20", target, ReadsAsAnyFile));
        EXPECT_FALSE(DownloadUrlToFile(WebBase() + "download/file.bin?hold=20", target, ReadsAsAnyFile));
        EXPECT_LT(::GetTickCount64() - start, 5000u);
        // Past the step's end nothing more is asked.
        EXPECT_EQ(0u, CStepBound::RemainingMs());
        EXPECT_FALSE(DownloadUrlToFile(WebBase() + "download/file.bin", target, ReadsAsAnyFile));
    }
    EXPECT_TRUE(ReadFileBytes(target) == Fixture("download\\file.bin"));
    EXPECT_TRUE(DownloadUrlToFile(WebBase() + "download/file.bin", target, ReadsAsAnyFile));
}

// The files the lobby keeps from the portal: a redirect may lead only to
// the host asked or to one the portal's configuration names, and a file
// replaces the copy only when it reads as its kind.
using PortalDownloadTest = WebBaseTest;

namespace {

// A scripted answer of the web base, written beside its fixtures.
void ServeRaw(const std::string& path, const std::string& answer)
{
    std::ofstream(GetAppFolder() + "web-fixtures\\" + path + ".raw", std::ios::binary) << answer;
}

std::string Found(const std::string& location)
{
    return "HTTP/1.0 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n";
}

} // namespace

TEST_F(PortalDownloadTest, ARedirectElsewhereFailsAndThatHostIsNeverAsked)
{
    const std::string other = OtherBase();
    ASSERT_FALSE(other.empty()) << "run with --other-host";
    const std::string otherAuthority = other.substr(std::strlen("http://"));
    ServeRaw("redirect/elsewhere.xml", Found(other + "plain.xml"));
    ServeRaw("redirect/userinfo.xml", Found("http://u:p@" + otherAuthority + "plain.xml"));
    const std::string target = GetAppFolder() + "http-scratch\\portal\\file.bin";
    ASSERT_TRUE(DownloadUrlToFile(WebBase() + "download/file.bin", target, ReadsAsAnyFile));
    const std::size_t askedBefore = RequestsAt(other).size();
    for (const char* path : {"redirect/elsewhere.xml", "redirect/userinfo.xml"}) {
        EXPECT_FALSE(DownloadUrlToFile(WebBase() + path, target, ReadsAsAnyFile)) << path;
        EXPECT_TRUE(ReadFileBytes(target) == Fixture("download\\file.bin")) << path;
    }
    EXPECT_EQ(askedBefore, RequestsAt(other).size()) << "the other host was asked";

    // An origin the portal's configuration names is the portal's own.
    AddPortalOriginOf(other);
    EXPECT_TRUE(DownloadUrlToFile(WebBase() + "redirect/elsewhere.xml", target, ReadsAsAnyFile));
    EXPECT_TRUE(ReadFileBytes(target) == Fixture("plain.xml"));
    EXPECT_FALSE(DownloadUrlToFile(WebBase() + "redirect/userinfo.xml", target, ReadsAsAnyFile)) << "never a user part";
    ForgetPortalOrigins();
}

TEST_F(PortalDownloadTest, AFileThatDoesNotReadAsItsKindLeavesTheCopy)
{
    std::ofstream(GetAppFolder() + "web-fixtures\\download\\maintenance.xml", std::ios::binary)
        << "<html><body>\xCE\xAC\xBB\xA4\xD6\xD0</body></html>";  // 维护中
    const std::string target = GetAppFolder() + "http-scratch\\portal\\kind.xml";
    ASSERT_TRUE(DownloadUrlToFile(WebBase() + "plain.xml", target, ReadsAsXmlData));
    const struct {
        const char* path;
        FileReading reading;
    } cases[] = {
        {"download/maintenance.xml", ReadsAsXmlData},
        {"download/file.bin", ReadsAsBitmap},
        {"plain.xml", XmlRootNamed("versions")},
    };
    for (const auto& c : cases) {
        std::string bytes;
        EXPECT_EQ(PortalFetch::kNotTheFile, FetchPortalFile(WebBase() + c.path, c.reading, bytes)) << c.path;
        EXPECT_TRUE(bytes.empty()) << c.path;
        EXPECT_FALSE(DownloadUrlToFile(WebBase() + c.path, target, c.reading)) << c.path;
        EXPECT_TRUE(ReadFileBytes(target) == Fixture("plain.xml")) << c.path;
    }
}

// What the lobby's log names of a redirect's target it refuses: no secret
// planted in the target's user name, password, query or fragment, in any
// form a server may send (WinInet resolves some of them against the
// address asked, which is then asked).
TEST_F(PortalDownloadTest, ARefusedTargetIsLoggedWithoutItsSecrets)
{
    int row = 0;
    for (const stPlantedSecretForm& form : PlantedSecretForms()) {
        const std::string path = "redirect/secret-" + std::to_string(row++) + ".xml";
        ServeRaw(path, Found(form.text));
        stBoundedRequest request;
        request.url = WebBase() + path;
        request.maxBytes = 1 << 16;
        stBoundedAnswer answer;
        AskWithinBounds(request, answer);
        EXPECT_EQ(std::string::npos, answer.refused.find(kPlantedSecret)) << form.name << ": " << answer.refused;
    }
}
