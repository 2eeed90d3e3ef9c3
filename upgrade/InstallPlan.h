// The record an install writes beside the component's folder before it
// moves anything into it: the version it installs and, in the order of the
// moves, each folder and file it adds and each file and folder it replaces.
// When the process ends in the middle (killed, a power cut), the next start
// of the agent reads it and undoes the install, so the folder is the old
// version or the new one, never a mix. No windows.h: built natively too.
#pragma once

#include <string>
#include <vector>

#include "PackageNames.h"

enum class PlannedChange : wchar_t {
    kNewFolder = L'D',     // moved in whole or created: everything in it is new
    // A folder the package fills wholly: every name it held is one the
    // package replaces. The old one moves whole into the kept folder and the
    // staged one whole into its place; the entries below it name what each
    // holds, so that the moves can also go one by one.
    kReplacedFolder = L'S',
    kNewFile = L'F',
    kReplacedFile = L'R',  // the old file waits in the kept folder
    kAgent = L'A',         // the running agent's program, renamed to its name with ".tmp"
    kAgentOverTmp = L'T',  // the same, an older ".tmp" moved into the kept folder first
};

struct stPlannedEntry
{
    PlannedChange change;
    std::wstring relative;  // names joined by "\"

    bool operator==(const stPlannedEntry& other) const
    {
        return change == other.change && relative == other.relative;
    }
};

struct stInstallPlan
{
    int version = 0;
    std::vector<stPlannedEntry> entries;
};

// The longest record one package can give: the heading (25 characters
// with the longest version, -2147483648), one line per element of the
// package, each a letter, a blank, the path and the line's end, and the
// closing line: 17,170,199 characters, 34,340,398 bytes (32.7 MiB) as the
// file holds them.
constexpr std::size_t kMostInstallPlanChars = 25 + kMostPackageElements * (kMostPackagePath + 3) + 4;

std::wstring FormatInstallPlan(const stInstallPlan& plan);
// False for a record that was not written whole (an install that ended
// before it moved anything), that names anything but plain names
// (IsSafeEntryName) below the folder, or that is more than a package can
// give (kMostInstallPlanChars, kMostPackageElements, kMostPackagePath).
bool ParseInstallPlan(const std::wstring& text, stInstallPlan& plan);
