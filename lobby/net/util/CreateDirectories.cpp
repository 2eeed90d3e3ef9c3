// The lobby's folder maker, in an object of its own: a program that only
// reads through FileUtil links no code that creates folders.
#include "net/util/FileUtil.h"

#include "net/util/LobbyText.h"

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
