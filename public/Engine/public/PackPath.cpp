/*
 * Joins a folder and a pack name without adding a separator. The first character of the name picks
 * the folder, and the database path is cut in a local copy, so the caller's string stays
 * unchanged.
 */
#include "public/PackPath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kPathSize = 1024;

}  // namespace

void GetFolder(const char* path, char* out, size_t outSize)
{
    if (!path || !out || outSize == 0)
        return;
    const char* last = std::strrchr(path, '\\');
    if (!last)
        return;
    // The backslash itself is dropped: "C:\Game\a.mdb" gives length 7, "C:\Game".
    const size_t length = std::min(static_cast<size_t>(last - path), outSize - 1);
    std::memmove(out, path, length);  // out may be path itself
    out[length] = '\0';
}

void MakePackPath(const char* name, const char* databasePath, const char* hallFolder, char* out)
{
    if (!name || !out)
        return;
    if (name[0] == '*')
    {
        std::snprintf(out, kPathSize, "%s%s", hallFolder ? hallFolder : "", name + 1);
        return;
    }
    char folder[kPathSize];
    std::snprintf(folder, sizeof folder, "%s", databasePath ? databasePath : "");
    GetFolder(folder, folder, sizeof folder);  // a path without a backslash stays whole
    std::snprintf(out, kPathSize, "%s%s", folder, name);
}
