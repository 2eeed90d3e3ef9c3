#include "PackageInstall.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "FileWorkers.h"
#include "gate/FolderGate.h"
#include "HeldFileWait.h"
#include "InstallFailure.h"
#include "InstallPlan.h"
#include "PackageStorage.h"

namespace {

constexpr DWORD kSelfRenamePause = 5000;  // ms for the renamed program to settle
// Beside the component's folder, named after it, or inside it.
constexpr wchar_t kStagingSuffix[] = L".~lumo-new";
constexpr wchar_t kKeptSuffix[] = L".~lumo-old";
constexpr wchar_t kDiscardSuffix[] = L".~lumo-done";
constexpr wchar_t kPlanSuffix[] = L".~lumo-plan";
// The new agent program while an undo swaps it with the old one.
constexpr wchar_t kSwapSuffix[] = L".~lumo-swap";

bool IsFolder(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool SameFile(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

using stEntry = stPackageElement;

// Paths compared name by name, so that a sorted list holds each folder's
// contents right after it, and in a fixed order: a failing package fails
// the same way each time.
bool InTreeOrder(const std::wstring& a, const std::wstring& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
        return (x == L'\\' ? 0 : x) < (y == L'\\' ? 0 : y);
    });
}

// A file, folder or link that a walk found below a folder.
struct stFound
{
    std::wstring relative;
    DWORD attributes;
};

// Every file, folder and link below root, each folder before what it
// holds. A link is listed, never gone through.
void ListTree(const std::wstring& root, const std::wstring& relative, std::vector<stFound>& found)
{
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((root + relative + L"*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return;
    std::vector<stFound> here;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..")
            here.push_back({relative + name, data.dwFileAttributes});
    } while (FindNextFileW(search, &data));
    FindClose(search);
    std::sort(here.begin(), here.end(),
              [](const stFound& a, const stFound& b) { return InTreeOrder(a.relative, b.relative); });
    for (const stFound& entry : here) {
        found.push_back(entry);
        if (IsFolder(entry.attributes) && !IsLink(entry.attributes))
            ListTree(root, entry.relative + L"\\", found);
    }
}

// Deletes the folder with everything in it, read-only files included; a
// link, the folder itself or one inside it, goes as a link. True when
// nothing is left under the name (a file under it is not the agent's and
// stays).
bool RemoveTree(const CFolderGate& gate, const std::wstring& folder)
{
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (IsLink(attributes))
        return gate.RemoveLink(folder);
    if (!IsFolder(attributes))
        return attributes == INVALID_FILE_ATTRIBUTES;
    const std::wstring root = folder + L"\\";
    std::vector<stFound> found;
    ListTree(root, L"", found);
    // The files by the workers, then the folders, each after what it held.
    CFileWorkers workers(CFileWorkers::eOnFailure::kGoOn);
    for (const stFound& entry : found) {
        const std::wstring path = root + entry.relative;
        if (IsLink(entry.attributes))
            gate.RemoveLink(path);
        else if (!IsFolder(entry.attributes))
            workers.Queue([&gate, path] { return gate.Delete(path) || NoteInstallFailure("删除文件", path); });
    }
    workers.Finish();
    for (auto entry = found.rbegin(); entry != found.rend(); ++entry) {
        if (IsFolder(entry->attributes) && !IsLink(entry->attributes))
            gate.RemoveFolder(root + entry->relative);
    }
    if (gate.RemoveFolder(folder))
        return true;
    const DWORD error = GetLastError();
    return !Exists(folder) || NoteInstallFailure("删除文件夹", folder, error);
}

// A file of the install's (one it added, its record), or a link someone
// put in its place, which goes as a link.
bool RemoveFileOrLink(const CFolderGate& gate, const std::wstring& path)
{
    return IsLink(GetFileAttributesW(path.c_str())) ? gate.RemoveLink(path) : gate.Delete(path);
}

bool CreateParentFolders(const CFolderGate& gate, const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos || slash < 3)
        return true;
    const std::wstring parent = path.substr(0, slash);
    if (IsFolder(GetFileAttributesW(parent.c_str())))
        return true;
    return CreateParentFolders(gate, parent) && gate.CreateFolder(parent);
}

// The folders an install works in, and its record: the staged package and
// the files it replaces; the third is where agents before this one put
// the replaced files of a committed install, cleared when found.
struct stWorkFolders
{
    std::wstring staging, kept, discard, plan;

    // The names: the prefix followed by each suffix.
    static stWorkFolders Named(const std::wstring& prefix)
    {
        return {prefix + kStagingSuffix, prefix + kKeptSuffix, prefix + kDiscardSuffix, prefix + kPlanSuffix};
    }
};

// Beside the folder, named after it (for a drive root that is inside it),
// or inside the folder when its parent takes no new folder: an install may
// have worked in either place.
std::vector<stWorkFolders> WorkPlaces(const std::wstring& destination)
{
    return {stWorkFolders::Named(WithoutBackslash(destination)), stWorkFolders::Named(destination)};
}

// Every change of an install goes through this gate: the component's
// folder as it stands, and its work places, none of which may be a link.
CFolderGate InstallGate(const std::wstring& destination)
{
    std::vector<stGatePlace> places = {{destination, false}};
    for (const stWorkFolders& work : WorkPlaces(destination)) {
        for (const std::wstring* place : {&work.staging, &work.kept, &work.discard, &work.plan})
            places.push_back({*place, true});
    }
    return CFolderGate(std::move(places));
}

// True when the package has an element named like a work place at its
// top: inside the component's folder it would meet the staged package, the
// kept files or the record.
bool NamesWorkFolder(const std::vector<stEntry>& entries)
{
    for (const stEntry& entry : entries) {
        const std::wstring top = entry.relative.substr(0, entry.relative.find(L'\\'));
        for (const wchar_t* name : {kStagingSuffix, kKeptSuffix, kDiscardSuffix, kPlanSuffix}) {
            if (SameFile(top, name))
                return true;
        }
    }
    return false;
}

// The record on disk before the first move: flushed, so that after a power
// cut it is there whenever a move is.
bool WritePlan(const CFolderGate& gate, const std::wstring& path, const stInstallPlan& plan)
{
    const std::wstring text = FormatInstallPlan(plan);
    HANDLE file = gate.Open(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool whole =
        gate.Write(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t))) && FlushFileBuffers(file);
    const DWORD error = GetLastError();
    const bool closed = CloseHandle(file) != FALSE;
    if (!whole)
        SetLastError(error);  // the write's error, not the close's
    return closed && whole;
}

bool ReadPlan(const CFolderGate& gate, const std::wstring& path, stInstallPlan& plan)
{
    HANDLE file = gate.OpenToRead(path);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {};
    std::wstring text;
    bool read = GetFileSizeEx(file, &size) && size.QuadPart % sizeof(wchar_t) == 0 &&
                static_cast<ULONGLONG>(size.QuadPart) <= kMostInstallPlanChars * sizeof(wchar_t);
    if (read) {
        text.resize(static_cast<std::size_t>(size.QuadPart) / sizeof(wchar_t));
        DWORD got = 0;
        read = text.empty() || (ReadFile(file, &text[0], static_cast<DWORD>(size.QuadPart), &got, nullptr) &&
                                got == size.QuadPart);
    }
    CloseHandle(file);
    return read && ParseInstallPlan(text, plan);
}

// What the folders hold, each listed once when first asked: a name's
// attributes (a link's show it as one) without a look at each name.
class CFolderListings
{
public:
    // The attributes of what the path names; INVALID_FILE_ATTRIBUTES when
    // its folder holds no such name.
    DWORD Attributes(const std::wstring& path)
    {
        const std::size_t slash = path.rfind(L'\\');
        const stListing& listing = Listing(path.substr(0, slash));
        const auto found = listing.attributes.find(path.substr(slash + 1));
        return found == listing.attributes.end() ? INVALID_FILE_ATTRIBUTES : found->second;
    }

    // Each name the folder holds once (without its short name); false when
    // the folder could not be listed to its end.
    bool Names(const std::wstring& folder, const std::vector<std::wstring>*& names)
    {
        const stListing& listing = Listing(folder);
        names = &listing.names;
        return listing.whole;
    }

private:
    struct stListing
    {
        std::map<std::wstring, DWORD, stFileNameLess> attributes;
        std::vector<std::wstring> names;
        bool whole = false;
    };

    const stListing& Listing(const std::wstring& folder)
    {
        const auto listed = m_folders.try_emplace(folder);
        if (listed.second)
            List(folder, listed.first->second);
        return listed.first->second;
    }

    static void List(const std::wstring& folder, stListing& listing)
    {
        WIN32_FIND_DATAW data;
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &data);
        if (search == INVALID_HANDLE_VALUE)
            return;
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            listing.names.push_back(name);
            listing.attributes.emplace(name, data.dwFileAttributes);
            if (data.cAlternateFileName[0])
                listing.attributes.emplace(data.cAlternateFileName, data.dwFileAttributes);  // a short name names it too
        } while (FindNextFileW(search, &data));
        listing.whole = GetLastError() == ERROR_NO_MORE_FILES;
        FindClose(search);
    }

    std::map<std::wstring, stListing, stFileNameLess> m_folders;
};

using stChanges = std::vector<std::optional<PlannedChange>>;

// True when the folder there already holds nothing but what the package
// replaces: files it replaces (the agent's program, which moves its own
// way, is none of them) and folders it fills wholly too. A name the package
// does not name, or a link, keeps the folder where it is.
bool FilledWholly(const std::wstring& folder, const std::wstring& relative, const stChanges& changes,
                  const std::map<std::wstring, std::size_t, stFileNameLess>& entryOf, CFolderListings& listings)
{
    const std::vector<std::wstring>* names = nullptr;
    if (!listings.Names(folder + relative, names))
        return false;
    for (const std::wstring& name : *names) {
        const auto entry = entryOf.find(relative + L"\\" + name);
        if (entry == entryOf.end())
            return false;
        const std::optional<PlannedChange>& change = changes[entry->second];
        if (change != PlannedChange::kReplacedFile && change != PlannedChange::kReplacedFolder)
            return false;
    }
    return true;
}

// What each staged entry will change in the folder, in the order of the
// moves; false when the folder has a file where the package has a folder
// or the other way round, or when an entry's path passes or is a link
// (nothing has moved then).
bool PlanInstall(const CFolderGate& gate, const std::wstring& folder, const std::vector<stEntry>& entries,
                 const std::wstring& agentProgram, stInstallPlan& plan)
{
    // Below a folder the package adds nothing is there yet: its entries
    // are new, and the moves look at their way when they make it. The way
    // to each other folder is looked at and held once, and what it holds
    // listed once.
    std::set<std::wstring, stFileNameLess> newFolders, clearFolders;
    CFolderListings listings;
    // Each entry's change; none for a folder that is there already.
    stChanges changes(entries.size());
    std::map<std::wstring, std::size_t, stFileNameLess> entryOf;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const stEntry& entry = entries[i];
        entryOf.emplace(entry.relative, i);
        const std::wstring target = folder + entry.relative;
        const std::size_t slash = entry.relative.rfind(L'\\');
        const bool belowNewFolder = slash != std::wstring::npos && newFolders.count(entry.relative.substr(0, slash));
        DWORD attributes = INVALID_FILE_ATTRIBUTES;
        if (!belowNewFolder) {
            if (clearFolders.insert(target.substr(0, target.rfind(L'\\'))).second && !gate.IsClear(target))
                return NoteInstallFailure("检查升级包的路径", target);
            attributes = listings.Attributes(target);
            if (IsLink(attributes))
                return NoteLink("检查升级包的路径", target, target);
        }
        const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
        if (entry.folder) {
            if (exists && !IsFolder(attributes))
                return NoteInstallFailure("文件夹的位置已有文件", target, ERROR_ALREADY_EXISTS);
            if (!exists) {
                changes[i] = PlannedChange::kNewFolder;
                newFolders.insert(entry.relative);
            }
            continue;
        }
        if (IsFolder(attributes))
            return NoteInstallFailure("文件的位置已有文件夹", target, ERROR_ALREADY_EXISTS);
        PlannedChange change = PlannedChange::kNewFile;
        if (exists && SameFile(target, agentProgram))
            change = Exists(target + L".tmp") ? PlannedChange::kAgentOverTmp : PlannedChange::kAgent;
        else if (exists)
            change = PlannedChange::kReplacedFile;
        changes[i] = change;
    }
    // A folder's contents follow it in the entries: from the last one back,
    // each folder there already is judged after all it holds.
    for (std::size_t i = entries.size(); i-- > 0;) {
        if (entries[i].folder && !changes[i] && FilledWholly(folder, entries[i].relative, changes, entryOf, listings))
            changes[i] = PlannedChange::kReplacedFolder;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (changes[i])
            plan.entries.push_back({*changes[i], entries[i].relative});
    }
    return true;
}

// Compares names as the file system does, letters without regard to case.
// The files the record kept aside, relative to the kept folder.
std::set<std::wstring, stFileNameLess> KeptNames(const stInstallPlan& plan)
{
    std::set<std::wstring, stFileNameLess> names;
    for (const stPlannedEntry& entry : plan.entries) {
        if (entry.change == PlannedChange::kReplacedFile || entry.change == PlannedChange::kAgentOverTmp)
            names.insert(entry.relative);
        if (entry.change == PlannedChange::kAgentOverTmp)
            names.insert(entry.relative + L".tmp");
    }
    return names;
}

// True when the file lies in the kept folder itself: neither the folder
// nor one below it on the way is a link.
bool IsKeptFile(const CFolderGate& gate, const std::wstring& kept, const std::wstring& relative)
{
    const std::wstring path = kept + L"\\" + relative;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return gate.IsClear(path) && attributes != INVALID_FILE_ATTRIBUTES && !IsFolder(attributes);
}

// The same of a folder.
bool IsKeptFolder(const CFolderGate& gate, const std::wstring& kept, const std::wstring& relative)
{
    const std::wstring path = kept + L"\\" + relative;
    return gate.IsClear(path) && IsFolder(GetFileAttributesW(path.c_str()));
}

// Files kept aside go back to where they were: with a record, only those
// it names; without one (kept by an agent that wrote no records), every
// file. What lies behind a link, in the kept folder or in the component's
// folder, is never moved, and a kept folder that is a link goes as a link.
// The kept folder goes only when every file is back; true when it is gone.
bool RestoreKeptFiles(const CFolderGate& gate, const std::wstring& kept, const std::wstring& folder,
                      const stInstallPlan* plan)
{
    if (IsLink(GetFileAttributesW(kept.c_str())))
        return gate.RemoveLink(kept);
    const std::set<std::wstring, stFileNameLess> named = plan ? KeptNames(*plan) : std::set<std::wstring, stFileNameLess>();
    std::vector<stFound> found;
    ListTree(kept + L"\\", L"", found);
    bool restored = true;
    for (const stFound& entry : found) {
        if (IsFolder(entry.attributes) || IsLink(entry.attributes) || (plan && !named.count(entry.relative)))
            continue;
        const std::wstring target = folder + entry.relative;
        if (!gate.IsClear(target)) {
            if (GetLastError() != ERROR_PATH_NOT_FOUND)
                continue;  // its place lies behind a link now: it never goes there
            // A folder it lay in has gone since: it is made again.
            if (!CreateParentFolders(gate, target) || !gate.IsClear(target)) {
                restored = NoteInstallFailure("放回被替换的文件", target);
                continue;
            }
        }
        restored = (RetryWhileHeld([&] {
                        return gate.Move(kept + L"\\" + entry.relative, target,
                                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
                    }) ||
                    NoteInstallFailure("放回被替换的文件", target)) &&
                   restored;
    }
    return restored && RemoveTree(gate, kept);
}

// The agent program back under its name. When the new one is in place
// (perhaps running: it can be renamed, not deleted), the two swap names and
// the new one goes; one that runs waits under ".tmp" as a replaced agent
// always does. When the old one was kept aside whole (the running agent
// held ".tmp"), a new one that runs now moves to ".tmp" for the kept one
// to come back.
void RestoreAgentProgram(const CFolderGate& gate, const std::wstring& target, const std::wstring& kept,
                         const std::wstring& relative, PlannedChange change)
{
    const std::wstring renamed = target + L".tmp", swap = target + kSwapSuffix;
    const std::wstring keptOlderTmp = kept + L"\\" + relative + L".tmp";
    if (change == PlannedChange::kAgentOverTmp && IsKeptFile(gate, kept, relative)) {
        if (Exists(target) && gate.IsRunningProgram(target) && gate.Delete(renamed))
            gate.Move(target, renamed, 0);
        return;  // the kept one comes back with the other kept files
    }
    if (Exists(swap) && !Exists(target))
        gate.Move(swap, target, 0);  // an undo cut short in the middle of the swap
    const bool movedAside =
        Exists(renamed) && (change == PlannedChange::kAgent || IsKeptFile(gate, kept, relative + L".tmp"));
    if (!movedAside)
        return;
    if (!Exists(target)) {
        gate.Move(renamed, target, 0);
        return;
    }
    if (!(gate.Move(target, swap, 0) && gate.Move(renamed, target, 0) && gate.Move(swap, renamed, 0)))
        return;
    // The undone version's program goes, unless it runs: then it waits
    // under ".tmp" and the one kept aside under that name goes instead.
    if (!gate.IsRunningProgram(renamed) && gate.Delete(renamed))
        return;  // a ".tmp" kept aside comes back with the other kept files
    gate.Delete(keptOlderTmp);
}

// Undoes the recorded install, whatever part of it happened: what it added
// goes, latest first, then what it replaced comes back. Each step looks at
// the folder first, so an undo cut short can run again. An entry whose
// path passes a link is skipped and the link left alone: the install never
// went there. True when everything is back.
bool UndoInstall(const CFolderGate& gate, const std::wstring& folder, const stWorkFolders& work,
                 const stInstallPlan& plan)
{
    for (const stPlannedEntry& entry : plan.entries) {
        if ((entry.change == PlannedChange::kAgent || entry.change == PlannedChange::kAgentOverTmp) &&
            gate.IsClear(folder + entry.relative))
            RestoreAgentProgram(gate, folder + entry.relative, work.kept, entry.relative, entry.change);
    }
    // A name the install added may have become a link, which goes as a
    // link; a name that passes a link was never the install's.
    const auto passesLink = [&](const std::wstring& relative) {
        const std::wstring target = folder + relative;
        return !gate.IsClear(target.substr(0, target.rfind(L'\\')));
    };
    // A folder moved aside whole whose new one never came in goes back
    // whole, outer ones first; one whose new one came in is undone entry by
    // entry, as any other.
    for (const stPlannedEntry& entry : plan.entries) {
        const std::wstring target = folder + entry.relative;
        if (entry.change == PlannedChange::kReplacedFolder && !passesLink(entry.relative) && !Exists(target) &&
            IsKeptFolder(gate, work.kept, entry.relative))
            gate.Move(work.kept + L"\\" + entry.relative, target, 0);
    }
    bool undone = true;
    for (auto entry = plan.entries.rbegin(); entry != plan.entries.rend(); ++entry) {
        if (passesLink(entry->relative))
            continue;
        const std::wstring target = folder + entry->relative;
        if (entry->change == PlannedChange::kNewFile)
            undone = RemoveFileOrLink(gate, target) && undone;
        else if (entry->change == PlannedChange::kNewFolder)
            RemoveTree(gate, target);
    }
    for (const stPlannedEntry& entry : plan.entries) {
        if (entry.change == PlannedChange::kNewFolder && !passesLink(entry.relative) &&
            Exists(folder + entry.relative))
            undone = false;
    }
    return RestoreKeptFiles(gate, work.kept, folder, &plan) && undone;
}

// Moves the staged package into the component's folder as planned,
// keeping each replaced file aside.
class CFolderSwap
{
public:
    CFolderSwap(const CFolderGate& gate, const std::wstring& folder, const std::wstring& kept)
        : m_gate(gate), m_folder(folder), m_kept(kept)
    {
    }

    bool MoveIn(const std::wstring& staging, const stInstallPlan& plan)
    {
        for (const stPlannedEntry& entry : plan.entries) {
            if (entry.change == PlannedChange::kReplacedFolder)
                m_replacedFolders.insert(entry.relative);
            else if (entry.change == PlannedChange::kReplacedFile)
                m_replacedFiles.insert(entry.relative);
        }
        std::wstring movedWhole;  // a folder moved in with all it holds
        for (const stPlannedEntry& entry : plan.entries) {
            if (!movedWhole.empty() && entry.relative.compare(0, movedWhole.size(), movedWhole) == 0)
                continue;
            const std::wstring target = m_folder + entry.relative;
            const std::wstring staged = staging + entry.relative;
            switch (entry.change) {
            case PlannedChange::kNewFolder:
                // Across volumes its files move one by one.
                if (m_gate.Move(staged, target, 0))
                    movedWhole = entry.relative + L"\\";
                else if (!m_gate.CreateFolder(target))
                    return NoteInstallFailure("创建文件夹", target);
                continue;
            case PlannedChange::kReplacedFolder:
                switch (SwapWhole(target, staged, entry.relative)) {
                case eSwap::kWhole:
                    movedWhole = entry.relative + L"\\";
                    continue;
                case eSwap::kOneByOne:
                    continue;  // its entries follow
                case eSwap::kFailed:
                    return false;
                }
                continue;
            case PlannedChange::kNewFile:
                break;
            case PlannedChange::kReplacedFile:
                if (!Keep(target, m_kept + entry.relative))
                    return false;
                break;
            case PlannedChange::kAgent:
            case PlannedChange::kAgentOverTmp: {
                // The new program takes the name before the pause, so that
                // an agent ended in the pause (a cancel ends it within
                // 2.1 s) still leaves a program to start under it.
                const bool replaced =
                    PutAgentAside(target, entry) && m_gate.Move(staged, target, MOVEFILE_COPY_ALLOWED);
                Sleep(kSelfRenamePause);
                if (!replaced)
                    return NoteInstallFailure("替换升级程序自身", target);
                continue;
            }
            }
            if (!RetryWhileHeld([&] { return m_gate.Move(staged, target, MOVEFILE_COPY_ALLOWED); }))
                return NoteInstallFailure("移入文件", target);
        }
        return true;
    }

private:
    enum class eSwap { kWhole, kOneByOne, kFailed };

    // The old folder aside and the staged one in its place, one rename
    // each, when the old one holds nothing but what the record says the
    // package replaces. That is looked at once it is aside, so nothing put
    // in it after the plan goes with it: such a folder goes back, and its
    // entries move one by one. So does one that cannot move (a file in it
    // held open). kFailed when it cannot go back: the undo brings it.
    eSwap SwapWhole(const std::wstring& target, const std::wstring& staged, const std::wstring& relative)
    {
        const std::wstring aside = m_kept + relative;
        if (!CreateParentFolders(m_gate, aside) || !m_gate.Move(target, aside, 0))
            return eSwap::kOneByOne;
        if (HoldsOnlyReplaced(aside, relative) && m_gate.Move(staged, target, 0))
            return eSwap::kWhole;
        if (m_gate.Move(aside, target, 0))
            return eSwap::kOneByOne;
        NoteInstallFailure("放回被替换的文件夹", target);
        return eSwap::kFailed;
    }

    // Every name below the folder is a file or folder the record replaces,
    // and no file is held open where it could not be renamed on its own;
    // false for a link, anything else, or a folder that cannot be listed.
    bool HoldsOnlyReplaced(const std::wstring& folder, const std::wstring& relative) const
    {
        std::vector<std::wstring> files;
        if (!HoldsOnlyReplacedNames(folder, relative, files))
            return false;
        // Each file is opened for renaming, by the workers: the first that
        // is held keeps the folder where it is.
        CFileWorkers workers(CFileWorkers::eOnFailure::kStop);
        for (const std::wstring& file : files) {
            if (!workers.Queue([this, file] { return m_gate.IsFreeToRename(file); }))
                break;
        }
        return workers.Finish();  // a held file notes nothing: the files then move one by one
    }

    // The names below the folder are as above; the files are added to the list.
    bool HoldsOnlyReplacedNames(const std::wstring& folder, const std::wstring& relative,
                                std::vector<std::wstring>& files) const
    {
        WIN32_FIND_DATAW data;
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &data);
        if (search == INVALID_HANDLE_VALUE)
            return false;
        std::vector<std::wstring> folders;
        bool only = true;
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = relative + L"\\" + name;
            if (IsLink(data.dwFileAttributes)) {
                only = false;
            } else if (IsFolder(data.dwFileAttributes)) {
                only = m_replacedFolders.count(path) != 0;
                folders.push_back(name);
            } else {
                only = m_replacedFiles.count(path) != 0;
                files.push_back(folder + L"\\" + name);
            }
        } while (only && FindNextFileW(search, &data));
        only = only && GetLastError() == ERROR_NO_MORE_FILES;
        FindClose(search);
        for (std::size_t i = 0; only && i < folders.size(); ++i)
            only = HoldsOnlyReplacedNames(folder + L"\\" + folders[i], relative + L"\\" + folders[i], files);
        return only;
    }

    bool Keep(const std::wstring& path, const std::wstring& aside)
    {
        const std::wstring folder = aside.substr(0, aside.rfind(L'\\'));
        if (m_keptFolders.insert(folder).second && !CreateParentFolders(m_gate, aside))
            return NoteInstallFailure("创建保留文件夹", folder);
        return RetryWhileHeld([&] { return m_gate.Move(path, aside, MOVEFILE_COPY_ALLOWED); }) ||
               NoteInstallFailure("移开被替换的文件", path);
    }

    // The running agent is renamed to its name with ".tmp" (a running
    // program can be renamed but not moved away or deleted); an older
    // ".tmp" is kept aside first. When the ".tmp" runs (the agent moved
    // itself there for an earlier package of this run), it stays, out of
    // the kept folder that the commit removes, and the program at the
    // name, which only ran for its start test, is kept aside instead.
    bool PutAgentAside(const std::wstring& target, const stPlannedEntry& entry)
    {
        const std::wstring renamed = target + L".tmp";
        if (entry.change == PlannedChange::kAgentOverTmp && Exists(renamed)) {
            if (m_gate.IsRunningProgram(renamed))
                return Keep(target, m_kept + entry.relative);
            if (!Keep(renamed, m_kept + entry.relative + L".tmp"))
                return false;
        }
        const bool moved = RetryWhileHeld([&] { return m_gate.Move(target, renamed, 0); }) ||
                           NoteInstallFailure("改名升级程序", target);
        if (!moved)
            MessageBoxA(nullptr, "升级自身失败!", "LumoUpgrade", MB_OK);
        return moved;
    }

    const CFolderGate& m_gate;
    std::wstring m_folder, m_kept;
    std::set<std::wstring> m_keptFolders;  // made in the kept folder so far
    std::set<std::wstring, stFileNameLess> m_replacedFolders, m_replacedFiles;  // as the record names them
};

// Finishes what one work place holds: commits a recorded install whose
// version is installed, undoes any other, and clears the place. True when
// nothing is left in it.
bool FinishWorkPlace(const CFolderGate& gate, const std::wstring& folder, const stWorkFolders& work,
                     int installedVersion)
{
    stInstallPlan plan;
    bool finished = true;
    if (ReadPlan(gate, work.plan, plan)) {
        if (plan.version <= installedVersion)
            finished = RemoveTree(gate, work.kept);  // recorded: what it replaced is no longer needed
        else
            finished = UndoInstall(gate, folder, work, plan);
    } else {
        // No whole record: the install moved nothing yet, or an agent
        // without records left its kept files.
        finished = RestoreKeptFiles(gate, work.kept, folder, nullptr);
    }
    finished = RemoveTree(gate, work.staging) && finished;
    finished = RemoveTree(gate, work.discard) && finished;
    if (finished)
        RemoveFileOrLink(gate, work.plan);
    return finished && !Exists(work.plan);
}

} // namespace

bool FinishInterruptedInstall(const std::wstring& folder, int installedVersion)
{
    const std::wstring destination = LongFolderName(folder);
    const CFolderGate gate = InstallGate(destination);
    bool finished = true;
    for (const stWorkFolders& work : WorkPlaces(destination))
        finished = FinishWorkPlace(gate, destination, work, installedVersion) && finished;
    return finished;
}

void CommitInstall(const std::wstring& folder)
{
    const std::wstring destination = LongFolderName(folder);
    const CFolderGate gate = InstallGate(destination);
    for (const stWorkFolders& work : WorkPlaces(destination)) {
        if (!Exists(work.plan))
            continue;
        // The record goes only with the kept files: kept files without a
        // record would be put back. One that cannot go yet (a file held
        // open) goes at the next start, which finds the version recorded.
        if (RemoveTree(gate, work.kept) && RemoveTree(gate, work.discard))
            RemoveFileOrLink(gate, work.plan);
        RemoveTree(gate, work.staging);  // the folders the files moved out of
    }
}

BOOL StageInstall(IStorage* package, const std::wstring& folder, const std::wstring& agentProgram, int version,
                  std::shared_ptr<CWriteBudget> budget)
{
    CFolderGate::CreatePlaceFolders(folder);
    const std::wstring destination = LongFolderName(folder);
    CFolderGate gate = InstallGate(destination);
    if (budget)
        gate.ChargeTo(std::move(budget));
    const std::vector<stWorkFolders> places = WorkPlaces(destination);
    for (const stWorkFolders& place : places) {
        if (Exists(place.plan) || Exists(place.kept))  // an earlier install is still open
            return NoteInstallFailure("上次的安装仍未完成", place.plan, ERROR_ALREADY_EXISTS);
        RemoveTree(gate, place.staging);
        RemoveTree(gate, place.discard);
    }

    // A parent that takes no new folder (a protected folder holding a
    // writable installation) leaves the folder itself to work in.
    const stWorkFolders& work = gate.CreateFolder(places[0].staging) ? places[0] : places[1];

    // The staging folder has the longest names; a package that fits there
    // fits in the component's folder.
    std::vector<stEntry> entries;
    bool staged = (CheckPackageNames(package, work.staging) ||
                   NoteInstallFailure("检查升级包的名字", work.staging, ERROR_INVALID_NAME)) &&
                  ApplyPackageStorage(package, gate, work.staging, &entries) &&
                  (!NamesWorkFolder(entries) || NoteInstallFailure("升级包占用工作文件夹的名字", work.staging,
                                                                   ERROR_INVALID_NAME));
    std::sort(entries.begin(), entries.end(),
              [](const stEntry& a, const stEntry& b) { return InTreeOrder(a.relative, b.relative); });
    stInstallPlan plan;
    plan.version = version;
    if (!staged || !PlanInstall(gate, destination, entries, agentProgram, plan) ||
        !(WritePlan(gate, work.plan, plan) || NoteInstallFailure("写入安装记录", work.plan))) {
        RemoveFileOrLink(gate, work.plan);
        RemoveTree(gate, work.staging);
        return FALSE;
    }
    return TRUE;
}

BOOL MoveInStagedInstall(const std::wstring& folder)
{
    const std::wstring destination = LongFolderName(folder);
    const CFolderGate gate = InstallGate(destination);
    for (const stWorkFolders& work : WorkPlaces(destination)) {
        // The moves follow the record, so an undo knows every one of them.
        stInstallPlan plan;
        if (!ReadPlan(gate, work.plan, plan))
            continue;
        CFolderSwap swap(gate, destination, work.kept + L"\\");
        if (swap.MoveIn(work.staging + L"\\", plan))
            return TRUE;
        if (UndoInstall(gate, destination, work, plan))
            RemoveFileOrLink(gate, work.plan);
        RemoveTree(gate, work.staging);
        return FALSE;
    }
    return NoteInstallFailure("找不到暂存的升级包", destination, ERROR_FILE_NOT_FOUND);
}
