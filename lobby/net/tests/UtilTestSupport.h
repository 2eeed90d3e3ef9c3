// Shared by the common-utility tests: COM on the test thread, the fixtures
// that make_util_fixtures.py writes beside the test program, a scratch folder.
#pragma once

#include <windows.h>

#include <string>

#include "ComTestSupport.h"
#include "net/util/FileUtil.h"

inline std::string FixturePath(const std::string& name)
{
    return GetAppFolder() + "util-fixtures\\" + name;
}

// A folder of the test program's own for files a test writes, ending in a
// backslash; each test removes what it finds of its own files first.
inline std::string ScratchFolder()
{
    std::string folder = GetAppFolder() + "util-scratch\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}
