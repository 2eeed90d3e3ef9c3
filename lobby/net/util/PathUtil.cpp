/*
 * Splits and joins paths at the last real backslash, which FindLastBackslash finds for the other
 * two functions.
 */
#include "net/util/PathUtil.h"

std::size_t FindLastBackslash(const std::string& path)
{
    std::size_t last = std::string::npos;
    // Scanned from the front, because whether a byte is a trail byte depends on those before it:
    // in 0x81 0x5C the second is skipped.
    for (std::size_t at = 0; at < path.size(); ++at) {
        unsigned char c = static_cast<unsigned char>(path[at]);
        if (c >= 0x81 && c <= 0xFE && at + 1 < path.size())
            ++at;  // lead byte: the next byte belongs to the same character
        else if (c == '\\')
            last = at;
    }
    return last;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = FindLastBackslash(path);
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string MakeAbsolutePath(const std::string& basePath, const std::string& path)
{
    if (path.find(':') != std::string::npos)
        return path;
    std::size_t slash = FindLastBackslash(basePath);
    // The backslash is kept for joining: base "a\b.txt" and path "c.txt" give "a\c.txt".
    std::string folder = slash == std::string::npos ? std::string() : basePath.substr(0, slash + 1);
    return folder + path;
}
