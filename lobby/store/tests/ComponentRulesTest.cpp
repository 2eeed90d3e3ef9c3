// Names, folders, the agent's command line and the version rules of a
// component's record.
#include <gtest/gtest.h>

#include "store/ComponentRules.h"

// The two rules differ in the empty name and the semicolon: both pass as a file name but not as a
// component name, because the semicolon separates the fields of the agent's command line.
TEST(ComponentRules, OnlyPlainNamesAreAccepted)
{
    struct Case
    {
        const char* name;
        bool plainFile;
        bool component;
    } cases[] = {
        {"ddz", true, true},
        {"game_2.1", true, true},
        {"斗地主", true, true},
        {"a..b", true, true},
        {"", true, false},
        {"x;y", true, false},
        {"..", false, false},
        {".", false, false},
        {"a\\b", false, false},
        {"..\\..\\x", false, false},
        {"a/b", false, false},
        {"c:x", false, false},
        {"\\", false, false},
        // GBK characters whose second byte is 0x5C are no separators...
        {"\x81\x5C", true, true},
        // ...and do not hide a real one after them.
        {"\x81\x5C\\x", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.plainFile, IsPlainFileName(c.name)) << c.name;
        EXPECT_EQ(c.component, IsPlainComponentName(c.name)) << c.name;
    }
}

TEST(ComponentRules, GamesAreInstalledBesideTheLobbysFolder)
{
    struct Case
    {
        const char* lobbyExePath;
        const char* folder;
    } cases[] = {
        {"C:\\A\\B\\Lobby.exe", "C:\\A\\x"},
        {"C:\\Games\\Hall\\Hall.exe", "C:\\Games\\x"},
        {"Lobby.exe", "Lobby.exe\\x"},
        {"B\\Lobby.exe", "B\\x"},
        {"", "\\x"},
        {"C:\\游戏\\大厅\\Hall.exe", "C:\\游戏\\x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.folder, DefaultFolderOf(c.lobbyExePath, "x")) << c.lobbyExePath;
}

TEST(ComponentRules, UpgradeAgentCommandLine)
{
    std::string address = UpgradeListAddress("http://cfg.example.com/", "gamehall");
    EXPECT_EQ("http://cfg.example.com/hallconfig/gamehall/upgrade.xml", address);
    EXPECT_EQ("gamehall;1;http://cfg.example.com/hallconfig/gamehall/upgrade.xml",
              UpgradeCommandLine("gamehall", 1, address));
    // An empty web base leaves a relative address, and the command line still has its three
    // fields.
    EXPECT_EQ("x;0;hallconfig/x/upgrade.xml", UpgradeCommandLine("x", 0, UpgradeListAddress("", "x")));
}

TEST(ComponentRules, NumbersOfTheRecord)
{
    EXPECT_EQ(0x67Au, ReadUnsignedDecimal("1658"));
    // Leading blanks and a plus sign are skipped and reading stops at the first character that is
    // no digit.
    EXPECT_EQ(122u, ReadUnsignedDecimal(" +122x"));
    EXPECT_EQ(0u, ReadUnsignedDecimal("abc"));
    EXPECT_EQ(0u, ReadUnsignedDecimal(""));
    // A number too large for 32 bits reads as the largest value instead of wrapping round.
    EXPECT_EQ(0xFFFFFFFFu, ReadUnsignedDecimal("99999999999999999999"));

    // Each pair is the value given and the value expected; the allowed range is 5 to 95, both ends
    // included.
    const int sensitivity[][2] = {{0, 5}, {200, 95}, {-3, 5}, {5, 5}, {50, 50}, {95, 95}};
    for (const auto& c : sensitivity)
        EXPECT_EQ(c[1], ClampVolumeSensitivity(c[0])) << c[0];
}

TEST(ComponentRules, NewerVersionsAscendingAndTheLatest)
{
    // The arguments are the installed version and the latest one known. Of 3, 7 and 6 only those
    // above 5 are kept, and they come out sorted, not in the order added.
    CUpgradeVersions newer(5, 5);
    for (int id : {3, 7, 6})
        newer.Add(id);
    EXPECT_EQ((std::vector<std::int32_t>{6, 7}), newer.Newer());
    EXPECT_EQ(7, newer.Latest());

    CUpgradeVersions none(5, 5);
    for (int id : {3, 5})
        none.Add(id);
    EXPECT_TRUE(none.Newer().empty());
    EXPECT_EQ(5, none.Latest());

    // The latest version known before is only raised, never lowered.
    CUpgradeVersions known(5, 9);
    // 7 is newer than the installed 5 but below the known 9, so the latest stays 9.
    known.Add(7);
    EXPECT_EQ(9, known.Latest());
}
