// The program folder and the files and folders of the lobby. Paths are
// lobby texts (code page 936). Safe on any thread.
#pragma once

#include <windows.h>

#include <string>

// The running program's folder with its trailing backslash; empty when the
// program's path has no backslash. Every local file path starts from it.
std::string GetAppFolder();

// True when the file exists and opens for reading.
bool FileExists(const std::string& path);

// True when the path names an existing folder.
bool IsFolder(const std::string& path);

// True when a file or a folder of that path exists.
bool PathExists(const std::string& path);

// The whole file (others may read it meanwhile); false when it does not open,
// is larger than maxBytes or a read comes short.
bool ReadFileBytes(const std::string& path, size_t maxBytes, std::string& bytes);
// The same from a file the caller holds open, from its current position.
bool ReadOpenFileBytes(HANDLE file, size_t maxBytes, std::string& bytes);

// Creates, outermost first, each folder of the path that ends before a
// backslash (but not the drive's root, before the first one), then the whole
// path. True only when the whole path was created now: false also when it
// already existed. (Its own object, CreateDirectories.cpp: a program that
// only reads through these helpers links no folder maker.)
bool CreateDirectories(const std::string& path);

// Puts the bytes at the path whole: they are written into the sibling file
// path + ".saving", which then takes the path's place, so the path holds
// either what it held before or all of the bytes, never a part. False, with
// the path as it was and no sibling left, when the sibling cannot be
// written or cannot take the place (a read-only file or a folder there).
// (Its own object, ReplaceFileWhole.cpp, as the folder maker.)
bool ReplaceFileWhole(const std::string& path, const std::string& bytes);
