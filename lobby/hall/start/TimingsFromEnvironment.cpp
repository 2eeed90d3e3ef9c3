#include "hall/start/TimingsFromEnvironment.h"

#include <cstdlib>
#include <sstream>
#include <string>

#include "hall/games/hallfiles/HallFileRefresh.h"
#include "hall/panels/DlgGameTree.h"
#include "net/http/HttpFetch.h"

namespace {

constexpr char kTimingsVariable[] = "LUMO_TIMINGS";
constexpr unsigned long kMostMs = 3600000;

bool ReadMs(const std::string& text, unsigned long& ms)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    if (text.empty() || *end || value < 1 || value > kMostMs)
        return false;
    ms = value;
    return true;
}

void Apply(const std::string& name, unsigned long ms)
{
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
    std::istringstream pairs(value);
    for (std::string pair; std::getline(pairs, pair, ',');) {
        const std::size_t equals = pair.find('=');
        unsigned long ms = 0;
        if (equals != std::string::npos && ReadMs(pair.substr(equals + 1), ms))
            Apply(pair.substr(0, equals), ms);
    }
}
