// The lobby's whole-file replacement, in an object of its own: a program
// that only reads through FileUtil links no code that writes files.
#include "net/util/FileUtil.h"

#include <algorithm>

#include "net/util/LobbyText.h"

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
