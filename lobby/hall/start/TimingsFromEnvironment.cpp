/*
 * Reads LUMO_TIMINGS, lets ReadTimingsText sort its pairs, and writes the accepted ones into the
 * global timing structs of the fetching code, the game tree and the hall files.
 * CViduDezoApp::InitInstance calls it before Winsock starts, so the values are set before the main
 * window exists. Refused pairs go to the debugger's output and change nothing.
 */
#include "hall/start/TimingsFromEnvironment.h"

#include <windows.h>

#include <cstdlib>
#include <string>

#include "hall/games/hallfiles/HallFileRefresh.h"
#include "hall/panels/DlgGameTree.h"
#include "hall/start/TimingsText.h"
#include "net/http/GateBounds.h"

namespace {

constexpr char kTimingsVariable[] = "LUMO_TIMINGS";

void Apply(const stTimingSetting& setting)
{
    const std::string& name = setting.name;
    const unsigned long ms = setting.ms;
    // Each name in kTimingNames needs a branch here: a name known there but not here would be
    // accepted and then dropped without a message.
    if (name == "fetchConnectMs")
        g_FetchTimings.connectMs = ms;
    else if (name == "fetchReceiveMs")
        g_FetchTimings.receiveMs = ms;
    else if (name == "lookupMs")
        g_FetchTimings.lookupMs = ms;
    else if (name == "lookupDelayMs")
        g_FetchTimings.lookupDelayMs = ms;
    else if (name == "proxyTestMs")
        g_FetchTimings.proxyTestMs = ms;
    else if (name == "countTimerMs")
        g_GameTreeTimings.countTimerMs = ms;
    else if (name == "gameListPauseMs")
        g_GameTreeTimings.gameListPauseMs = ms;
    else if (name == "gameListLoadMs")
        g_GameTreeTimings.gameListLoadMs = ms;
    else if (name == "hallFilesMs")
        g_HallFileTimings.refreshMs = ms;
}

} // namespace

void ApplyTimingsFromEnvironment()
{
    const char* value = std::getenv(kTimingsVariable);
    if (!value)
        return;
    const stTimingsText read = ReadTimingsText(value);
    // Later assignments overwrite earlier ones, so "lookupMs=5,lookupMs=9" leaves 9.
    for (const stTimingSetting& setting : read.taken)
        Apply(setting);
    // For whoever set the variable: what the lobby did not take.
    for (const std::string& pair : read.refused)
        ::OutputDebugStringA(("LUMO_TIMINGS: refused \"" + pair + "\"; the lobby's own value stays\n").c_str());
}
