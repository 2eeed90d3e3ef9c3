#include "net/util/FileUtil.h"

#include <algorithm>

#include "net/util/LobbyText.h"

std::string GetAppFolder()
{
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::string();
    std::wstring program(path, length);
    size_t slash = program.rfind(L'\\');
    if (slash == std::wstring::npos)
        return std::string();
    return LobbyFromWide(program.substr(0, slash + 1));
}

bool FileExists(const std::string& path)
{
    HANDLE file = CreateFileW(WideFromLobby(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

bool IsFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(WideFromLobby(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool PathExists(const std::string& path)
{
    return GetFileAttributesW(WideFromLobby(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool ReadFileBytes(const std::string& path, size_t maxBytes, std::string& bytes)
{
    HANDLE file = CreateFileW(WideFromLobby(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool complete = ReadOpenFileBytes(file, maxBytes, bytes);
    CloseHandle(file);
    return complete;
}

bool ReadOpenFileBytes(HANDLE file, size_t maxBytes, std::string& bytes)
{
    const DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE || size > maxBytes)
        return false;
    bytes.resize(size);
    DWORD read = 0;
    return size == 0 || (ReadFile(file, &bytes[0], size, &read, nullptr) && read == size);
}

bool CreateDirectories(const std::string& path)
{
    // Wide text: no trail byte of a double-byte character looks like a '\'.
    std::wstring wide = WideFromLobby(path);
    size_t slash = wide.find(L'\\');
    if (slash != std::wstring::npos) {
        while ((slash = wide.find(L'\\', slash + 1)) != std::wstring::npos)
            CreateDirectoryW(wide.substr(0, slash).c_str(), nullptr);
    }
    return CreateDirectoryW(wide.c_str(), nullptr) != FALSE;
}

bool ReplaceFileWhole(const std::string& path, const std::string& bytes)
{
    const std::wstring target = WideFromLobby(path);
    const std::wstring sibling = target + L".saving";
    HANDLE file = CreateFileW(sibling.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool written = true;
    for (size_t at = 0; written && at < bytes.size();) {
        const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size() - at, 1 << 20));
        DWORD count = 0;
        written = WriteFile(file, bytes.data() + at, piece, &count, nullptr) && count == piece;
        at += piece;
    }
    written = CloseHandle(file) && written;
    if (written && MoveFileExW(sibling.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileW(sibling.c_str());
    return false;
}
