// A lobby ended at any moment takes along what it started: here the
// regsvr32 it starts when the web-start control is missing, ended while it
// starts, at moments spread over its first 400 ms. A regsvr32 left running
// without its parent can hang under Wine and keep the test's output open.
#include "LobbyProgram.h"

#include <algorithm>

#include "ProgramRuns.h"
#include "WebStartRegistration.h"

namespace {

// Whether one of the processes runs the program of this file name.
bool OneRuns(const std::vector<DWORD>& ids, const char* fileName)
{
    for (DWORD id : ProgramsRunning(fileName))
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            return true;
    return false;
}

constexpr int kTries = 20;
constexpr DWORD kMomentStep = 20;

} // namespace

TEST_F(LobbyProgramTest, EndingTheLobbyAsItsRegsvr32StartsLeavesNothingOfIt)
{
    KeptWebStartRegistration kept;
    const std::vector<DWORD> before = ProgramsRunning("regsvr32.exe");
    for (int attempt = 0; attempt < kTries; ++attempt) {
        SCOPED_TRACE("ended " + std::to_string(attempt * kMomentStep) + " ms after regsvr32 started");
        // The control missing and the game tree due: the login registers it.
        ::RegDeleteTreeA(HKEY_CLASSES_ROOT, "LumogameAdaptor.WebStart");
        ::DeleteFileA((LobbyFolder() + "gametree.xml").c_str());
        std::vector<DWORD> lobbyIds;
        {
            Lobby lobby(" 0;0;regsvr_gus;pw;");
            bool started = false;
            for (DWORD waited = 0; waited < 30000 && !started; waited += 5) {
                started = OneRuns(lobby.Processes(), "regsvr32.exe");
                if (!started)
                    ::Sleep(5);
            }
            ASSERT_TRUE(started) << "the lobby started no regsvr32";
            // The moment of the end is the case, spread over the tries.
            ::Sleep(attempt * kMomentStep);
            lobbyIds = lobby.Processes();
            EXPECT_TRUE(lobby.EndAll());
        }
        for (DWORD id : ProgramsRunning("regsvr32.exe"))
            EXPECT_NE(before.end(), std::find(before.begin(), before.end(), id)) << "a regsvr32 left running";
        for (DWORD id : ProgramsRunning("LumoGame.exe"))
            EXPECT_EQ(lobbyIds.end(), std::find(lobbyIds.begin(), lobbyIds.end(), id)) << "the lobby left running";
    }
}
