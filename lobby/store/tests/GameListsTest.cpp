// The recent and favourite games and the last rooms: order, limits and the
// rule that a game is in at most one list.
#include <gtest/gtest.h>

#include "store/GameLists.h"
#include "store/SettingRules.h"

namespace {

std::vector<std::string> List(std::initializer_list<const char*> keys)
{
    return std::vector<std::string>(keys.begin(), keys.end());
}

// Copies the recent games into a vector so that they compare directly with what List gives.
std::vector<std::string> RecentOf(const CGameLists& lists)
{
    return std::vector<std::string>(lists.Recent().begin(), lists.Recent().end());
}

} // namespace

// The sixth game pushes out the oldest, a. Adding c again moves it to the newest end without
// dropping another game, so the list stays at five.
TEST(GameLists, RecentKeepsTheNewestFiveAndMovesARepeatToTheEnd)
{
    CGameLists lists;
    for (const char* game : {"a", "b", "c", "d", "e", "f"})
        EXPECT_TRUE(lists.AddRecent(game));
    EXPECT_EQ(List({"b", "c", "d", "e", "f"}), RecentOf(lists));
    EXPECT_TRUE(lists.AddRecent("c"));
    EXPECT_EQ(List({"b", "d", "e", "f", "c"}), RecentOf(lists));
}

// Blanks, tabs and line ends are cut from both ends only, so "a b" keeps its inner blank. A key
// with nothing left is refused by all three setters.
TEST(GameLists, KeysAreTrimmedAndBlankKeysRefused)
{
    struct Case
    {
        const char* given;
        bool accepted;
        const char* stored;
    } cases[] = {
        {"  斗地主 ", true, "斗地主"}, {"\tddz\r\n", true, "ddz"}, {"   ", false, ""}, {"", false, ""},
        {"a b", true, "a b"},
    };
    for (const Case& c : cases) {
        CGameLists lists;
        EXPECT_EQ(c.accepted, lists.AddRecent(c.given)) << c.given;
        // The same game was just added as recent; making it a favourite is accepted and moves it.
        EXPECT_EQ(c.accepted, lists.AddFavourite(c.given)) << c.given;
        EXPECT_EQ(c.accepted, lists.SetLastRoom(c.given, 7)) << c.given;
        if (c.accepted) {
            EXPECT_EQ(List({c.stored}), lists.Favourites());
            EXPECT_TRUE(lists.Recent().empty());  // the favourite left the recent list
            EXPECT_EQ(7, lists.GetLastRoom(c.stored));
        }
    }
}

// The lists are not equal in rank: a recent game can become a favourite, but a favourite is
// refused as a recent game and stays where it is.
TEST(GameLists, AGameIsNeverInBothLists)
{
    CGameLists lists;
    lists.AddRecent("a");
    lists.AddRecent("b");
    EXPECT_TRUE(lists.AddFavourite("a"));
    EXPECT_FALSE(lists.AddFavourite("a"));
    EXPECT_FALSE(lists.AddRecent("a"));
    EXPECT_EQ(List({"b"}), RecentOf(lists));
    EXPECT_EQ(List({"a"}), lists.Favourites());
    // All lists the recent games first, then the favourites.
    EXPECT_EQ(List({"b", "a"}), lists.All());
}

TEST(GameLists, RemoveTakesAGameOutOfEitherList)
{
    CGameLists lists;
    lists.AddRecent("r");
    lists.AddFavourite("f");
    EXPECT_FALSE(lists.Remove("x"));
    EXPECT_FALSE(lists.Remove(" "));
    // Remove trims its key as the adding calls do, so " r" finds r.
    EXPECT_TRUE(lists.Remove(" r"));
    EXPECT_TRUE(lists.Remove("f"));
    EXPECT_TRUE(lists.All().empty());
}

// Keys that differ only in case are two games, so one can be recent while the other is a
// favourite.
TEST(GameLists, KeysCompareByteForByte)
{
    CGameLists lists;
    lists.AddFavourite("DDZ");
    EXPECT_TRUE(lists.AddRecent("ddz"));
    EXPECT_EQ(List({"ddz", "DDZ"}), lists.All());
}

// 0 stands for no room, and asking with an unknown or empty key gives it too.
TEST(GameLists, LastRoomIsZeroUntilSetAndKeepsTheLatest)
{
    CGameLists lists;
    EXPECT_EQ(0, lists.GetLastRoom("ddz"));
    EXPECT_EQ(0, lists.GetLastRoom(""));
    lists.SetLastRoom("ddz", 5);
    lists.SetLastRoom("ddz", 9);
    EXPECT_EQ(9, lists.GetLastRoom("ddz"));
}

// Only exact matches with the reserved values turn into 0: 255 is reserved while its neighbours
// 254 and 256 are returned unchanged.
TEST(SettingRules, ReservedChatColoursReadAsBlack)
{
    for (int32_t reserved : {10917, 139, 2124031, 255, 6008319, 55295, 9221330})
        EXPECT_EQ(0u, ReadChatColour(reserved)) << reserved;
    for (int32_t own : {0, 16711680, 254, 256, 0x00FFFFFF})
        EXPECT_EQ(static_cast<uint32_t>(own), ReadChatColour(own)) << own;
}

// Any value but 0 reads as flag 1, including -1. The server choice knows 0, 1 and 2 and falls back
// to 0 for the rest, so a stored 3 gives flag 1 but choice 0.
TEST(SettingRules, FlagsAndServerChoiceReadInRange)
{
    struct Case
    {
        int32_t stored, flag, showServer;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 1, 2}, {3, 1, 0}, {5, 1, 0}, {-1, 1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.flag, ReadFlag(c.stored)) << c.stored;
        EXPECT_EQ(c.showServer, ReadShowServer(c.stored)) << c.stored;
    }
}
