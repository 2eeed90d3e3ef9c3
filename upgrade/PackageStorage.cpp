#include "PackageStorage.h"

#include <windows.h>
#include <wrl/client.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "FileWorkers.h"
#include "gate/FolderGate.h"
#include "InstallFailure.h"
#include "MappedFileBytes.h"
#include "PackageNames.h"

using Microsoft::WRL::ComPtr;

namespace {

// A stream is copied in blocks this large: most files of a package in one
// read and one write.
constexpr ULONG kCopyBlock = 1 << 20;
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

// Always a new file: one in the way (a read-only one too) is deleted
// first. A file made anew, not cut to nothing, also costs less on file
// systems that flush a file cut to nothing when it closes, and then again
// when it is deleted.
HANDLE CreateNewFile(const CFolderGate& gate, const std::wstring& target)
{
    const auto create = [&] { return gate.Open(target, GENERIC_WRITE, FILE_SHARE_WRITE, CREATE_NEW); };
    HANDLE file = create();
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS && gate.Delete(target))
        file = create();
    if (file == INVALID_HANDLE_VALUE)
        NoteInstallFailure("创建文件", target);
    return file;
}

// The whole of a stream that fits in one block, read with one call or a
// few; false when a read fails or the stream ends before its declared
// size (a compound file cut short can end a stream early without any
// read failing).
bool ReadSmallStream(IStream* stream, ULONGLONG size, const std::wstring& target, std::vector<BYTE>& bytes)
{
    bytes.resize(static_cast<std::size_t>(size) + 1);  // room for one byte more: the end is seen
    std::size_t got = 0;
    for (;;) {
        ULONG read = 0;
        const HRESULT result = stream->Read(bytes.data() + got, static_cast<ULONG>(bytes.size() - got), &read);
        if (FAILED(result))
            return NoteInstallFailure("读取升级包", target, static_cast<DWORD>(result));
        if (read == 0 || got + read == bytes.size()) {
            got += read;
            break;
        }
        got += read;
    }
    if (got != size)
        return NoteInstallFailure("升级包中的文件不完整", target, ERROR_HANDLE_EOF);
    bytes.resize(got);
    return true;
}

// A new file with the bytes; nothing of it stays when it cannot be
// written whole.
bool WriteNewFile(const CFolderGate& gate, const std::wstring& target, const std::vector<BYTE>& bytes)
{
    HANDLE file = CreateNewFile(gate, target);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool whole = gate.Write(file, bytes.data(), static_cast<DWORD>(bytes.size())) ||
                       NoteInstallFailure("写入文件", target);
    const bool written = (CloseHandle(file) || NoteInstallFailure("写入文件", target)) && whole;
    if (!written)
        gate.Delete(target);
    return written;
}

// The stream's bytes into a new file. A stream of one block is read here
// and written by the workers; a larger one is copied here block by block.
// A stream counts only when all its declared bytes arrive.
bool CopyStream(const CFolderGate& gate, IStream* stream, const std::wstring& target, CFileWorkers& workers)
{
    STATSTG stat = {};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)))
        return false;
    if (stat.cbSize.QuadPart < kCopyBlock) {
        auto bytes = std::make_shared<std::vector<BYTE>>();
        if (!ReadSmallStream(stream, stat.cbSize.QuadPart, target, *bytes))
            return false;
        const std::size_t size = bytes->size();
        // False when a worker failed already: the notes are its.
        return workers.Queue([&gate, target, bytes] { return WriteNewFile(gate, target, *bytes); }, size);
    }
    HANDLE file = CreateNewFile(gate, target);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::vector<BYTE> block(kCopyBlock);
    ULONGLONG copied = 0;
    bool complete = true;
    for (;;) {
        ULONG read = 0;
        const HRESULT result = stream->Read(block.data(), static_cast<ULONG>(block.size()), &read);
        if (FAILED(result)) {
            complete = NoteInstallFailure("读取升级包", target, static_cast<DWORD>(result));
            break;
        }
        if (read == 0)
            break;
        if (!gate.Write(file, block.data(), read)) {
            complete = NoteInstallFailure("写入文件", target);
            break;
        }
        copied += read;
    }
    complete = (CloseHandle(file) || NoteInstallFailure("写入文件", target)) && complete &&
               (copied == stat.cbSize.QuadPart || NoteInstallFailure("升级包中的文件不完整", target, ERROR_HANDLE_EOF));
    if (!complete)
        gate.Delete(target);  // no half-written file stays
    return complete;
}

// The storage into the folder (which exists, with a backslash), recursively;
// what was written is added to the list, relative to the top folder.
bool WriteStorage(const CFolderGate& gate, IStorage* storage, const std::wstring& base, const std::wstring& relative,
                  std::vector<stPackageElement>* written, CFileWorkers& workers)
{
    return ForEachElement(storage, [&](const std::wstring& name, DWORD type) {
        const std::wstring target = base + name;
        if (type == STGTY_STORAGE) {
            ComPtr<IStorage> child;
            const HRESULT opened = storage->OpenStorage(name.c_str(), nullptr, kOpenMode, nullptr, 0, &child);
            if (FAILED(opened))
                return NoteInstallFailure("读取升级包", target, static_cast<DWORD>(opened));
            if (!(gate.CreateFolder(target) || GetLastError() == ERROR_ALREADY_EXISTS))
                return NoteInstallFailure("创建文件夹", target);
            if (written)
                written->push_back({relative + name, true});
            return WriteStorage(gate, child.Get(), target + L"\\", relative + name + L"\\", written, workers);
        }
        if (type != STGTY_STREAM)
            return true;
        ComPtr<IStream> stream;
        const HRESULT opened = storage->OpenStream(name.c_str(), nullptr, kOpenMode, 0, &stream);
        if (FAILED(opened))
            return NoteInstallFailure("读取升级包", target, static_cast<DWORD>(opened));
        if (!CopyStream(gate, stream.Get(), target, workers))
            return false;
        if (written)
            written->push_back({relative + name, false});
        return true;
    });
}

} // namespace

HRESULT OpenPackageFile(HANDLE file, IStorage** storage)
{
    ComPtr<ILockBytes> bytes;
    const HRESULT mapped = OpenMappedFileBytes(file, &bytes);
    if (FAILED(mapped))
        return mapped;
    return StgOpenStorageOnILockBytes(bytes.Get(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, storage);
}

std::wstring LongFolderName(const std::wstring& folder)
{
    wchar_t buffer[kMostLongFolder + 1];
    const DWORD length = GetLongPathNameW(folder.c_str(), buffer, kMostLongFolder + 1);
    return length && length <= kMostLongFolder ? WithBackslash(std::wstring(buffer, length)) : WithBackslash(folder);
}

namespace {

// The names below the storage, each counted against what is left of the
// package's elements.
bool CheckElements(IStorage* storage, const std::wstring& folder, std::size_t& elementsLeft)
{
    const std::wstring base = WithBackslash(folder);
    return ForEachElement(storage, [&](const std::wstring& name, DWORD type) {
        if (type != STGTY_STORAGE && type != STGTY_STREAM)
            return true;  // other kinds are ignored
        if (elementsLeft == 0 || !IsSafeEntryName(name) || base.size() + name.size() + 1 >= MAX_PATH)
            return false;
        --elementsLeft;
        if (type == STGTY_STREAM)
            return true;
        ComPtr<IStorage> child;
        return SUCCEEDED(storage->OpenStorage(name.c_str(), nullptr, kOpenMode, nullptr, 0, &child)) &&
               CheckElements(child.Get(), base + name, elementsLeft);
    });
}

} // namespace

BOOL CheckPackageNames(IStorage* storage, const std::wstring& folder, std::size_t mostElements)
{
    static_assert(kMostPackagePath == MAX_PATH - 1, "a package's paths are the system's");
    std::size_t elementsLeft = mostElements;
    return CheckElements(storage, folder, elementsLeft) ? TRUE : FALSE;
}

BOOL ApplyPackageStorage(IStorage* storage, const CFolderGate& gate, const std::wstring& folder,
                         std::vector<stPackageElement>* written)
{
    const std::wstring base = WithBackslash(folder);
    if (!gate.IsClear(base))
        return NoteInstallFailure("检查文件夹", base) ? TRUE : FALSE;
    if (!(gate.CreateFolder(base) || GetLastError() == ERROR_ALREADY_EXISTS))
        return NoteInstallFailure("创建文件夹", base) ? TRUE : FALSE;
    // The files are written by the workers while the package is read; the
    // storage is read on this thread only.
    CFileWorkers workers(CFileWorkers::eOnFailure::kStop);
    const bool read = WriteStorage(gate, storage, LongFolderName(base), std::wstring(), written, workers);
    const bool all = workers.Finish();
    return read && all ? TRUE : FALSE;
}
