// The build turns UTF-8 sources into code page 936 literals; everything the
// lobby shows, stores or sends depends on it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(SourceEncoding, NarrowLiteralIsGb2312)
{
    const std::string title = "Lumo游戏大厅";
    const unsigned char gb2312[] = {'L', 'u', 'm', 'o', 0xD3, 0xCE, 0xCF, 0xB7, 0xB4, 0xF3, 0xCC, 0xFC};
    ASSERT_EQ(title.size(), sizeof gb2312);
    EXPECT_EQ(0, std::memcmp(title.data(), gb2312, sizeof gb2312));
}
