/*
 * Implements table opening, byte locks and file name conversion on the Win32 API, reaching the
 * system handle through the C stream.
 */
#include "Pack/FileShare.h"

#include <windows.h>

#include <io.h>
#include <share.h>

namespace engine {

namespace {

// The stream keeps ownership of the handle, so callers must not close it.
HANDLE HandleOf(std::FILE* file)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
}

}  // namespace

std::FILE* OpenTableFile(const char* path, bool shared)
{
    std::FILE* file = shared ? _fsopen(path, "rb+", _SH_DENYNO) : std::fopen(path, "rb+");
    if (file && shared)
        std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

bool LockFileByte(std::FILE* file, long long offset)
{
    // The 64-bit offset travels as two halves: 0x100000005 gives low 5, high 1.
    return LockFile(HandleOf(file), static_cast<DWORD>(offset), static_cast<DWORD>(offset >> 32), 1, 0) != 0;
}

bool UnlockFileByte(std::FILE* file, long long offset)
{
    return UnlockFile(HandleOf(file), static_cast<DWORD>(offset), static_cast<DWORD>(offset >> 32), 1, 0) != 0;
}

std::string ToUtf8FileName(const char* name)
{
    const int wide = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
    if (wide <= 0)
        return std::string();
    std::wstring text(wide, L'\0');
    MultiByteToWideChar(CP_ACP, 0, name, -1, text.data(), wide);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), bytes, nullptr, nullptr);
    // Passing -1 as length makes the counts include the terminator, so it is cut here: "a.dbf"
    // converts to 6 bytes and keeps 5.
    utf8.resize(bytes > 0 ? bytes - 1 : 0);
    return utf8;
}

}  // namespace engine
