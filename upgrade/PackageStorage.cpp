#include "PackageStorage.h"

#include <windows.h>
#include <wrl/client.h>

#include <vector>

#include "FileUtil.h"
#include "LobbyText.h"
#include "PackageNames.h"

using Microsoft::WRL::ComPtr;

namespace {

constexpr ULONG kCopyBlock = 10240;
constexpr DWORD kMostLongFolder = 640;
constexpr DWORD kOpenMode = STGM_READ | STGM_SHARE_EXCLUSIVE;

std::wstring WithBackslash(std::wstring folder)
{
    if (folder.empty() || folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

// Calls visit(stat) for every element of the storage; false when the
// enumeration cannot start or visit says stop.
template <class Visit>
bool ForEachElement(IStorage* storage, Visit visit)
{
    ComPtr<IEnumSTATSTG> elements;
    if (FAILED(storage->EnumElements(0, nullptr, 0, &elements)))
        return false;
    STATSTG stat = {};
    while (elements->Next(1, &stat, nullptr) == S_OK) {
        const std::wstring name = stat.pwcsName ? stat.pwcsName : L"";
        CoTaskMemFree(stat.pwcsName);
        if (!visit(name, stat.type))
            return false;
    }
    return true;
}

// The stream's bytes into a new file. A stream counts only when all its
// declared bytes arrive: a compound file cut short can end a stream early
// without any read failing.
bool CopyStream(IStream* stream, const std::wstring& target)
{
    STATSTG stat = {};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)))
        return false;
    HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::vector<BYTE> block(kCopyBlock);
    ULONGLONG copied = 0;
    bool complete = true;
    for (;;) {
        ULONG read = 0;
        const HRESULT result = stream->Read(block.data(), kCopyBlock, &read);
        if (FAILED(result)) {
            complete = false;
            break;
        }
        if (read == 0)
            break;
        DWORD written = 0;
        if (!WriteFile(file, block.data(), read, &written, nullptr) || written != read) {
            complete = false;
            break;
        }
        copied += read;
    }
    complete = CloseHandle(file) && complete && copied == stat.cbSize.QuadPart;
    if (!complete)
        DeleteNamedFile(target);  // no half-written file stays
    return complete;
}

} // namespace

std::wstring LongFolderName(const std::wstring& folder)
{
    wchar_t buffer[kMostLongFolder + 1];
    const DWORD length = GetLongPathNameW(folder.c_str(), buffer, kMostLongFolder + 1);
    return length && length <= kMostLongFolder ? WithBackslash(std::wstring(buffer, length)) : WithBackslash(folder);
}

BOOL DeleteNamedFile(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return FALSE;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    return DeleteFileW(path.c_str());
}

BOOL CheckPackageNames(IStorage* storage, const std::wstring& folder)
{
    const std::wstring base = WithBackslash(folder);
    return ForEachElement(storage, [&](const std::wstring& name, DWORD type) {
        if (type != STGTY_STORAGE && type != STGTY_STREAM)
            return true;  // other kinds are ignored
        if (!IsSafeEntryName(name) || base.size() + name.size() + 1 >= MAX_PATH)
            return false;
        if (type == STGTY_STREAM)
            return true;
        ComPtr<IStorage> child;
        return SUCCEEDED(storage->OpenStorage(name.c_str(), nullptr, kOpenMode, nullptr, 0, &child)) &&
               CheckPackageNames(child.Get(), base + name);
    }) ? TRUE : FALSE;
}

BOOL ApplyPackageStorage(IStorage* storage, const std::wstring& folder)
{
    std::wstring base = WithBackslash(folder);
    CreateDirectories(LobbyFromWide(base));
    base = LongFolderName(base);
    return ForEachElement(storage, [&](const std::wstring& name, DWORD type) {
        if (type == STGTY_STORAGE) {
            ComPtr<IStorage> child;
            return SUCCEEDED(storage->OpenStorage(name.c_str(), nullptr, kOpenMode, nullptr, 0, &child)) &&
                   ApplyPackageStorage(child.Get(), base + name);
        }
        if (type != STGTY_STREAM)
            return true;
        ComPtr<IStream> stream;
        if (FAILED(storage->OpenStream(name.c_str(), nullptr, kOpenMode, 0, &stream)))
            return false;
        const std::wstring target = base + name;
        DeleteNamedFile(target);
        return CopyStream(stream.Get(), target);
    }) ? TRUE : FALSE;
}
