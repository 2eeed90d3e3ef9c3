// Paths of pack files named in resource tables.
#pragma once

#include <cstddef>

// Copies the part of path before its last backslash into out (at most
// outSize bytes with the zero); a path without a backslash leaves out as
// it is.
void GetFolder(const char* path, char* out, size_t outSize);

// The file path of a pack: a name starting with '*' lies in the hall folder
// (which ends with a backslash); any other name follows the folder of the
// game database directly (such names start with their own backslash). out
// holds 1024 bytes; a null name leaves it as it is.
void MakePackPath(const char* name, const char* databasePath, const char* hallFolder, char* out);
