// Shared by the common-utility tests: COM on the test thread, the fixtures
// that make_util_fixtures.py writes beside the test program, a scratch folder.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <fstream>
#include <iterator>
#include <string>

#include "FileUtil.h"

class ComTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override { CoUninitialize(); }
};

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

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}
