#include "HeldFile.h"

#include <utility>

#include "FolderGate.h"

namespace {

// Reading, writing, and deleting through the handle; others may only read.
constexpr DWORD kHeldAccess = GENERIC_READ | GENERIC_WRITE | DELETE;
constexpr DWORD kHeldShare = FILE_SHARE_READ;
// Tries to make the file when another program keeps putting one at its
// name between the delete and the create.
constexpr int kCreateAttempts = 5;

LARGE_INTEGER Ticks(const FILETIME& time)
{
    LARGE_INTEGER ticks;
    ticks.LowPart = time.dwLowDateTime;
    ticks.HighPart = static_cast<LONG>(time.dwHighDateTime);
    return ticks;
}

} // namespace

CHeldFile::~CHeldFile()
{
    Close();
}

CHeldFile::CHeldFile(CHeldFile&& other) noexcept
    : m_handle(std::exchange(other.m_handle, INVALID_HANDLE_VALUE)), m_path(std::move(other.m_path))
{
}

CHeldFile& CHeldFile::operator=(CHeldFile&& other) noexcept
{
    if (this != &other) {
        Close();
        m_handle = std::exchange(other.m_handle, INVALID_HANDLE_VALUE);
        m_path = std::move(other.m_path);
    }
    return *this;
}

CHeldFile CHeldFile::Create(const CFolderGate& gate, const std::wstring& path)
{
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        if (!gate.Delete(path))
            return CHeldFile();
        // Only a file that did not exist: an old one, or a hard link to a
        // file elsewhere, is never opened and never truncated.
        const HANDLE file = gate.Open(path, kHeldAccess, kHeldShare, CREATE_NEW);
        if (file != INVALID_HANDLE_VALUE)
            return CHeldFile(file, path);
        if (GetLastError() != ERROR_FILE_EXISTS)
            return CHeldFile();
    }
    return CHeldFile();
}

bool CHeldFile::SetTimeAndAttributes(const FILETIME& time, DWORD attributes) const
{
    FILE_BASIC_INFO basic = {};
    basic.CreationTime = basic.LastWriteTime = Ticks(time);
    basic.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    return IsOpen() && SetFileInformationByHandle(m_handle, FileBasicInfo, &basic, sizeof(basic)) != FALSE;
}

void CHeldFile::Discard()
{
    if (!IsOpen())
        return;
    // A read-only mark the cabinet gave would refuse the delete.
    FILE_BASIC_INFO basic = {};
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    SetFileInformationByHandle(m_handle, FileBasicInfo, &basic, sizeof(basic));
    FILE_DISPOSITION_INFO disposition = {TRUE};
    SetFileInformationByHandle(m_handle, FileDispositionInfo, &disposition, sizeof(disposition));
    Close();
}

void CHeldFile::Close()
{
    if (IsOpen())
        CloseHandle(std::exchange(m_handle, INVALID_HANDLE_VALUE));
}
