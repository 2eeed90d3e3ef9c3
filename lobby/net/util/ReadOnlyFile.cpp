#include "net/util/ReadOnlyFile.h"

HANDLE OpenFileToRead(const std::wstring& path, DWORD share, DWORD flags)
{
    return CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, flags & ~FILE_FLAG_DELETE_ON_CLOSE,
                       nullptr);
}
