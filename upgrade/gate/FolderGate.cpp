#include "FolderGate.h"

#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ThreadSlot.h"
#include "WholeWrite.h"

namespace {

// Opened on the name itself: a link is opened as the link, never followed
// (Wine follows a folder link all the same), and a folder opens too.
constexpr DWORD kNotFollowed = FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The path's text begins with the name's, letters without regard to case.
bool StartsWithName(const std::wstring& path, const std::wstring& name)
{
    return path.size() >= name.size() &&
           CompareStringOrdinal(path.c_str(), static_cast<int>(name.size()), name.c_str(),
                                static_cast<int>(name.size()), TRUE) == CSTR_EQUAL;
}

bool StartsWithFolder(const std::wstring& path, const std::wstring& folder)
{
    if (folder.empty() || !StartsWithName(path, folder))
        return false;
    return path.size() == folder.size() || folder.back() == L'\\' || path[folder.size()] == L'\\';
}

// What the system says of an open handle: its attributes with the
// reparse-point mark as the file system holds it.
bool HandleIsLink(HANDLE handle, DWORD* attributes = nullptr)
{
    FILE_ATTRIBUTE_TAG_INFO tag = {};
    if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof(tag)))
        return true;  // what cannot be looked at is not acted on
    if (attributes)
        *attributes = tag.FileAttributes;
    return IsLink(tag.FileAttributes);
}

bool PathIsLink(const std::wstring& path)
{
    return IsLink(GetFileAttributesW(path.c_str()));
}

bool SetDeleted(HANDLE handle)
{
    FILE_DISPOSITION_INFO disposition = {TRUE};
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof(disposition)) != FALSE;
}

// Renames what the handle holds to the full path `to`, as MoveFileExW
// would rename it without copying.
bool RenameHandle(HANDLE handle, const std::wstring& to, bool replace)
{
    const std::size_t nameBytes = to.size() * sizeof(wchar_t);
    std::vector<BYTE> buffer(offsetof(FILE_RENAME_INFO, FileName) + nameBytes + sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = replace;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(rename->FileName, to.c_str(), nameBytes + sizeof(wchar_t));
    return SetFileInformationByHandle(handle, FileRenameInfo, rename, static_cast<DWORD>(buffer.size())) != FALSE;
}

bool SetHandleAttributes(HANDLE handle, DWORD attributes)
{
    FILE_BASIC_INFO basic = {};
    basic.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof(basic)) != FALSE;
}

// The part that the thread's last operation refused as a link, for the
// failure log to name.
CThreadSlot<std::wstring> g_refusedLink;

template <class T>
T Refuse(T result)
{
    SetLastError(kGateRefused);
    return result;
}

template <class T>
T RefuseLink(const std::wstring& part, T result)
{
    g_refusedLink.Get() = part;
    return Refuse(std::move(result));
}

// A part on the way that is not there: nothing below it can be, and
// nothing below it is held, so nothing may be done there.
template <class T>
T Missing(T result)
{
    SetLastError(ERROR_PATH_NOT_FOUND);
    return result;
}

// One handle, closed with the object.
class CHandle
{
public:
    explicit CHandle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    ~CHandle()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    CHandle(CHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, INVALID_HANDLE_VALUE)) {}
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
    HANDLE Get() const { return m_handle; }
    bool Valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Release() { return std::exchange(m_handle, INVALID_HANDLE_VALUE); }

private:
    HANDLE m_handle;
};

// Opens what the path names itself, a link as the link; invalid when that
// is a link (by its path, as Wine shows it, or by the handle).
CHandle OpenItself(const std::wstring& path, DWORD access, DWORD share, DWORD* attributes = nullptr)
{
    if (PathIsLink(path))
        return RefuseLink(path, CHandle());
    CHandle item(CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, kNotFollowed, nullptr));
    if (!item.Valid())
        return item;
    if (PathIsLink(path) || HandleIsLink(item.Get(), attributes))
        return RefuseLink(path, CHandle());
    return item;
}

// A folder held open: shared for reading and writing but not deleting, so
// it can be neither renamed nor removed while held.
constexpr DWORD kHold = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr DWORD kHoldShare = FILE_SHARE_READ | FILE_SHARE_WRITE;

} // namespace

std::wstring WithoutBackslash(std::wstring path)
{
    while (path.size() > 3 && path.back() == L'\\')
        path.pop_back();
    return path;
}

bool stFileNameLess::operator()(const std::wstring& a, const std::wstring& b) const
{
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
}

bool IsLink(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The folders on the way to the paths the gate acted on, each looked at
// once and then held for the gate's life: opened for listing and shared
// for reading and writing but not deleting, none can be renamed or removed
// meanwhile, so none can become a link. One the gate itself removes or
// moves is let go first. Threads that share the gate take turns at the
// list; each holds it while it looks at and holds the way to its path.
struct CFolderGate::stHeld
{
    stHeld() { InitializeCriticalSection(&lock); }
    ~stHeld() { DeleteCriticalSection(&lock); }
    stHeld(const stHeld&) = delete;
    stHeld& operator=(const stHeld&) = delete;

    CRITICAL_SECTION lock;  // taken again by the thread that holds it
    std::map<std::wstring, CHandle, stFileNameLess> folders;
};

namespace {

// The gate's list held for the scope.
class CHeldList
{
public:
    explicit CHeldList(CRITICAL_SECTION& lock) : m_lock(lock) { EnterCriticalSection(&m_lock); }
    ~CHeldList() { LeaveCriticalSection(&m_lock); }
    CHeldList(const CHeldList&) = delete;
    CHeldList& operator=(const CHeldList&) = delete;

private:
    CRITICAL_SECTION& m_lock;
};

} // namespace

CFolderGate::CFolderGate(std::vector<stGatePlace> places)
    : m_places(std::move(places)), m_held(std::make_shared<stHeld>())
{
    for (stGatePlace& place : m_places)
        place.path = WithoutBackslash(place.path);
}

CFolderGate CFolderGate::Over(const std::wstring& folder)
{
    return CFolderGate({{folder, false}});
}

CFolderGate CFolderGate::OverFolderOf(const std::wstring& file)
{
    const std::size_t slash = file.rfind(L'\\');
    return Over(slash == std::wstring::npos ? std::wstring() : file.substr(0, slash + 1));
}

bool CFolderGate::CreatePlaceFolders(const std::wstring& folder)
{
    const std::wstring path = WithoutBackslash(folder);
    for (std::size_t slash = path.find(L'\\', 3); slash != std::wstring::npos; slash = path.find(L'\\', slash + 1))
        CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
    CreateDirectoryW(path.c_str(), nullptr);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

const stGatePlace* CFolderGate::PlaceOf(const std::wstring& path) const
{
    const stGatePlace* found = nullptr;
    for (const stGatePlace& place : m_places) {
        if (StartsWithFolder(path, place.path) && (!found || place.path.size() > found->path.size()))
            found = &place;
    }
    return found;
}

void CFolderGate::Release(const std::wstring& path) const
{
    // Names that begin with the folder's name lie together in the map's
    // order, the folder's own and those below it among them.
    const std::wstring folder = WithoutBackslash(path);
    CHeldList hold(m_held->lock);
    auto& folders = m_held->folders;
    for (auto held = folders.lower_bound(folder);
         held != folders.end() && StartsWithName(held->first, folder);) {
        if (StartsWithFolder(held->first, folder))
            held = folders.erase(held);
        else
            ++held;
    }
}

bool CFolderGate::HoldPlace(const stGatePlace& place) const
{
    CHeldList hold(m_held->lock);
    auto& held = m_held->folders;
    if (held.count(place.path))
        return true;
    // A trusted place may be a link, and is held as what it points to.
    CHandle folder = place.mustBeNoLink
                         ? OpenItself(place.path, kHold, kHoldShare)
                         : CHandle(CreateFileW(place.path.c_str(), kHold, kHoldShare, nullptr, OPEN_EXISTING,
                                               FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.Valid())
        return GetLastError() == ERROR_FILE_NOT_FOUND ? Missing(false) : false;
    held.emplace(place.path, std::move(folder));
    return true;
}

bool CFolderGate::HoldParents(const std::wstring& path) const
{
    g_refusedLink.Get().clear();
    CHeldList hold(m_held->lock);
    auto& held = m_held->folders;
    const std::wstring target = WithoutBackslash(path);
    const stGatePlace* place = PlaceOf(target);
    if (!place)
        return Refuse(false);
    if (target.size() == place->path.size())
        return true;  // the place itself: its own handle is what acts
    const std::size_t last = target.rfind(L'\\');
    // A folder is held only once every one above it is: when the file's
    // own folder is, the way is held already.
    if (last > place->path.size() && held.count(target.substr(0, last)))
        return true;
    if (!HoldPlace(*place))
        return false;
    for (std::size_t slash = target.find(L'\\', place->path.size() + 1); slash != std::wstring::npos && slash <= last;
         slash = target.find(L'\\', slash + 1)) {
        const std::wstring part = target.substr(0, slash);
        if (part.back() == L'\\' || held.count(part))
            continue;  // a doubled backslash, or looked at already
        const DWORD attributes = GetFileAttributesW(part.c_str());
        if (IsLink(attributes))
            return RefuseLink(part, false);
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return Missing(false);  // nothing held there: whatever appears there later is not looked at
        CHandle folder = OpenItself(part, kHold, kHoldShare);
        if (!folder.Valid())
            return false;
        held.emplace(part, std::move(folder));
    }
    return true;
}

bool CFolderGate::IsClear(const std::wstring& path) const
{
    if (!HoldParents(path))
        return false;
    const std::wstring target = WithoutBackslash(path);
    const stGatePlace* place = PlaceOf(target);
    if (target.size() == place->path.size() && !place->mustBeNoLink)
        return true;
    return !PathIsLink(target) || RefuseLink(target, false);
}

bool CFolderGate::CreateFolder(const std::wstring& path) const
{
    if (!HoldParents(path))
        return false;
    if (!CreateDirectoryW(path.c_str(), nullptr))
        return false;
    // Held from here on, as every folder on the way is: what the gate made
    // cannot become a link before it acts below it.
    const std::wstring folder = WithoutBackslash(path);
    const stGatePlace* place = PlaceOf(folder);
    if (folder.size() == place->path.size())
        return HoldPlace(*place);
    CHandle made = OpenItself(folder, kHold, kHoldShare);
    if (!made.Valid())
        return false;
    CHeldList hold(m_held->lock);
    m_held->folders.emplace(folder, std::move(made));
    return true;
}

HANDLE CFolderGate::Open(const std::wstring& path, DWORD access, DWORD share, DWORD disposition,
                         DWORD attributes) const
{
    if (!HoldParents(path))
        return INVALID_HANDLE_VALUE;
    // The handle is looked at, not the name first: a file opened on a link
    // is the link itself, and a link to a folder, which Wine follows, opens
    // as a folder, which no file open takes.
    CHandle file(CreateFileW(path.c_str(), access, share, nullptr, disposition,
                             attributes | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (file.Valid() ? HandleIsLink(file.Get()) : PathIsLink(path))
        return RefuseLink(path, INVALID_HANDLE_VALUE);
    return file.Release();
}

bool CFolderGate::Write(HANDLE file, const void* data, DWORD size) const
{
    if (!m_budget->Charge(size)) {
        SetLastError(kOverBudget);
        return false;
    }
    return WriteWhole(file, data, size);
}

HANDLE CFolderGate::OpenToRead(const std::wstring& path) const
{
    return Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0);
}

bool CFolderGate::Delete(const std::wstring& path) const
{
    if (!HoldParents(path))
        return GetLastError() == ERROR_PATH_NOT_FOUND;  // a folder on the way is missing: so is the file
    // Only the handle is looked at: a link opens as the link itself, and a
    // link to a folder, which Wine follows, as a folder; both are refused.
    CHandle file(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll, nullptr,
                             OPEN_EXISTING, kNotFollowed, nullptr));
    if (!file.Valid())
        return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
    DWORD attributes = 0;
    if (HandleIsLink(file.Get(), &attributes))
        return RefuseLink(path, false);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return Refuse(false);  // a folder is no file
    if ((attributes & FILE_ATTRIBUTE_READONLY) && !SetHandleAttributes(file.Get(), attributes & ~FILE_ATTRIBUTE_READONLY))
        return false;
    return SetDeleted(file.Get());
}

bool CFolderGate::RemoveFolder(const std::wstring& path) const
{
    Release(path);
    if (!HoldParents(path))
        return false;
    DWORD attributes = 0;
    CHandle folder = OpenItself(path, DELETE | FILE_READ_ATTRIBUTES, kShareAll, &attributes);
    if (!folder.Valid())
        return false;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Refuse(false);
    return SetDeleted(folder.Get());
}

bool CFolderGate::RemoveLink(const std::wstring& path) const
{
    Release(path);
    if (!HoldParents(path))
        return GetLastError() == ERROR_PATH_NOT_FOUND;  // nothing there
    CHandle link(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                             kNotFollowed, nullptr));
    if (!link.Valid())
        return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
    return HandleIsLink(link.Get()) && SetDeleted(link.Get());
}

bool CFolderGate::Move(const std::wstring& from, const std::wstring& to, DWORD flags) const
{
    Release(from);
    if (!HoldParents(from) || !HoldParents(to))
        return false;
    // Renamed through the handle that was looked at, which saves the
    // system opening the name again. A rename never follows the name it
    // renames, nor the one it replaces: a link at either is only the link.
    // Only a move to another volume, which copies, goes by the names.
    CHandle item = OpenItself(from, DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll);
    if (!item.Valid())
        return false;
    if (RenameHandle(item.Get(), to, (flags & MOVEFILE_REPLACE_EXISTING) != 0))
        return true;
    const DWORD error = GetLastError();
    if (PathIsLink(to))
        return RefuseLink(to, false);
    if (error != ERROR_NOT_SAME_DEVICE || !(flags & MOVEFILE_COPY_ALLOWED)) {
        SetLastError(error);
        return false;
    }
    CloseHandle(item.Release());
    return MoveFileExW(from.c_str(), to.c_str(), flags) != FALSE;
}

bool CFolderGate::SetAttributes(const std::wstring& path, DWORD attributes) const
{
    if (!HoldParents(path))
        return false;
    CHandle file = OpenItself(path, FILE_WRITE_ATTRIBUTES | FILE_READ_ATTRIBUTES, kShareAll);
    return file.Valid() && SetHandleAttributes(file.Get(), attributes);
}

bool CFolderGate::IsRunningProgram(const std::wstring& path) const
{
    if (!HoldParents(path) || PathIsLink(path))
        return false;
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_DATA, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

bool CFolderGate::IsFreeToRename(const std::wstring& path) const
{
    if (!HoldParents(path))
        return false;
    CHandle item(CreateFileW(path.c_str(), DELETE | SYNCHRONIZE, kShareAll, nullptr, OPEN_EXISTING, kNotFollowed,
                             nullptr));
    return item.Valid();
}

bool CFolderGate::Replace(const std::wstring& from, const std::wstring& to) const
{
    if (!HoldParents(from) || !HoldParents(to))
        return false;
    DWORD attributes = 0;
    CHandle item = OpenItself(from, DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll, &attributes);
    if (!item.Valid())
        return false;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return Refuse(false);
    // A rename never follows the name it replaces.
    return RenameHandle(item.Get(), to, true);
}

std::wstring GateRefusedLink()
{
    return g_refusedLink.Get();
}
