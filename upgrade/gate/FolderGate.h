// The one place where the agent changes files. Anyone who may write in a
// component's folder can make a folder link (a junction needs no rights on
// Windows) anywhere in it, and the agent creates, moves and deletes with its
// own rights, which reach further. So every change names its place (the
// component's folder, a work place of its install, the download folder) and
// goes through a gate over those places: below its place no part of a path
// may be a link. The folders above what it acts on are held open from the
// first look until the gate ends (or removes or moves them itself), so
// none of them can be renamed away and put back as a link between the look
// and the act; what it acts on is opened without following a link
// and, where the system allows, changed through that handle.
//
// The files the agent installs from are read through here too (OpenToRead),
// so that none is read through a link. What it reads with the lobby's shared
// code is read by name, and only read: the skins, their pictures and whether
// a program is there (net/util/ReadOnlyFile, which opens nothing but to
// read), the portal's config.xml (TinyXML, which opens it "rb"; nothing of
// the agent calls its save) and a package that cannot be mapped
// (StgOpenStorage with STGM_READ). The test UpgradeAgentFileGate reads every
// object linked into the agent and allows those three by name; any other
// call that could change a file fails it, TinyXML's save included.
//
// One gate may serve several threads at once (FileWorkers.h).
//
// Wine (8.0) shows a link to a folder as a reparse point by its path but
// opens its target whatever the flags, so both are looked at; a link to a
// file looks like a plain file there and cannot be told apart.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "WriteBudget.h"

// The error the gate leaves when it refuses a path for a link on its way
// or at its end, or for lying outside its places.
constexpr DWORD kGateRefused = ERROR_CANT_ACCESS_FILE;
// The error of a write that the gate's budget has no room for.
constexpr DWORD kOverBudget = ERROR_NOT_ENOUGH_QUOTA;

// A junction, a symbolic link or any other reparse point.
bool IsLink(DWORD attributes);

// The path without the backslashes at its end; a drive's root keeps its own.
std::wstring WithoutBackslash(std::wstring path);

// Orders names as the file system tells them apart: ordinal, without case.
struct stFileNameLess
{
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

// A folder the gate works in. The component's folder is trusted as it
// stands (a user may have put the whole game behind a link); a work place
// the install made itself must be no link either.
struct stGatePlace
{
    std::wstring path;
    bool mustBeNoLink;
};

class CFolderGate
{
public:
    explicit CFolderGate(std::vector<stGatePlace> places);
    // One folder, trusted as it stands: the download folder.
    static CFolderGate Over(const std::wstring& folder);
    // The folder a file lies in, trusted as it stands: only the file's own
    // name is looked at.
    static CFolderGate OverFolderOf(const std::wstring& file);
    // Creates, outermost first, each missing folder of a place's own path,
    // which is trusted as it stands. True when it is a folder now.
    static bool CreatePlaceFolders(const std::wstring& folder);

    // True when the path lies in a place of the gate, every folder on the
    // way to it below the place is there and now held, and no part of it
    // (its last one included) is a link. A folder on the way that is not
    // there gives false with ERROR_PATH_NOT_FOUND: the gate holds nothing
    // there, so it cannot answer for what appears there later.
    bool IsClear(const std::wstring& path) const;

    // Creates the folder and holds it; false with the system's error,
    // ERROR_ALREADY_EXISTS included, otherwise.
    bool CreateFolder(const std::wstring& path) const;
    // The file opened as CreateFileW opens it, never through a link: a link
    // at the path, or on the way to it, gives INVALID_HANDLE_VALUE. Only the
    // way is looked at before, once per folder; the file by its handle.
    HANDLE Open(const std::wstring& path, DWORD access, DWORD share, DWORD disposition,
                    DWORD attributes = FILE_ATTRIBUTE_NORMAL) const;
    // Writes the bytes whole (WriteWhole) to a file the gate opened, once
    // its budget took them; false with kOverBudget, and nothing written,
    // when the budget has no room for them.
    bool Write(HANDLE file, const void* data, DWORD size) const;
    // The budget every write of the gate is charged to: one of its own of
    // kMostRunBytes, or the run's, which its gates share.
    void ChargeTo(std::shared_ptr<CWriteBudget> budget) { m_budget = std::move(budget); }
    const CWriteBudget& Budget() const { return *m_budget; }
    // Opens an existing file for reading, others may read it too.
    HANDLE OpenToRead(const std::wstring& path) const;
    // Deletes one file, a read-only one too. True when it is gone or was never
    // there (a folder on the way missing too); a folder or a link is refused.
    bool Delete(const std::wstring& path) const;
    // Removes an empty folder; a link is refused.
    bool RemoveFolder(const std::wstring& path) const;
    // Removes a link itself: opened on the link, not through it, and deleted
    // only when the system says it holds a reparse point, so what it points
    // to is never touched. True when the link is gone. Under Wine the link
    // stays and this returns false.
    bool RemoveLink(const std::wstring& path) const;
    // Renames or moves a file or folder as MoveFileExW does; neither name may
    // pass a link, nor the first be one. A link at the second name is only
    // a name: it makes the move fail, or with MOVEFILE_REPLACE_EXISTING a
    // link to a file goes, never what it points to.
    bool Move(const std::wstring& from, const std::wstring& to, DWORD flags) const;
    // The file's attributes; a link is refused.
    bool SetAttributes(const std::wstring& path, DWORD attributes) const;
    // True when the file is a program that runs: the system lets no one write
    // it. It can be renamed, but not deleted nor replaced.
    bool IsRunningProgram(const std::wstring& path) const;
    // True when the file could be renamed now: no other program holds it
    // open without letting it be renamed. Opened on itself, never through
    // a link, and changed in nothing. Under Wine a folder is renamed even
    // with a file held open in it: this finds such a file first.
    bool IsFreeToRename(const std::wstring& path) const;
    // Renames the file over the name `to`, replacing what the name holds as
    // a name: a file with other names keeps them, a link goes and what it
    // points to stays as it was; a folder there stays and the rename fails.
    // `from` may be no link.
    bool Replace(const std::wstring& from, const std::wstring& to) const;

private:
    struct stHeld;
    const stGatePlace* PlaceOf(const std::wstring& path) const;
    // Holds the place's own folder; false when it is not there (with
    // ERROR_PATH_NOT_FOUND) or, where it must be none, is a link.
    bool HoldPlace(const stGatePlace& place) const;
    // Holds every part of the path from its place down to, not including,
    // its last one; false when the path lies in no place, a part is a link
    // (kGateRefused) or a part is missing (ERROR_PATH_NOT_FOUND).
    bool HoldParents(const std::wstring& path) const;
    // Lets go of the folder and every one below it, before the gate
    // removes or moves it.
    void Release(const std::wstring& path) const;

    std::vector<stGatePlace> m_places;
    std::shared_ptr<stHeld> m_held;
    std::shared_ptr<CWriteBudget> m_budget = std::make_shared<CWriteBudget>(kMostRunBytes);
};

// The part of a path that the calling thread's last operation of a gate
// refused because it is a link; empty when that operation refused no link.
std::wstring GateRefusedLink();
