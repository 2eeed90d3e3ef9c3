#include "net/codec/FileSignature.h"

#include <windows.h>

#include <string>

#include "net/codec/IntegrityTag.h"

namespace {

// Reads the whole file; false when it cannot be opened or a read comes short.
bool ReadWholeFile(const char* path, std::string& content)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool whole = GetFileSizeEx(file, &size) && size.QuadPart < MAXDWORD;
    if (whole)
    {
        content.resize(size_t(size.QuadPart));
        DWORD read = 0;
        whole = content.empty() ||
                (ReadFile(file, &content[0], DWORD(content.size()), &read, nullptr) && read == content.size());
    }
    CloseHandle(file);
    return whole;
}

}  // namespace

int CheckFileSignature(const char* path)
{
    if (!path)
        return -1;
    std::string content;
    if (!ReadWholeFile(path, content))
        return -2;
    // The tag shows that the file arrived whole and unchanged by accident; it
    // detects corruption, not tampering.
    return CheckIntegrityTag(content.data(), content.size());
}
