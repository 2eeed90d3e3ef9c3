// The forbidden-word filter's list and scan.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "net/util/ForbiddenWordList.h"

namespace {

// The block the build makes from data/ForbiddenWords.txt (path from CMake).
const char BUILT_LIST[] = LUMO_FORBIDDEN_WORDS_BIN;

std::vector<uint8_t> Scrambled(const std::string& text)
{
    std::vector<uint8_t> bytes;
    // The cast keeps bytes from 0x80 up, as in GB2312 text, from turning negative where char is
    // signed.
    for (char c : text)
        bytes.push_back(ScrambleWordByte(uint8_t(c)));
    return bytes;
}

// The block is gone when this returns, so the tests rely on the list holding its words without it.
CForbiddenWordList ListOf(const std::string& lines)
{
    std::vector<uint8_t> block = Scrambled(lines);
    CForbiddenWordList list;
    list.LoadScrambled(block.data(), block.size());
    return list;
}

}  // namespace

TEST(ForbiddenWordList, ScrambleIsReversibleForEveryByte)
{
    std::vector<bool> seen(256);
    for (int b = 0; b < 256; ++b)
    {
        uint8_t scrambled = ScrambleWordByte(uint8_t(b));
        EXPECT_EQ(b, UnscrambleWordByte(scrambled));
        seen[scrambled] = true;
    }
    // 256 inputs fill all 256 slots only if no two bytes scramble to the same value.
    EXPECT_EQ(std::vector<bool>(256, true), seen);
}

TEST(ForbiddenWordList, LinesBecomeLowerCasedWords)
{
    // Four words: CR, LF and both together end a line, and empty lines count for nothing.
    CForbiddenWordList list = ListOf("\r\nCheat\r\n\n作弊器\rxx\nlast");
    EXPECT_EQ(4u, list.GetWordCount());
    EXPECT_EQ(6u, list.GetLongestWordLength());  // 作弊器 is 6 bytes of GB2312
    EXPECT_FALSE(list.IsAllowed("cheat"));
    EXPECT_FALSE(list.IsAllowed("the last line counts without a break"));

    // Loading replaces the earlier words, and an empty block leaves a list that allows "cheat"
    // again.
    list.LoadScrambled(nullptr, 0);
    EXPECT_EQ(0u, list.GetWordCount());
    EXPECT_TRUE(list.IsAllowed("cheat"));
}

TEST(ForbiddenWordList, ScanCases)
{
    CForbiddenWordList list = ListOf("cheat\nab\n外挂\nx");
    struct Case { std::string text; bool allowed; };
    const Case cases[] = {
        {"", true},
        {"a", true},
        {"x", true},                    // one-byte words never match
        {"xx", true},
        {"ab", false},
        {"CHEAT", false},
        {"no CheAting here", false},    // capitals inside a longer text
        {"我用外挂了", false},
        {"chea", true},
        {"欢迎光临", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.allowed, list.IsAllowed(c.text)) << c.text;
}

// The literals are split because a \x escape takes every hex digit after it, so "abc" would
// otherwise join the 41.
TEST(ForbiddenWordList, LowerCasingKeepsDoubleByteCharacters)
{
    // A GBK character may have a trail byte in the range of ASCII capitals
    // (0x81 0x41 here); it must not turn into 0x81 0x61.
    EXPECT_EQ("\x81\x41" "abc\xB0\xA1", LowerAsciiText("\x81\x41" "ABC\xB0\xA1"));
    // This word is what 0x81 0x41 would become if its trail byte were lowered, so a wrong lowering
    // would refuse the text below.
    CForbiddenWordList list = ListOf("\x81\x61");
    EXPECT_TRUE(list.IsAllowed("\x81\x41"));
}

TEST(ForbiddenWordList, BuiltListHoldsTheShippedWords)
{
    std::ifstream in(BUILT_LIST, std::ios::binary);
    ASSERT_TRUE(in) << BUILT_LIST;
    // The iterators read raw bytes without skipping blanks; the extra parentheses keep the line
    // from declaring a function.
    std::vector<uint8_t> block((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CForbiddenWordList list;
    list.LoadScrambled(block.data(), block.size());
    // Only a lower bound, so words can be added to the list without touching this test.
    EXPECT_GT(list.GetWordCount(), 10u);
    for (const char* text : {"你这个傻逼", "卖外挂啦", "FUCK you", "作弊器"})
        EXPECT_FALSE(list.IsAllowed(text)) << text;
    for (const char* text : {"大家好", "hello world", "一起打牌吧"})
        EXPECT_TRUE(list.IsAllowed(text)) << text;
}
