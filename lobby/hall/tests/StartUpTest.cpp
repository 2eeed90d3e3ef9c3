// The application's start-up pieces in the test's own process: finding the
// running lobby and handing it the block, and the search path.
#include "HallWindowSupport.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "hall/games/hallfiles/HallFileRefresh.h"
#include "hall/panels/DlgGameTree.h"
#include "hall/start/LobbyInstance.h"
#include "hall/start/TimingsFromEnvironment.h"
#include "net/http/GateBounds.h"
#include "net/util/FileUtil.h"

namespace {

// A top-level window that keeps what WM_COPYDATA brings.
struct Receiver
{
    HWND window = nullptr;
    // Starts at a value the sender does not use, so the 0 checked later proves that a message
    // arrived.
    ULONG_PTR dwData = 99;
    std::vector<char> bytes;
};
// The way from the window procedure to the test's record. While it is null, messages get only the
// default handling.
Receiver* s_receiver = nullptr;

LRESULT CALLBACK ReceiverProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COPYDATA && s_receiver) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        s_receiver->dwData = data->dwData;
        const char* bytes = static_cast<const char*>(data->lpData);
        // Copied here because the sender's data is valid only while WM_COPYDATA is being handled.
        s_receiver->bytes.assign(bytes, bytes + data->cbData);
        return TRUE;
    }
    return ::DefWindowProcA(window, msg, wParam, lParam);
}

// Plays both sides in one thread: a marked window stands for the running lobby, and a message sent
// to it goes straight to ReceiverProc, so no message loop is needed.
TEST(LobbyInstance, FoundWithoutAForegroundWindowAndHandedTheWholeBlock)
{
    WNDCLASSA type = {};
    type.lpfnWndProc = ReceiverProc;
    type.hInstance = ::GetModuleHandleA(nullptr);
    type.lpszClassName = "LumoTestLobbyReceiver";
    ::RegisterClassA(&type);
    Receiver receiver;
    s_receiver = &receiver;
    // Never shown nor activated: the lobby is found among all top-level windows.
    receiver.window = ::CreateWindowExA(0, type.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        type.hInstance, nullptr);
    ASSERT_TRUE(receiver.window);
    const ATOM atom = ::GlobalAddAtomA("LumoTestLobbyAtom");
    // The window already exists but carries no mark yet, so existing is not enough to be found.
    EXPECT_EQ(nullptr, FindLobbyMainWindow(atom));
    MarkLobbyMainWindow(receiver.window, atom);
    EXPECT_EQ(receiver.window, FindLobbyMainWindow(atom));
    // A window without the property reads as 0, so a search for atom 0 must be turned down or it
    // would match unmarked windows.
    EXPECT_EQ(nullptr, FindLobbyMainWindow(0));

    stStartBlock block = {};
    ASSERT_TRUE(ParseStartArguments(" 1;0;lumo_user;secret;0;ddz;", block));
    SendStartBlock(receiver.window, block);
    EXPECT_EQ(0u, receiver.dwData);
    // Pins the block's size as both processes must know it. Being an assertion, it also stops the
    // test before the comparison could run past a shorter buffer.
    ASSERT_EQ(640u, receiver.bytes.size());
    EXPECT_EQ(0, std::memcmp(receiver.bytes.data(), &block, sizeof block));

    ::RemovePropA(receiver.window, kMainWindowProperty);
    ::DestroyWindow(receiver.window);
    ::GlobalDeleteAtom(atom);
    s_receiver = nullptr;
}

// Uses a Path of 3,009 characters, which a short fixed buffer would cut, and puts the process's
// own Path back at the end.
TEST(ExtendPath, ProgramFolderFirstAndALongPathKeptWhole)
{
    char saved[32768] = {};
    ::GetEnvironmentVariableA("Path", saved, sizeof saved);
    const std::string longPath = "C:\\tools;" + std::string(3000, 'p');
    ::SetEnvironmentVariableA("Path", longPath.c_str());

    CViduDezoApp app;
    app.ExtendPath();
    std::vector<char> now(8192);
    // The call returns the length without the terminating zero, so the vector shrinks to exactly
    // the text.
    now.resize(::GetEnvironmentVariableA("Path", now.data(), static_cast<DWORD>(now.size())));
    std::string folder = GetAppFolder();
    // Drops the folder's last character, as the Path entry is expected without the closing
    // separator.
    folder.pop_back();
    EXPECT_EQ(folder + ";" + longPath, std::string(now.begin(), now.end()));
    ::SetEnvironmentVariableA("Path", saved);
}

// A refused pair of LUMO_TIMINGS leaves the lobby's own bound; with a
// 32-bit unsigned long, "-4291367296" once wrapped round to one hour.
TEST(TimingsFromEnvironment, RefusedPairsLeaveTheLobbysOwnBounds)
{
    // The bounds are globals shared with the other tests. Their present values are also what
    // refused pairs must leave behind, so the test needs no defaults of its own.
    const stFetchTimings fetch = g_FetchTimings;
    const auto tree = g_GameTreeTimings;
    const auto hallFiles = g_HallFileTimings;
    // The C library's copy of the environment, which the lobby reads.
    _putenv_s("LUMO_TIMINGS", "fetchConnectMs=-4291367296,fetchReceiveMs=1500,countTimerMs=4294967297,"
                              "gameListLoadMs= 900,hallFilesMs=0");
    ApplyTimingsFromEnvironment();
    _putenv_s("LUMO_TIMINGS", "");
    const stFetchTimings applied = g_FetchTimings;
    const auto appliedTree = g_GameTreeTimings;
    const unsigned long appliedHallFiles = g_HallFileTimings.refreshMs;
    // Put back before the checks, which work on the copies, so a failure leaves nothing changed
    // for later tests.
    g_FetchTimings = fetch;
    g_GameTreeTimings = tree;
    g_HallFileTimings = hallFiles;

    // Only the 1500 is taken. 4294967297 would wrap to 1 in 32 bits, " 900" begins with a blank,
    // and 0 is below the range.
    EXPECT_EQ(fetch.connectMs, applied.connectMs);
    EXPECT_EQ(1500u, applied.receiveMs);
    EXPECT_EQ(tree.countTimerMs, appliedTree.countTimerMs);
    EXPECT_EQ(tree.gameListLoadMs, appliedTree.gameListLoadMs);
    EXPECT_EQ(hallFiles.refreshMs, appliedHallFiles);
}

} // namespace
