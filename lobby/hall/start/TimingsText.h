// The reading of LUMO_TIMINGS, the seam through which the lobby's tests
// shorten its bounds and timer periods from outside. No windows.h: built
// natively too.
//
// What it accepts: "name=milliseconds" pairs separated by commas, with no
// blanks, e.g. "fetchConnectMs=800,fetchReceiveMs=1500". A name is one of
// kTimingNames; milliseconds are written in decimal digits alone (no sign,
// no blank, no other base) and lie between 1 and kMostTimingMs (one hour).
// Every other pair is refused whole, whatever else the text holds: a
// negative number, one that would wrap or overflow, junk around or inside
// the digits, a value out of range, an unknown name, a pair without "=".
// A refused pair leaves that bound as the lobby's own; a later pair of the
// same name overrides an earlier one.
#pragma once

#include <string>
#include <vector>

constexpr unsigned long kMostTimingMs = 3600000;

// The names the seam knows, each the bound or period it sets.
inline constexpr const char* kTimingNames[] = {
    "fetchConnectMs",   // to reach a server, at each hop of a request
    "fetchReceiveMs",   // for a whole request once a server is reached
    "lookupMs",         // a name lookup of a host
    "proxyTestMs",      // the login dialog's whole proxy test
    "lookupDelayMs",    // a wait before each name lookup, as a slow resolver's
    "countTimerMs",     // the online counts' timer tick
    "gameListPauseMs",  // the pause after each game-list attempt
    "gameListLoadMs",   // all the game-list attempts of one login together
    "hallFilesMs",      // a table game's hall files before its room opens
};

struct stTimingSetting
{
    std::string name;
    unsigned long ms = 0;
};

struct stTimingsText
{
    std::vector<stTimingSetting> taken;  // in the text's order
    std::vector<std::string> refused;    // each refused pair as it was written
};

stTimingsText ReadTimingsText(const std::string& text);
