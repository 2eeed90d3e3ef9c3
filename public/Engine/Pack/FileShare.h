// Opening tables that several processes share, and the one-byte range
// locks that serialise their writers. The locked bytes may lie far beyond
// the end of the file.
#pragma once

#include <cstdio>
#include <string>

namespace engine {

// The file of a table or index name: the extension (".dbf", ".idx") is
// added when the name holds no '.'; the result holds at most 43 bytes,
// and a longer one is refused.
constexpr size_t kMaxTableFileName = 43;
bool MakeTableFileName(const char* name, const char* extension, char (&path)[kMaxTableFileName + 1]);

// Opens an existing file for reading and writing in binary mode; shared
// lets other processes read and write it at the same time, and then reads
// go unbuffered, so that they see what the others wrote.
std::FILE* OpenTableFile(const char* path, bool shared);

// One attempt, no waiting; true when the byte is now ours.
bool LockFileByte(std::FILE* file, long long offset);
bool UnlockFileByte(std::FILE* file, long long offset);

// A file name of the engine (code page 936 bytes) as UTF-8, the form the
// database library takes.
std::string ToUtf8FileName(const char* name);

}  // namespace engine
