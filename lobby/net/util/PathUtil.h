// Path texts of the lobby (code page 936, backslash separators). No Win32
// here, so it is also built natively.
#pragma once

#include <cstddef>
#include <string>

// Position of the last backslash of a code page 936 text, or npos. A trail
// byte of a double-byte character can be 0x5C; it is not taken for one.
std::size_t FindLastBackslash(const std::string& path);

// The folder of a file: its path up to its last backslash, without it;
// nothing when it has none.
std::string FolderOf(const std::string& path);

// A path that contains ":" is returned as it is; any other path is taken
// relative to the folder of basePath (up to and including its last
// backslash, nothing when it has none).
std::string MakeAbsolutePath(const std::string& basePath, const std::string& path);
