// Shared by the settings-file tests: COM on the test thread, files in the
// test program's folder (its program folder), and the Python-made fixtures.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ComTestSupport.h"
#include "net/util/FileUtil.h"

class SettingsFileTest : public ComTest
{
protected:
    void TearDown() override
    {
        for (const std::string& path : m_made)
            std::filesystem::remove_all(path);
        ComTest::TearDown();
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
