// How much and how slowly a server may send the agent: the lengths it
// announces, read whole, and the bounds the agent holds every answer to.
// The server never chooses a size or a pace. No Win32 here, so it is also
// built natively.
#pragma once

#include <cstdint>
#include <string>

#include "gate/WriteBudget.h"

// The most a cabinet may be when its answer announces no length: a
// cabinet carries one version of one component, far below this. A larger
// announced length is refused before anything is written.
constexpr std::uint64_t kMostCabinetBytes = std::uint64_t(1) << 30;  // 1 GiB
// A download (or the list's fetch) that receives no byte for this long
// has stalled: it fails, and the user is told.
constexpr unsigned long kDownloadStallMs = 30000;

struct stDownloadBounds
{
    unsigned long stallMs = kDownloadStallMs;
    std::uint64_t mostCabinetBytes = kMostCabinetBytes;
    std::uint64_t mostRunBytes = kMostRunBytes;  // a run's budget (gate/WriteBudget.h)
};
// The bounds in force; the tests shorten them from outside (see
// ApplyDownloadBounds).
extern stDownloadBounds g_DownloadBounds;

// A Content-Length: decimal digits, blanks around them allowed, at most
// 2^63 - 1. False when the text is anything else (a sign, other
// characters, nothing, a number beyond that).
bool ReadContentLength(const std::string& text, std::uint64_t& length);

// The most a download takes: what its answer announced, or else what the
// size query was told for it (0: nothing), or else the ceiling.
std::uint64_t DownloadAllowance(bool announced, std::uint64_t announcedLength, std::uint64_t queriedLength,
                                std::uint64_t ceiling);

// Lowers the bounds by "name=number" pairs separated by ",": downloadStallMs,
// mostCabinetBytes and mostRunBytes. The test seam: a value can only lower its bound,
// and anything else is ignored.
void ApplyDownloadBounds(const std::string& text, stDownloadBounds& bounds);
