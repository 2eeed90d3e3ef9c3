// The network gate against servers that keep the lobby waiting: every
// request ends on our clock, whatever the server sends or withholds, the
// window answers meanwhile, and a request given up leaves no thread behind.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/http/HttpFetch.h"
#include "net/http/HttpXmlDocument.h"
#include "net/http/NameLookup.h"
#include "net/http/StepBound.h"
#include "AnswerWatch.h"
#include "ProcessThreads.h"
#include "ShortFetchTimings.h"

namespace {

std::string WebBase()
{
    const char* base = std::getenv("LUMO_WEB_BASE");
    return base ? base : "";
}

unsigned short WebPort()
{
    const char* port = std::getenv("LUMO_WEB_PORT");
    return port ? static_cast<unsigned short>(std::atoi(port)) : 0;
}

int ThreadsOfThisProcess()
{
    return ThreadsOf(::GetCurrentProcessId());
}

// The thread count once it has fallen to at most `wanted`, or what it is
// after the milliseconds; this thread's windows answer meanwhile.
int ThreadsOnceAtMost(int wanted, ULONGLONG milliseconds)
{
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    int count = ThreadsOfThisProcess();
    while (count > wanted && ::GetTickCount64() < end) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&message);
        count = ThreadsOfThisProcess();
    }
    return count;
}

// Short bounds for the time of a test: one request takes three seconds at
// most, one step five.
class ShortBounds : public ShortFetchTimings
{
public:
    ShortBounds() : ShortFetchTimings(1000, 2000, 5000) {}
};

struct stGateRequest
{
    const char* name;
    std::function<bool(const std::string& query)> ask;  // true when answered
    // Wine's web client goes on reading a head that arrives a byte at a
    // time until it is whole, its handles closed or not (on Windows closing
    // them ends the call): its thread ends with the head, not at the bound.
    bool headDripHoldsTheThread;
};

const stGateRequest kRequests[] = {
    {"bytes",
     [](const std::string& query) {
         std::string bytes;
         return FetchUrlBytes(WebBase() + "plain.xml" + query, 1 << 20, bytes);
     },
     true},
    {"page",
     [](const std::string& query) {
         char buffer[256];
         return HttpRequestToBuffer(WebBase() + "page.jsp" + query, buffer, sizeof buffer) == 1;
     },
     true},
    {"socket xml",
     [](const std::string& query) {
         CHttpXmlDocument document;
         return document.LoadHttpXml(WebBase() + "plain.xml" + query, WebPort());
     },
     false},
};

// What the server does, as the web base's query.
const struct {
    const char* name;
    const char* query;
    bool dripsTheHead;
} kBehaviours[] = {
    {"accepts and never answers", "?hold=30", false},
    {"head at once, then a byte every 2.5 s", "?dribble=2500", false},
    {"head at once, then a byte every 0.5 s", "?dribble=500", false},
    {"a byte every 0.5 s", "?drip=500", true},
};

constexpr ULONGLONG kBoundMs = 3000;       // connect and receive of ShortBounds
constexpr ULONGLONG kLateMs = 1500;        // what the end may lag behind the bound
constexpr ULONGLONG kThreadsEndMs = 3000;  // a given-up transfer's thread is gone by then
constexpr ULONGLONG kMostUnansweredMs = 1000;  // the window answers a sent message within this

class NetGateTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(0, WebPort()) << "run under tests/portal/with_web_base.py"; }
};

} // namespace

TEST_F(NetGateTest, EveryRequestEndsOnOurClockAndLeavesNoThreadBehind)
{
    const ShortBounds bounds;
    for (const stGateRequest& request : kRequests) {
        // A quick server is answered within the same bounds, and settles
        // whatever the first request starts.
        ASSERT_TRUE(request.ask("")) << request.name;
        const int threadsBefore = ThreadsOfThisProcess();
        for (const auto& behaviour : kBehaviours) {
            CAnswerWatch watch;
            const ULONGLONG start = ::GetTickCount64();
            EXPECT_FALSE(request.ask(behaviour.query)) << request.name << ": " << behaviour.name;
            EXPECT_LT(::GetTickCount64() - start, kBoundMs + kLateMs) << request.name << ": " << behaviour.name;
            EXPECT_LT(watch.Stop(), kMostUnansweredMs) << request.name << ": " << behaviour.name;
            if (behaviour.dripsTheHead && request.headDripHoldsTheThread)
                continue;
            EXPECT_LE(ThreadsOnceAtMost(threadsBefore, kThreadsEndMs), threadsBefore)
                << request.name << ": " << behaviour.name;
        }
    }
}

TEST_F(NetGateTest, ARedirectLoopEndsWithinItsBoundAndLeavesNoThreadBehind)
{
    const ShortBounds bounds;
    const struct {
        const char* name;
        std::function<bool()> ask;
    } requests[] = {
        {"bytes",
         [] {
             std::string bytes;
             return FetchUrlBytes(WebBase() + "redirect/loop.xml", 1 << 20, bytes);
         }},
        {"page",
         [] {
             char buffer[256];
             return HttpRequestToBuffer(WebBase() + "redirect/loop.jsp", buffer, sizeof buffer) == 1;
         }},
    };
    for (const auto& request : requests) {
        const int threadsBefore = ThreadsOfThisProcess();
        const ULONGLONG start = ::GetTickCount64();
        EXPECT_FALSE(request.ask()) << request.name;
        EXPECT_LT(::GetTickCount64() - start, kBoundMs + kLateMs) << request.name;
        EXPECT_LE(ThreadsOnceAtMost(threadsBefore, kThreadsEndMs), threadsBefore) << request.name;
    }
}

// A name lookup that outlasts its bound (the gate's test seam delays it)
// ends on our clock, inside a step too, while this thread's window
// answers; a dotted address needs no lookup, and an undelayed name resolves.
TEST_F(NetGateTest, ANameLookupEndsWithinItsBound)
{
    constexpr unsigned long kLookupMs = 800;
    const ShortBounds bounds;
    g_FetchTimings.lookupMs = kLookupMs;
    in_addr address = {};
    ASSERT_TRUE(ResolveHost("localhost", address));
    EXPECT_EQ(htonl(INADDR_LOOPBACK), address.s_addr);
    g_FetchTimings.lookupDelayMs = 5000;
    const struct {
        const char* name;
        unsigned long long stepMs;  // 0: no step
        ULONGLONG boundMs;
    } cases[] = {
        {"alone", 0, kLookupMs},
        {"in a step shorter than its bound", 300, 300},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CStepBound> step(c.stepMs ? new CStepBound(c.stepMs) : nullptr);
        CAnswerWatch watch;
        const ULONGLONG start = ::GetTickCount64();
        EXPECT_FALSE(ResolveHost("localhost", address)) << c.name;
        EXPECT_EQ(WSAEINVAL, ::WSAGetLastError()) << c.name;
        EXPECT_LT(::GetTickCount64() - start, c.boundMs + kLateMs) << c.name;
        EXPECT_LT(watch.Stop(), kMostUnansweredMs) << c.name;
    }
    const ULONGLONG start = ::GetTickCount64();
    EXPECT_TRUE(ResolveHost("127.0.0.2", address));
    EXPECT_LT(::GetTickCount64() - start, 100u) << "a dotted address is not looked up";
    EXPECT_EQ(htonl(0x7f000002), address.s_addr);
}
