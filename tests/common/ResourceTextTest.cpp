// Resource scripts are UTF-8 with a code-page pragma; the texts must reach
// the program as the same characters, in UTF-16 and in code page 936.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ResourceText.h"

TEST(ResourceText, StringTableHoldsChineseTitle)
{
    wchar_t wide[64] = {};
    ASSERT_GT(LoadStringW(GetModuleHandleW(nullptr), IDS_TEST_TITLE, wide, 64), 0);
    EXPECT_STREQ(L"Lumo\u6e38\u620f\u5927\u5385", wide);

    ASSERT_EQ(936u, GetACP()) << "tests run with LC_ALL=zh_CN.GB2312";
    char narrow[64] = {};
    ASSERT_GT(LoadStringA(GetModuleHandleW(nullptr), IDS_TEST_TITLE, narrow, 64), 0);
    EXPECT_EQ(std::string("Lumo游戏大厅"), narrow);
}
