// Cutting GB2312 text at a byte count never splits a character.
#include <gtest/gtest.h>

#include "ui/core/TextCut.h"

TEST(CutLobbyText, KeepsWholeCharacters)
{
    const struct {
        std::string text;
        size_t bytes;
        std::string expected;
    } cases[] = {
        {"abc", 5, "abc"},
        {"abcdef", 3, "abc"},
        {"游戏大厅", 4, "游戏"},
        {"游戏大厅", 5, "游戏"},         // the third character would be split
        {"a游戏", 2, "a"},
        {"a游戏", 3, "a游"},
        {std::string("a\xD3"), 5, std::string("a\xD3")},  // a lead byte at the very end stays a byte
        {"", 3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CutLobbyText(c.text, c.bytes)) << c.text << " / " << c.bytes;
}

TEST(WithoutLoneLeadByte, DropsOnlyALeadByteWithoutItsTrail)
{
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"测\xCA", "测"},                        // the nickname cut inside its last character
        {"a\xCA", "a"},
        {"\xCA", ""},
        {"\xCA\xCA\xCA", "\xCA\xCA"},           // one character, then the lone lead byte
        {"测试", "测试"},
        {"\x81\x5B", "\x81\x5B"},               // a GBK character whose trail byte is "["
        {"测\xCA[6301]", "测\xCA[6301]"},         // only the end is cut: joined text is the caller's
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, WithoutLoneLeadByte(c.text)) << c.text;
}
