// The engine's shared utilities: random numbers, reporting file transfers,
// GBK text editing and pack paths.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Engine/ErrorBox.h"
#include "Engine/UserMessage.h"
#include "public/FileBlock.h"
#include "public/GbkText.h"
#include "public/PackPath.h"
#include "public/Random.h"

namespace {

// Records the boxes shown while it lives.
class BoxRecorder
{
public:
    // The handler is a plain function, so what it records lives in statics. Two recorders alive at
    // once would share the list, and the first to go would remove the handler and the boxes of
    // both.
    BoxRecorder() { engine::SetMessageBoxHandler(Record); }
    ~BoxRecorder()
    {
        engine::SetMessageBoxHandler(nullptr);
        s_boxes.clear();
    }
    const std::vector<std::pair<std::string, std::string>>& Boxes() const { return s_boxes; }
    // Not reset with the boxes, so it tells something only after a box was shown in the same test.
    static unsigned LastStyle() { return s_style; }

private:
    static int Record(void*, const char* text, const char* caption, unsigned style)
    {
        // The strings are copied, so the boxes can be checked after the call that showed them has
        // returned.
        s_boxes.emplace_back(text, caption);
        s_style = style;
        // Answers at once, so that the code under test goes on without a person.
        return engine::kAnswerOk;
    }
    static inline std::vector<std::pair<std::string, std::string>> s_boxes;
    static inline unsigned s_style = 0;
};

// Spells out GBK bytes by number, whatever the encoding of the source. The list holds ints because
// a value such as 0xD6 in braces would not convert to a signed char.
std::string Bytes(std::initializer_list<int> bytes)
{
    std::string text;
    for (int b : bytes)
        text.push_back(static_cast<char>(b));
    return text;
}

}  // namespace

TEST(Rand, StaysInItsRange)
{
    InitRand();
    for (int i = 0; i < 1000; ++i)
    {
        EXPECT_EQ(Rand(5, 5), 5);
        const int bit = Rand(0, 1);
        EXPECT_TRUE(bit == 0 || bit == 1);
        // The span of 4000000000 does not fit into an int; results are expected to stay within
        // 32767 of the lower end.
        const int wide = Rand(-2000000000, 2000000000);
        EXPECT_GE(wide, -2000000000);
        EXPECT_LE(wide, -2000000000 + 32767);
    }
    // With the bounds reversed, the first one comes back.
    EXPECT_EQ(Rand(3, 2), 3);
}

TEST(ErrorBox, FormatsIntoTheEngineBox)
{
    BoxRecorder recorder;
    // The text is a format even without arguments, so the doubled percent sign comes out as one.
    ErrorBox("no conversions 100%%");
    ErrorBox("%s has %d", "pack", 3);
    ASSERT_EQ(recorder.Boxes().size(), 2u);
    EXPECT_EQ(recorder.Boxes()[0].first, "no conversions 100%");
    EXPECT_EQ(recorder.Boxes()[1].first, "pack has 3");
    EXPECT_EQ(recorder.Boxes()[1].second, "错误！！！");
    EXPECT_EQ(BoxRecorder::LastStyle(), engine::kBoxOk | engine::kBoxIconError);
}

TEST(FileBlock, ReportsShortTransfersOnly)
{
    BoxRecorder recorder;
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const char data[8] = "abcdefg";
    // Eight bytes include the terminating zero, so what is read back is a complete string.
    WriteBlock(data, 1, 8, file, "pack.cpp", 10);
    // A stream needs a reposition between writing and reading.
    std::rewind(file);
    char back[8] = {};
    ReadBlock(back, 1, 8, file, "pack.cpp", 11);
    EXPECT_STREQ(back, "abcdefg");
    EXPECT_TRUE(recorder.Boxes().empty());

    ReadBlock(back, 1, 8, file, "pack.cpp", 12);  // at the end: nothing left
    // Percent signs in the file name and in the id must come out unchanged, so neither may serve
    // as a format.
    ReadBlock(back, 4, 2, file, "pa%sck.cpp", 13, "ID%d0000001");
    std::fclose(file);
    ASSERT_EQ(recorder.Boxes().size(), 2u);
    EXPECT_EQ(recorder.Boxes()[0].first, "Failed to read file,pack.cpp 12");
    EXPECT_EQ(recorder.Boxes()[1].first, "Failed to read file,pa%sck.cpp 13 \n[PackId : ID%d0000001]");

    std::FILE* readOnly = std::tmpfile();
    ASSERT_NE(readOnly, nullptr);
    // A stream opened for reading only refuses writes.
    std::FILE* reader = std::fopen("FileBlockTest.tmp", "wb");
    ASSERT_NE(reader, nullptr);
    std::fclose(reader);
    // The file was created above because this mode does not open one that is missing.
    reader = std::fopen("FileBlockTest.tmp", "rb");
    WriteBlock(data, 1, 8, reader, std::string(200, 'x').c_str(), 14);
    std::fclose(reader);
    std::fclose(readOnly);
    std::remove("FileBlockTest.tmp");
    ASSERT_EQ(recorder.Boxes().size(), 3u);
    // The words before the name take 21 bytes, so 78 of its 200 fit and the line number is lost.
    EXPECT_EQ(recorder.Boxes()[2].first, "Failed to write file," + std::string(78, 'x'));  // cut at 99 bytes
}

TEST(GbkText, TrimAndFill)
{
    struct Case
    {
        const char* text;
        const char* trimmed;
    };
    // Text of spaces only and empty text check that trimming stops at the start of the buffer.
    for (const Case& c : {Case{"ab ", "ab"}, Case{"a b   ", "a b"}, Case{"   ", ""}, Case{"", ""}, Case{"ab", "ab"}})
    {
        // TrimRight works in place, so each case gets a writable copy.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%s", c.text);
        TrimRight(buffer);
        EXPECT_STREQ(buffer, c.trimmed) << '"' << c.text << '"';
    }
    char buffer[8] = "xxxxxxx";
    FillChar(buffer, '*', 3);
    // Holds only if a zero was written after the third star, since the buffer was full of x.
    EXPECT_STREQ(buffer, "***");
    FillChar(buffer, '*', 0);
    EXPECT_STREQ(buffer, "");
}

TEST(GbkText, FindsFirstHalvesOfCharacters)
{
    const std::string text = Bytes({0x61, 0xD6, 0xD0});
    // Position 2 lies between the two bytes of the character and would cut it. Positions 1 and 3
    // lie before and after it.
    EXPECT_EQ(IsHalfChinese(text.c_str(), 0, 2), 1);
    EXPECT_EQ(IsHalfChinese(text.c_str(), 0, 3), 0);
    EXPECT_EQ(IsHalfChinese(text.c_str(), 0, 1), 0);
    EXPECT_EQ(IsHalfChinese(text.c_str(), 0, 0), 0);
    const std::string loneLead = Bytes({0x61, 0xD6});  // a lead byte before the zero is a byte by itself
    EXPECT_EQ(IsHalfChinese(loneLead.c_str(), 0, 2), 0);
    EXPECT_EQ(IsHalfChinese(loneLead.c_str(), 0, 9), 0);  // past the end
}

TEST(GbkText, DeletesWholeCharacters)
{
    struct Case
    {
        std::string text;
        int caret;
        bool forward;
        std::string after;
        int caretAfter;
    };
    const std::string mixed = Bytes({0x61, 0xD6, 0xD0, 0x62});
    // The text is one byte, a pair and one byte. Going back from 3 removes the pair and moves the
    // caret to 1; going forward from 1 removes the same pair and leaves the caret. At either end
    // there is nothing to delete in that direction.
    const Case cases[] = {
        {mixed, 3, false, "ab", 1},
        {mixed, 1, true, "ab", 1},
        {mixed, 4, false, Bytes({0x61, 0xD6, 0xD0}), 3},
        {mixed, 0, true, Bytes({0xD6, 0xD0, 0x62}), 0},
        {mixed, 0, false, mixed, 0},
        {mixed, 4, true, mixed, 4},
    };
    for (const Case& c : cases)
    {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%s", c.text.c_str());
        // A copy, because the call changes the caret.
        int caret = c.caret;
        DeleteCharAt(buffer, caret, c.forward);
        EXPECT_EQ(std::string(buffer), c.after) << c.caret << (c.forward ? " forward" : " back");
        EXPECT_EQ(caret, c.caretAfter) << c.caret << (c.forward ? " forward" : " back");
    }
}

TEST(GbkText, InsertsWithinTheMaximumLength)
{
    char buffer[8] = "";
    int caret = 0;
    for (char c : std::string("abcdef"))
        InsertCharAt(c, buffer, caret, 5);
    // The maximum counts the terminating zero: 5 leaves room for four characters. The refused e
    // and f do not move the caret.
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(caret, 4);
    caret = 1;
    char middle[8] = "ac";
    InsertCharAt('b', middle, caret, 8);
    EXPECT_STREQ(middle, "abc");
    EXPECT_EQ(caret, 2);

    // One byte of room: a first half is refused, a second half is taken.
    char chinese[8] = "ab";
    caret = 2;
    // With a limit of 4 one more byte fits, but the second half to follow would not.
    InsertCharAt(static_cast<char>(0xD6), chinese, caret, 4);
    EXPECT_STREQ(chinese, "ab");
    char half[8] = "a";
    half[1] = static_cast<char>(0xD6);
    caret = 2;
    // The first half is already in place, so this byte completes the character within the limit.
    InsertCharAt(static_cast<char>(0xD0), half, caret, 4);
    EXPECT_EQ(std::string(half), Bytes({0x61, 0xD6, 0xD0}));
}

TEST(PackPath, BuildsPathsFromTableNames)
{
    struct Case
    {
        const char* name;
        const char* database;
        const char* hall;
        const char* path;
    };
    // A leading star selects the hall folder; other names go behind the database's folder. A
    // database name without a backslash is itself taken as the folder, as in the last case.
    const Case cases[] = {
        {"*data\\res.pak", "D:\\Game\\game.mdb", "C:\\Hall\\", "C:\\Hall\\data\\res.pak"},
        {"\\pic.pak", "D:\\Game\\game.mdb", "C:\\Hall\\", "D:\\Game\\pic.pak"},
        {"\\pic.pak", "game.mdb", "C:\\Hall\\", "game.mdb\\pic.pak"},
    };
    for (const Case& c : cases)
    {
        char out[1024] = "unchanged";
        MakePackPath(c.name, c.database, c.hall, out);
        EXPECT_STREQ(out, c.path) << c.name;
    }
    char out[1024] = "unchanged";
    // Without a name the output is left alone, which the text put there beforehand shows.
    MakePackPath(nullptr, "D:\\a.mdb", "C:\\", out);
    EXPECT_STREQ(out, "unchanged");
    GetFolder("no-backslash", out, sizeof out);
    EXPECT_STREQ(out, "unchanged");
    GetFolder("C:\\a\\b.mdb", out, sizeof out);
    // The folder comes without its last backslash, so the names joined to it bring their own.
    EXPECT_STREQ(out, "C:\\a");
}
