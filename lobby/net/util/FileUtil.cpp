/*
 * Puts the system's wide file calls behind lobby texts, converting each path just before its call
 * and the program's path on the way back. ReadFileBytes opens the file, lets ReadOpenFileBytes do
 * the reading and closes the handle whatever the result; ReadOpenFileBytes itself leaves the
 * handle open for its caller.
 */
#include "net/util/FileUtil.h"

#include "net/util/LobbyText.h"
#include "net/util/ReadOnlyFile.h"

std::string GetAppFolder()
{
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A result of MAX_PATH means the path was cut to fit the buffer, so it counts as a failure.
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
    HANDLE file = OpenFileToRead(WideFromLobby(path));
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
    HANDLE file = OpenFileToRead(WideFromLobby(path));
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
    // An empty file succeeds without a read. The size is that of the whole file, so a read
    // starting past its beginning comes short and gives false.
    return size == 0 || (ReadFile(file, &bytes[0], size, &read, nullptr) && read == size);
}
