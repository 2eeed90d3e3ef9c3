/*
 * Checks the helpers that build the lobby's start text from stStartFields, judge whether field
 * text may go into it, and find the lobby's working folder. The fields are joined by semicolons
 * and the result is limited to 255 bytes, so the tests look at separators inside fields and at
 * cuts inside double-byte characters. The helpers are called directly, with no lobby or registry
 * involved.
 */
#include <gtest/gtest.h>

#include "StartBlockText.h"

TEST(StartBlockText, FormatsFieldsInLobbyOrder)
{
    stStartFields fields;
    fields.startType = 2;
    fields.userName = "abc";
    fields.srvId = 7;
    fields.gameName = "go";
    // The text starts with a space, and the second field is 0 although no member was set for it.
    // An empty password still leaves its separator, so later fields keep their places.
    EXPECT_EQ(" 2;0;abc;;7;go;", FormatStartText(fields));

    fields.userPsw = "pw";
    fields.downloadUrl = "http://h/x.exe";
    fields.startType = -1;
    fields.srvId = 2147483647;
    EXPECT_EQ(" -1;0;abc;pw;2147483647;go;http://h/x.exe", FormatStartText(fields));
}

TEST(StartBlockText, CutsTextAt255Characters)
{
    stStartFields fields;
    fields.downloadUrl.assign(300, 'u');
    const std::string text = FormatStartText(fields);
    ASSERT_EQ(255u, text.size());
    // The fixed part takes 10 bytes, which leaves room for 245 of the 300 letters.
    EXPECT_EQ(" 0;0;;;0;;uuu", text.substr(0, 13));
}

TEST(StartBlockText, CutKeepsDoubleByteCharactersWhole)
{
    const std::string character = "\xD3\xCE";  // one GB2312 character
    auto repeat = [&character](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += character;
        return text;
    };
    // " 2;0;abcdefgh;;7;go;" is 20 bytes: the cut at 255 falls inside the
    // 118th character of the download address.
    const struct {
        int startType;
        const char* userName;
        int nameCharacters;
        int addressCharacters;
        size_t kept;
    } cases[] = {
        {2, "abcdefgh", 0, 117, 254},
        {2, "abcdefgh", 0, 118, 254},
        {2, "abcdefgh", 0, 119, 254},
        {2, "abcdefgh", 0, 120, 254},
        {2, "abcdefg", 0, 118, 255},   // the last character ends at byte 255
        {-1, "", 125, 0, 254},         // " -1;0;" then a long Chinese user name
        {-1, "", 124, 0, 255},
    };
    for (const auto& c : cases) {
        stStartFields fields;
        fields.startType = c.startType;
        fields.userName = c.userName + repeat(c.nameCharacters);
        fields.srvId = 7;
        fields.gameName = c.nameCharacters ? "" : "go";
        fields.downloadUrl = repeat(c.addressCharacters);
        // The uncut text is built here by hand, so the expectation does not depend on the
        // formatter under test.
        const std::string whole = " " + std::to_string(c.startType) + ";0;" + fields.userName + ";;7;" +
                                  fields.gameName + ";" + fields.downloadUrl;
        EXPECT_EQ(whole.substr(0, c.kept), FormatStartText(fields))
            << c.userName << " + " << c.nameCharacters << " / " << c.addressCharacters;
    }
}

TEST(StartBlockText, FieldTextMustNotShiftLobbyFields)
{
    const struct {
        const char* text;
        bool legal;
    } cases[] = {
        {"", true},
        {"abc", true},
        {"玩家01", true},
        {"http://www.example.com/a.exe?x=1&y=2", true},
        {"a;b", false},
        {"a b", false},
        {"a\"b", false},
        {"a\rb", false},
        {"a\nb", false},
        {"a\tb", false},
        {"\x7f", false},
        {"\x01", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.legal, IsStartFieldText(c.text)) << c.text;

    stStartFields fields;
    fields.gameName = "go";
    EXPECT_TRUE(AreStartFieldsLegal(fields));
    // Spoils one field at a time in a fresh copy, so a field left out of the check would show.
    for (std::string stStartFields::*field :
         {&stStartFields::userName, &stStartFields::userPsw, &stStartFields::gameName, &stStartFields::downloadUrl}) {
        stStartFields bad = fields;
        bad.*field = "x;y";
        EXPECT_FALSE(AreStartFieldsLegal(bad));
    }
}

TEST(StartBlockText, WorkingFolderIsPathUpToLastBackslash)
{
    EXPECT_EQ("C:\\Games\\Hall", LobbyWorkingFolder("C:\\Games\\Hall\\LumoGame.exe"));
    // Without a backslash the whole input comes back.
    EXPECT_EQ("LumoGame.exe", LobbyWorkingFolder("LumoGame.exe"));
    EXPECT_EQ("C:", LobbyWorkingFolder("C:\\LumoGame.exe"));
    // "\x95\x5c" is one double-byte character whose second byte looks like a
    // backslash.
    EXPECT_EQ("C:\\\x95\x5c", LobbyWorkingFolder("C:\\\x95\x5c\\LumoGame.exe"));
    EXPECT_EQ("C:\\Games", LobbyWorkingFolder("C:\\Games\\\x95\x5c.exe"));
}

TEST(StartBlockText, WipeLeavesEmptyText)
{
    // The check sees the text's length only, not what became of its old characters.
    std::string secret = "password";
    WipeText(secret);
    EXPECT_TRUE(secret.empty());
}
