// The record an install writes beside the component's folder before it
// moves anything into it: the version it installs and, in the order of the
// moves, each folder and file it adds and each file it replaces. When the
// process ends in the middle (killed, a power cut), the next start of the
// agent reads it and undoes the install, so the folder is the old version
// or the new one, never a mix. No windows.h: built natively too.
#pragma once

#include <string>
#include <vector>

enum class PlannedChange : wchar_t {
    kNewFolder = L'D',     // moved in whole or created: everything in it is new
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

std::wstring FormatInstallPlan(const stInstallPlan& plan);
// False for a record that was not written whole (an install that ended
// before it moved anything) or that names anything but plain names
// (IsSafeEntryName) below the folder.
bool ParseInstallPlan(const std::wstring& text, stInstallPlan& plan);
