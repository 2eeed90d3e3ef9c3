// Shared by the settings-file tests: COM on the test thread, files in the
// test program's folder (its program folder), and the Python-made fixtures.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FileUtil.h"

class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override
    {
        for (const std::string& path : m_made)
            std::filesystem::remove_all(path);
        CoUninitialize();
    }

    // A path in the program folder, removed now and after the test.
    std::string Owned(const std::string& name)
    {
        std::string path = GetAppFolder() + name;
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(path + ".saving");
        m_made.push_back(path);
        m_made.push_back(path + ".saving");
        return path;
    }

    // Makes the next save of the file fail: its scratch name is taken.
    static void BlockSaving(const std::string& path) { std::filesystem::create_directory(path + ".saving"); }

private:
    std::vector<std::string> m_made;
};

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

inline std::string SettingsFixture(const std::string& name)
{
    return ReadBytes(GetAppFolder() + "settings-fixtures\\" + name);
}

// The layout the lobby's settings files have: declaration, CRLF, the root
// without added white space, CRLF.
inline std::string SettingsFile(const std::string& root)
{
    return "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n" + root + "\r\n";
}

// A settings file whose root holds one BASIC section with the content.
inline std::string Basic(const std::string& content)
{
    return SettingsFile("<CONFIG><BASIC>" + content + "</BASIC></CONFIG>");
}
