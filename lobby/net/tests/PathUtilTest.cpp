#include <gtest/gtest.h>

#include "net/util/PathUtil.h"

TEST(PathUtil, MakeAbsolutePath)
{
    struct Case
    {
        const char* base;
        const char* path;
        const char* result;
    } cases[] = {
        {"C:\\x\\skin.xml", "pic\\a.bmp", "C:\\x\\pic\\a.bmp"},
        {"C:\\x\\skin.xml", "D:\\y.bmp", "D:\\y.bmp"},
        {"C:\\x\\skin.xml", "", "C:\\x\\"},
        {"skin.xml", "a.bmp", "a.bmp"},
        {"", "a.bmp", "a.bmp"},
        {"C:\\x\\", "a.bmp", "C:\\x\\a.bmp"},
        {"C:\\游戏\\skin.xml", "皮肤\\a.bmp", "C:\\游戏\\皮肤\\a.bmp"},
        // The second byte of this GBK character (81 5C) is a backslash byte.
        {"C:\\\x81\x5C.xml", "a.bmp", "C:\\a.bmp"},
        {"C:\\x\\\x81\x5C\\f.xml", "a.bmp", "C:\\x\\\x81\x5C\\a.bmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, MakeAbsolutePath(c.base, c.path)) << c.base << " + " << c.path;
}

TEST(PathUtil, FindLastBackslashSkipsTrailBytes)
{
    EXPECT_EQ(std::string::npos, FindLastBackslash("abc"));
    EXPECT_EQ(std::string::npos, FindLastBackslash("\x81\x5C"));
    EXPECT_EQ(2u, FindLastBackslash("\x81\x5C\\"));
    // A lead byte at the very end has no trail byte to take.
    EXPECT_EQ(0u, FindLastBackslash("\\\x81"));
}

TEST(PathUtil, FolderOfAFile)
{
    EXPECT_EQ("C:\\x", FolderOf("C:\\x\\a.exe"));
    EXPECT_EQ("", FolderOf("a.exe"));
    EXPECT_EQ("C:\\x\\\x81\x5C", FolderOf("C:\\x\\\x81\x5C\\a.exe"));
    EXPECT_EQ("C:", FolderOf("C:\\\x81\x5C.exe"));  // the trail byte is no backslash
}
