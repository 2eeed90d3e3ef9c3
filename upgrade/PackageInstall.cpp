#include "PackageInstall.h"

#include <windows.h>

#include <algorithm>
#include <set>
#include <vector>

#include "net/util/FileUtil.h"
#include "net/util/LobbyText.h"
#include "PackageStorage.h"

namespace {

constexpr DWORD kSelfRenamePause = 5000;  // ms for the renamed program to settle
// Beside the component's folder, named after it, or inside it.
constexpr wchar_t kStagingSuffix[] = L".~lumo-new";
constexpr wchar_t kKeptSuffix[] = L".~lumo-old";
constexpr wchar_t kDiscardSuffix[] = L".~lumo-done";

std::wstring WithoutBackslash(std::wstring folder)
{
    while (folder.size() > 3 && folder.back() == L'\\')
        folder.pop_back();
    return folder;
}

bool IsFolder(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool SameFile(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

using stEntry = stPackageElement;

// Paths compared name by name, so that a sorted list holds each folder's
// contents right after it, and in a fixed order: a failing package fails
// the same way each time.
bool InTreeOrder(const stEntry& a, const stEntry& b)
{
    return std::lexicographical_compare(a.relative.begin(), a.relative.end(), b.relative.begin(), b.relative.end(),
                                        [](wchar_t x, wchar_t y) {
                                            return (x == L'\\' ? 0 : x) < (y == L'\\' ? 0 : y);
                                        });
}

// Every file and folder below root, each folder before what it holds.
void ListTree(const std::wstring& root, const std::wstring& relative, std::vector<stEntry>& entries)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((root + relative + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    std::vector<stEntry> here;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            here.push_back({relative + name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(here.begin(), here.end(), InTreeOrder);
    for (const stEntry& entry : here) {
        entries.push_back(entry);
        if (entry.folder)
            ListTree(root, entry.relative + L"\\", entries);
    }
}

// Deletes the folder with everything in it, read-only files included.
void RemoveTree(const std::wstring& folder)
{
    if (!IsFolder(GetFileAttributesW(folder.c_str())))
        return;
    const std::wstring root = folder + L"\\";
    std::vector<stEntry> entries;
    ListTree(root, L"", entries);
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const std::wstring path = root + entry->relative;
        if (entry->folder)
            RemoveDirectoryW(path.c_str());
        else if (!DeleteFileW(path.c_str()))
            DeleteNamedFile(path);  // read-only
    }
    RemoveDirectoryW(folder.c_str());
}

bool CreateParentFolders(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos || slash < 3)
        return true;
    const std::wstring parent = path.substr(0, slash);
    if (IsFolder(GetFileAttributesW(parent.c_str())))
        return true;
    return CreateParentFolders(parent) && CreateDirectoryW(parent.c_str(), nullptr);
}

// The component's folder while the staged package moves in: what each
// step changed, so that a failure can undo the steps in reverse.
class CFolderSwap
{
public:
    CFolderSwap(const std::wstring& folder, const std::wstring& kept, const std::wstring& agentProgram)
        : m_folder(folder), m_kept(kept), m_agentProgram(agentProgram)
    {
    }

    bool MoveIn(const std::wstring& staging, const std::vector<stEntry>& entries)
    {
        std::wstring movedWhole;  // a new folder moved in with all it holds
        for (const stEntry& entry : entries) {
            if (!movedWhole.empty() && entry.relative.compare(0, movedWhole.size(), movedWhole) == 0)
                continue;
            const std::wstring target = m_folder + entry.relative;
            const std::wstring staged = staging + entry.relative;
            const DWORD attributes = GetFileAttributesW(target.c_str());
            if (entry.folder) {
                if (attributes != INVALID_FILE_ATTRIBUTES && !IsFolder(attributes))
                    return false;  // a file stands where the package has a folder
                if (attributes != INVALID_FILE_ATTRIBUTES)
                    continue;
                // A folder the component lacks moves in at once; across
                // volumes its files move one by one.
                if (MoveFileExW(staged.c_str(), target.c_str(), 0)) {
                    m_steps.push_back({kPlacedFolder, target, staged});
                    movedWhole = entry.relative + L"\\";
                } else if (CreateDirectoryW(target.c_str(), nullptr)) {
                    m_steps.push_back({kCreatedFolder, target, std::wstring()});
                } else {
                    return false;
                }
                continue;
            }
            if (IsFolder(attributes))
                return false;  // a folder stands where the package has a file
            if (attributes != INVALID_FILE_ATTRIBUTES && !PutAside(target, entry.relative))
                return false;
            if (!MoveFileExW(staged.c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED))
                return false;
            m_steps.push_back({kPlaced, target, std::wstring()});
        }
        return true;
    }

    void RollBack()
    {
        for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step) {
            switch (step->kind) {
            case kPlaced:
                DeleteNamedFile(step->path);
                break;
            case kPlacedFolder:
                if (!MoveFileExW(step->path.c_str(), step->aside.c_str(), 0))
                    RemoveTree(step->path);
                break;
            case kMovedAside:
                MoveFileExW(step->aside.c_str(), step->path.c_str(), MOVEFILE_COPY_ALLOWED);
                break;
            case kCreatedFolder:
                RemoveDirectoryW(step->path.c_str());
                break;
            }
        }
        m_steps.clear();
    }

private:
    enum Kind { kCreatedFolder, kPlacedFolder, kMovedAside, kPlaced };
    struct stStep
    {
        Kind kind;
        std::wstring path;
        std::wstring aside;  // where a moved-aside file waits, or a placed folder came from
    };

    bool Keep(const std::wstring& path, const std::wstring& aside)
    {
        const std::wstring folder = aside.substr(0, aside.rfind(L'\\'));
        if (m_keptFolders.insert(folder).second && !CreateParentFolders(aside))
            return false;
        if (!MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_COPY_ALLOWED))
            return false;
        m_steps.push_back({kMovedAside, path, aside});
        return true;
    }

    // Moves the file the package replaces out of the way: into the kept
    // folder, or for the running agent to its name with ".tmp" (a running
    // program can be renamed but not moved away or deleted).
    bool PutAside(const std::wstring& target, const std::wstring& relative)
    {
        if (!SameFile(target, m_agentProgram))
            return Keep(target, m_kept + relative);
        const std::wstring renamed = target + L".tmp";
        if (GetFileAttributesW(renamed.c_str()) != INVALID_FILE_ATTRIBUTES && !Keep(renamed, m_kept + relative + L".tmp"))
            return false;
        const bool moved = MoveFileW(target.c_str(), renamed.c_str()) != FALSE;
        if (moved)
            m_steps.push_back({kMovedAside, target, renamed});
        else
            MessageBoxA(nullptr, "升级自身失败!", "LumoUpgrade", MB_OK);
        Sleep(kSelfRenamePause);
        return moved;
    }

    std::wstring m_folder, m_kept, m_agentProgram;
    std::vector<stStep> m_steps;
    std::set<std::wstring> m_keptFolders;  // made in the kept folder so far
};

// The folders an install works in: the staged package, the files it
// replaces, and those files once the package is in place.
struct stWorkFolders
{
    std::wstring staging, kept, discard;

    // The three names: the prefix followed by each suffix.
    static stWorkFolders Named(const std::wstring& prefix)
    {
        return {prefix + kStagingSuffix, prefix + kKeptSuffix, prefix + kDiscardSuffix};
    }
};

// True when the package has an element named like a work folder at its
// top: inside the component's folder it would meet the staged package or
// the kept files.
bool NamesWorkFolder(const std::vector<stEntry>& entries)
{
    for (const stEntry& entry : entries) {
        const std::wstring top = entry.relative.substr(0, entry.relative.find(L'\\'));
        for (const wchar_t* name : {kStagingSuffix, kKeptSuffix, kDiscardSuffix}) {
            if (SameFile(top, name))
                return true;
        }
    }
    return false;
}

// Files an install that was cut short (the process ended while moving)
// left in the kept folder go back to where they were.
void RestoreKeptFiles(const std::wstring& kept, const std::wstring& folder)
{
    std::vector<stEntry> entries;
    ListTree(kept + L"\\", L"", entries);
    for (const stEntry& entry : entries) {
        if (!entry.folder)
            MoveFileExW((kept + L"\\" + entry.relative).c_str(), (folder + entry.relative).c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
    }
    RemoveTree(kept);
}

} // namespace

BOOL InstallPackage(IStorage* package, const std::wstring& folder, const std::wstring& agentProgram)
{
    CreateDirectories(LobbyFromWide(folder));
    const std::wstring destination = LongFolderName(folder);
    // Beside the folder, named after it (for a drive root that is inside
    // it), or inside the folder.
    const stWorkFolders beside = stWorkFolders::Named(WithoutBackslash(destination));
    const stWorkFolders inside = stWorkFolders::Named(destination);
    // An earlier install cut short may have worked in either place.
    for (const stWorkFolders* place : {&beside, &inside}) {
        RestoreKeptFiles(place->kept, destination);
        RemoveTree(place->staging);
        RemoveTree(place->discard);
    }

    // A parent that takes no new folder (a protected folder holding a
    // writable installation) leaves the folder itself to work in.
    const stWorkFolders& work = CreateDirectoryW(beside.staging.c_str(), nullptr) ? beside : inside;

    // The staging folder has the longest names; a package that fits there
    // fits in the component's folder.
    std::vector<stEntry> entries;
    if (!CheckPackageNames(package, work.staging) || !ApplyPackageStorage(package, work.staging, &entries) ||
        NamesWorkFolder(entries)) {
        RemoveTree(work.staging);
        return FALSE;
    }
    std::sort(entries.begin(), entries.end(), InTreeOrder);
    CFolderSwap swap(destination, work.kept + L"\\", agentProgram);
    const bool installed = swap.MoveIn(work.staging + L"\\", entries);
    if (installed) {
        MoveFileW(work.kept.c_str(), work.discard.c_str());  // the old files are no longer needed
        RemoveTree(work.discard);
    } else {
        swap.RollBack();
        RestoreKeptFiles(work.kept, destination);
    }
    RemoveTree(work.staging);
    return installed ? TRUE : FALSE;
}
