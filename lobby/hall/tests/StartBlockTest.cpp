// The start block as the command line fills it and as another lobby hands
// it over.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hall/start/StartBlock.h"

namespace {

// One argument line and what must come of it. The members from mode on matter only when accepted
// is true. The string pointers may come from c_str() of the constants below, so those strings must
// outlive the cases.
struct ParseCase
{
    // Ends up in the test's own name, so it takes only letters, digits and underscores and must
    // differ from the other cases' names.
    const char* name;
    std::string arguments;
    bool accepted;
    int32_t mode;
    // -1 in the rows whose fields are read, whether the second field is empty or 0. It is 0 where
    // the block stays empty: no text, blanks only, or a download source switch.
    int32_t reserved;
    const char* user;
    const char* password;
    int32_t value;
    const char* key;
    const char* watch;
};

std::string Repeat(char c, std::size_t count) { return std::string(count, c); }

// A line the parser must turn down. The zeros and empty strings only fill the row, since the test
// returns before it compares them.
ParseCase Refused(const char* name, const std::string& arguments)
{
    return ParseCase{name, arguments, false, 0, 0, "", "", 0, "", ""};
}

class ParseStartArgumentsTest : public ::testing::TestWithParam<ParseCase>
{
};

// Runs once for each row. The block is filled with junk first, so an accepted line must set even
// the members it has no field for: the empty line still has to give mode 0 and terminated empty
// strings.
TEST_P(ParseStartArgumentsTest, FillsTheBlock)
{
    const ParseCase& c = GetParam();
    stStartBlock block;
    std::memset(&block, 0x5A, sizeof block);  // nothing of it may survive
    ASSERT_EQ(c.accepted, ParseStartArguments(c.arguments, block));
    // After a refusal the block's contents are left unchecked, so callers can't rely on them.
    if (!c.accepted)
        return;
    EXPECT_EQ(c.mode, block.nMode);
    EXPECT_EQ(c.reserved, block.nReserved);
    EXPECT_STREQ(c.user, block.szUserName);
    EXPECT_STREQ(c.password, block.szPassword);
    EXPECT_EQ(c.value, block.nValue);
    EXPECT_STREQ(c.key, block.szGameKey);
    EXPECT_STREQ(c.watch, block.szWatchParam);
}

// Each pair straddles a limit: 35, 63 and 15 characters still fit beside the terminating zero in
// members of 36, 64 and 16 bytes, and one more does not.
const std::string k35 = Repeat('p', 35), k36 = Repeat('p', 36);
const std::string k63 = Repeat('k', 63), k64 = Repeat('k', 64);
const std::string k15 = Repeat('w', 15), k16 = Repeat('w', 16);
// Fields of exactly 512 and 513 characters: a user name fills what "2;0;" leaves.
const std::string kName508 = Repeat('u', 508);
// 4 characters of "2;0;" and 508 of name make 512, the longest line taken. The second constant is
// built from the first, so their order matters.
const std::string kFields512 = "2;0;" + kName508, kFields513 = kFields512 + "u";
// What a portal page gives the web-start control as its download address.
const std::string kDownload60 = "http://dl.example/games/setup/" + Repeat('x', 26) + ".exe";

// A blank parts fields as a semicolon does. In BlankInUserNameShiftsFields, "li" becomes the user,
// "si" the password, "pw" reads as the value 0, "42" is the key and "ddz" the watch parameter,
// while "30-5" is an eighth field and is dropped. An empty field keeps its place. A seventh field
// too long for its member refuses the line only in mode 10; in the other modes tried here it is
// left out and the rest is kept.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseStartArgumentsTest,
    ::testing::Values(
        ParseCase{"Empty", "", true, 0, 0, "", "", 0, "", ""},
        ParseCase{"EmptyFieldStillCounts", " 2;;lumo_user;secret;0;ddz;", true, 2, -1, "lumo_user", "secret", 0, "ddz",
                  ""},
        ParseCase{"BlankInUserNameShiftsFields", " 1;0;li si;pw;42;ddz;30-5", true, 1, -1, "li", "si", 0, "42", "ddz"},
        ParseCase{"WatchMode", " 10;0;u;p;3;k;30-5;extra;fields", true, 10, -1, "u", "p", 3, "k", "30-5"},
        ParseCase{"Password35", " 0;0;u;" + k35, true, 0, -1, "u", k35.c_str(), 0, "", ""},
        Refused("Password36", " 0;0;u;" + k36),
        ParseCase{"GameKey63", " 1;0;u;p;0;" + k63, true, 1, -1, "u", "p", 0, k63.c_str(), ""},
        Refused("GameKey64", " 1;0;u;p;0;" + k64),
        ParseCase{"Watch15", " 10;0;u;p;0;k;" + k15, true, 10, -1, "u", "p", 0, "k", k15.c_str()},
        Refused("Watch16", " 10;0;u;p;0;k;" + k16),
        // Outside the login watch the seventh field is the web start's download address.
        ParseCase{"Watch16OutsideTheWatch", " 0;0;u;p;0;k;" + k16, true, 0, -1, "u", "p", 0, "k", ""},
        ParseCase{"WebStartDownloadAddress", "  1;0;u;p;7;go;" + kDownload60, true, 1, -1, "u", "p", 7, "go", ""},
        Refused("WatchModeDownloadAddress", "  10;0;u;p;7;go;" + kDownload60),
        // The limit counts the fields, not the blanks that part them from the program path.
        ParseCase{"Fields512", kFields512, true, 2, -1, kName508.c_str(), "", 0, "", ""},
        ParseCase{"Fields512AfterABlank", " " + kFields512, true, 2, -1, kName508.c_str(), "", 0, "", ""},
        ParseCase{"Fields512AfterTwoBlanks", "  " + kFields512, true, 2, -1, kName508.c_str(), "", 0, "", ""},
        ParseCase{"Fields512AfterATab", "\t " + kFields512, true, 2, -1, kName508.c_str(), "", 0, "", ""},
        Refused("Fields513", kFields513),
        Refused("Fields513AfterABlank", " " + kFields513),
        Refused("Fields513AfterTwoBlanks", "  " + kFields513),
        ParseCase{"BlanksOnly", Repeat(' ', 600), true, 0, 0, "", "", 0, "", ""},
        ParseCase{"DownloadSource", " 2;0;u;p;0;k;/downloadsource=http://x/y", true, 0, 0, "", "", 0, "", ""},
        ParseCase{"ChineseUserName", " 0;0;玩家一;p", true, 0, -1, "玩家一", "p", 0, "", ""}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

// Chains both steps of a start: the program's path is cut off the whole line, then the rest is
// parsed. The path has a blank in it, so cutting at the first blank would leave
// "Game\LumoGame.exe" among the fields.
TEST(ArgumentsAfterProgram, WebStartLineAndTypedStartsReadAlike)
{
    const std::string program = "C:\\Lumo Game\\LumoGame.exe";
    // The web-start control writes the program path unquoted, blanks and all.
    stStartBlock block;
    ASSERT_TRUE(ParseStartArguments(ArgumentsAfterProgram(program + "  2;0;abc;;7;go;", program), block));
    EXPECT_EQ(2, block.nMode);
    EXPECT_STREQ("abc", block.szUserName);
    EXPECT_STREQ("", block.szPassword);
    EXPECT_EQ(7, block.nValue);
    EXPECT_STREQ("go", block.szGameKey);

    const struct
    {
        // What follows the program, with its leading blank kept for the parser to skip. The
        // program may be quoted, in another case, without its folder or without its extension; an
        // unclosed quote leaves no arguments.
        std::string line;
        std::string arguments;
    } cases[] = {
        {"\"C:\\Lumo Game\\LumoGame.exe\" 2;0", " 2;0"},
        {"c:\\lumo game\\lumogame.EXE 1;0", " 1;0"},
        {"LumoGame.exe 1;0", " 1;0"},
        {"  LumoGame 1;0", " 1;0"},
        {"\"unclosed 1;0", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.arguments, ArgumentsAfterProgram(c.line, program)) << c.line;
}

// A block from another process is taken only when its pointer, exact size and mode all pass, and
// the copy's strings are terminated whatever the sender wrote.
TEST(AcceptStartBlock, CopiesOnlyWholeBlocksOfKnownModes)
{
    stStartBlock sent;
    std::memset(&sent, 'A', sizeof sent);  // no terminating zero anywhere
    for (int32_t mode : {0, 1, 2, 10}) {
        sent.nMode = mode;
        stStartBlock kept = {};
        ASSERT_TRUE(AcceptStartBlock(&sent, sizeof sent, kept)) << mode;
        EXPECT_EQ(mode, kept.nMode);
        // The last byte of each string member must become zero, so 512, 36, 64 and 16 bytes leave
        // 511, 35, 63 and 15 characters.
        EXPECT_EQ(511u, std::strlen(kept.szUserName));
        EXPECT_EQ(35u, std::strlen(kept.szPassword));
        EXPECT_EQ(63u, std::strlen(kept.szGameKey));
        EXPECT_EQ(15u, std::strlen(kept.szWatchParam));
    }

    // Mode 1 and the empty name mark the target, to show below that none of the four refusals
    // wrote to it.
    stStartBlock kept = {};
    kept.nMode = 1;
    sent.nMode = 7;
    EXPECT_FALSE(AcceptStartBlock(&sent, sizeof sent, kept));
    // Back to a known mode, so that the next refusals can come only from the size or the null
    // pointer.
    sent.nMode = 2;
    EXPECT_FALSE(AcceptStartBlock(&sent, sizeof sent - 1, kept));
    EXPECT_FALSE(AcceptStartBlock(&sent, sizeof sent + 1, kept));
    EXPECT_FALSE(AcceptStartBlock(nullptr, sizeof sent, kept));
    EXPECT_EQ(1, kept.nMode);
    EXPECT_STREQ("", kept.szUserName);
}

// A key holding a slash, backslash, colon, semicolon or ".." counts as no key at all; it is not
// trimmed to its usable part. Names outside ASCII pass.
TEST(StartBlockGameKey, OnlyPlainNames)
{
    const struct
    {
        const char* key;
        const char* used;
    } cases[] = {{"ddz", "ddz"}, {"..\\x", ""}, {"..", ""}, {"a/b", ""}, {"a;b", ""}, {"c:x", ""}, {"", ""},
                 {"斗地主", "斗地主"}};
    for (const auto& c : cases) {
        stStartBlock block = {};
        std::strcpy(block.szGameKey, c.key);
        EXPECT_EQ(c.used, StartBlockGameKey(block)) << c.key;
    }
}

// One character that is not a blank is enough, whether blanks stand before or after it.
TEST(HasStartUserName, BlanksOnlyIsNoName)
{
    const struct
    {
        const char* name;
        bool has;
    } cases[] = {{"", false}, {"  ", false}, {"a ", true}, {" a", true}};
    for (const auto& c : cases) {
        stStartBlock block = {};
        std::strcpy(block.szUserName, c.name);
        EXPECT_EQ(c.has, HasStartUserName(block)) << '"' << c.name << '"';
    }
}

} // namespace
