/*
 * Wraps CreateFileW twice; without FILE_SHARE_WRITE the first open fails while another handle has
 * the file open for writing, the second accepts that.
 */
#include "net/util/ReadOnlyFile.h"

HANDLE OpenFileToRead(const std::wstring& path)
{
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

HANDLE OpenFileToReadWhileWritten(const std::wstring& path)
{
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}
