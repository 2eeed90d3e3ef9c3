// The room record that every process loading the library shares. A second
// process (RoomInfoProbe) loads the same library file.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <future>
#include <string>

#include "AdaptorTestSupport.h"

using namespace AdaptorTest;

namespace {

using SetCurRoomInfoFn = int32_t(__stdcall*)(int32_t, int32_t, const char*);
using GetCurRoomInfoFn = int32_t(__stdcall*)(int32_t*, int32_t*, char*);

// One reading of the shared record, copied out so that later writes do not change it.
struct stRecord
{
    int32_t first = 0;
    int32_t second = 0;
    std::string name;
};

// Loads the library once for the whole suite and works on state that outlives a single test. The
// tests therefore depend on running in the order they are written.
class CurRoomInfo : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_adaptor = LoadLibraryA(AdaptorDllPath().c_str());
        ASSERT_NE(nullptr, s_adaptor);
        s_set = reinterpret_cast<SetCurRoomInfoFn>(reinterpret_cast<void*>(GetProcAddress(s_adaptor, "SetCurRoomInfo")));
        s_get = reinterpret_cast<GetCurRoomInfoFn>(reinterpret_cast<void*>(GetProcAddress(s_adaptor, "GetCurRoomInfo")));
    }
    static void TearDownTestSuite()
    {
        // Puts back the values the first test expects, in case another process still keeps the
        // shared record alive.
        s_set(-1, -1, "");
        FreeLibrary(s_adaptor);
    }

    static stRecord Read()
    {
        stRecord record;
        char name[32];
        // Filling the buffer with x makes a missing terminator visible: the search below succeeds
        // only if the library wrote one within the 32 bytes.
        std::memset(name, 'x', sizeof name);
        EXPECT_EQ(0, s_get(&record.first, &record.second, name));
        EXPECT_NE(nullptr, std::memchr(name, '\0', sizeof name));
        record.name = name;
        return record;
    }

    // Runs the second process to its end and returns what it printed. Both paths are quoted
    // because they may contain blanks; the arguments are passed on as given.
    static std::string Probe(const std::string& arguments, DWORD* exitCode = nullptr)
    {
        std::string output;
        const DWORD code =
            RunProgram("\"" + HelperPath("RoomInfoProbe.exe") + "\" \"" + AdaptorDllPath() + "\" " + arguments, &output);
        if (exitCode)
            *exitCode = code;
        return output;
    }

    static HMODULE s_adaptor;
    static SetCurRoomInfoFn s_set;
    static GetCurRoomInfoFn s_get;
};

HMODULE CurRoomInfo::s_adaptor;
SetCurRoomInfoFn CurRoomInfo::s_set;
GetCurRoomInfoFn CurRoomInfo::s_get;

} // namespace

// Runs first: nothing has been stored yet.
TEST_F(CurRoomInfo, StartsEmptyAndIsSharedBetweenProcesses)
{
    stRecord record = Read();
    EXPECT_EQ(-1, record.first);
    EXPECT_EQ(-1, record.second);
    EXPECT_EQ("", record.name);
    EXPECT_EQ("-1 -1 ", Probe("get"));

    EXPECT_EQ(0, s_set(3, 12, "房间一"));
    EXPECT_EQ("3 12 房间一", Probe("get"));

    // Starts at a value other than the expected 0, so the check cannot pass by default.
    DWORD exitCode = 99;
    Probe("set 5 6 hall", &exitCode);
    EXPECT_EQ(0u, exitCode);
    record = Read();
    EXPECT_EQ(5, record.first);
    EXPECT_EQ(6, record.second);
    EXPECT_EQ("hall", record.name);
}

// A name may have 31 characters, which with the terminator fill the reader's 32 bytes. A refused
// call returns 1 and must leave all three values alone, so the closing read still finds 7, 8 and
// the long name.
TEST_F(CurRoomInfo, RefusesNamesOf32CharactersOrNone)
{
    const std::string longest(31, 'n');
    ASSERT_EQ(0, s_set(7, 8, longest.c_str()));
    EXPECT_EQ("7 8 " + longest, Probe("get"));

    EXPECT_EQ(1, s_set(9, 10, std::string(32, 'm').c_str()));
    EXPECT_EQ(1, s_set(9, 10, std::string(300, 'm').c_str()));
    EXPECT_EQ(1, s_set(9, 10, nullptr));
    DWORD exitCode = 0;
    Probe("set 9 10 " + std::string(32, 'p'), &exitCode);
    EXPECT_EQ(1u, exitCode);

    const stRecord record = Read();
    EXPECT_EQ(7, record.first);
    EXPECT_EQ(8, record.second);
    EXPECT_EQ(longest, record.name);
}

// Reads in this process while another one writes 20000 times, so the two compete across the
// process boundary. The allowed pairs differ in both numbers and in name length, so a mix such as
// 1, 1 with thirty-one b is counted as torn.
TEST_F(CurRoomInfo, ReaderNeverSeesHalfAWrite)
{
    const std::string longName(31, 'b');
    auto writer = std::async(std::launch::async, [] { return Probe("alternate 20000"); });
    int torn = 0, reads = 0;
    // A wait of zero only polls, which keeps the reads going as long as the writer runs.
    while (writer.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        const stRecord record = Read();
        ++reads;
        // Besides the writer's two records, the values left by the earlier tests are accepted,
        // since reading starts before the first write.
        const bool whole = (record.first == 1 && record.second == 1 && record.name == "a") ||
                           (record.first == 2 && record.second == 2 && record.name == longName) ||
                           (record.first == 7 && record.name == std::string(31, 'n')) || record.first == -1 ||
                           record.first == 5;
        torn += !whole;
    }
    writer.get();
    EXPECT_EQ(0, torn) << "of " << reads << " reads";
}
