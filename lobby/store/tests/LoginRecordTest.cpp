// The plain text of a saved login before it is enciphered, and the template
// of a new store file.
#include <gtest/gtest.h>

#include "store/LoginRecord.h"

TEST(LoginRecord, TemplateIsTheFourLinesByteForByte)
{
    // The text is built from the pointer and the size, so a size that counted the closing zero
    // would fail here.
    EXPECT_EQ(std::string("<?xml version=\"1.0\"?>\x0A<LogInfo>\x0A\x09<ClientVer>1.0</ClientVer>\x0A</LogInfo>\x0A"),
              std::string(kLoginLogTemplate, kLoginLogTemplateSize));
}

TEST(LoginRecord, PasswordAndFlagsEachEndWithTwoLineFeeds)
{
    stLoginRecord record;
    record.nFlag1 = 1;
    // A flag is written as 0 or 1, so 7 becomes 1.
    record.nFlag3 = 7;
    EXPECT_EQ("pw\n\n1\n\n0\n\n1\n\n", BuildOtherInfoText("pw", record));
    // An empty password keeps its pair, so the flags stay in their places.
    EXPECT_EQ("\n\n1\n\n0\n\n1\n\n", BuildOtherInfoText("", record));
}

TEST(LoginRecord, SplitReadsWhatItReachesAndFailsAtAMissingPair)
{
    // A field counts only once its closing pair is found: "pw" alone leaves the password empty,
    // while two complete fields fill password and flag1 and still return false. A single line feed
    // belongs to the password, and an empty flag reads as 1.
    struct Case
    {
        const char* text;
        bool complete;
        const char* password;
        int32_t flag1, flag2, flag3;
    } cases[] = {
        {"pw\n\n1\n\n0\n\n1\n\n", true, "pw", 1, 0, 1},
        {"\n\n0\n\n0\n\n0\n\n", true, "", 0, 0, 0},
        {"a\nb\n\nyes\n\n\n\n00\n\n", true, "a\nb", 1, 1, 1},  // only "0" is false
        {"pw\n\n1\n\n", false, "pw", 1, 0, 0},
        {"pw", false, "", 0, 0, 0},
        {"", false, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        stLoginRecord record;
        std::string password;
        EXPECT_EQ(c.complete, SplitOtherInfoText(c.text, password, record)) << c.text;
        EXPECT_EQ(c.password, password) << c.text;
        EXPECT_EQ(c.flag1, record.nFlag1) << c.text;
        EXPECT_EQ(c.flag2, record.nFlag2) << c.text;
        EXPECT_EQ(c.flag3, record.nFlag3) << c.text;
    }
}
